// The formula compiler and its postfix code: any text of 80 characters is
// compiled, and run over variables taken from the input when it compiles.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formula.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string_view formula = input.substr(0, cut);
  std::string_view rest = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  shell::FormulaVariables variables{};
  if (!rest.empty()) std::memcpy(variables.data(), rest.data(), std::min(rest.size(), sizeof variables));

  shell::Text80 text;
  text.fill(' ');
  std::copy_n(formula.begin(), std::min(formula.size(), text.size()), text.begin());
  float value = 0.0f;
  int error = 0;
  int position = 0;
  shell::EvalFormula(variables, text, value, error, position);
  if (error == 0 && !std::isfinite(value))
    fuzz::Broken("a formula reported success with a value that is not finite");
  if (error != 0 && (position < 0 || position > 81)) fuzz::Broken("an error position outside the formula");
  // The long form refuses what does not fit in 80 characters.
  shell::EvalFormula(variables, formula, value, error, position);
  return 0;
}
