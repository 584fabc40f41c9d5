// The hand-over reader: any bytes, for each of the mechanisms that have a
// layout; what it accepts must hold exactly the records it promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "handover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  for (int mechanism = 3; mechanism <= 9; ++mechanism) {
    handover::HandOverData out;
    handover::ReadResult result = handover::Parse(file, mechanism, out);
    if (!result.ok()) {
      if (result.message.empty()) fuzz::Broken("a refused hand-over file without a message");
      continue;
    }
    if (out.header.s < 1 || out.header.s > handover::kMaxPositions)
      fuzz::Broken("S outside 1 to 37 accepted");
    if (out.positions.size() != std::size_t(out.header.s)) fuzz::Broken("position records do not number S");
    if (out.header.t != 1.0f && out.header.t != -1.0f) fuzz::Broken("T neither +1 nor -1 accepted");
  }
  return 0;
}
