// Placeholder bodies until each routine has its own unit.
#include <cstdlib>

#include "calclib.h"
#include "console.h"

namespace calclib {

// The screen routines from here to CLRSTR and ERASE write nothing, so no output reaches the
// current console through them.
void PLI(std::string_view, const std::int32_t&, const std::int32_t&, std::string_view, std::string_view) {}
void KURSOR(const std::int32_t&, const std::int32_t&) {}
void PROM(const std::int32_t&, std::string_view) {}
void WLINE(const char&, const std::int32_t&, const std::int32_t&, const std::int32_t&) {}
void SETCOL(const std::int32_t&) {}
void CLRPAG() {}
void CLRSTR(const std::int32_t&, const std::int32_t&, const std::int32_t&) {}
void ERASE(const std::int32_t&, const std::int32_t&) {}
std::int32_t LENSYM(std::string_view, const char&) { return 0; }
void PRIJ(std::string_view, const std::int32_t&, std::string_view, const std::int32_t&, const std::int32_t&) {}
void PRIR(std::string_view, const float&, std::string_view, const std::int32_t&, const std::int32_t&) {}
void BEL(const std::int32_t&, const std::int32_t&) {}
// Returns at once and leaves the console's Pause uncalled, whatever the counts.
void WAIT(const std::int32_t&, const std::int32_t&) {}
void ERROR(const std::int32_t&) {}
// Exits directly with status 0, without going through the current console's End.
void EXIT() { std::exit(0); }
// LEN = 0 gives the caller an empty line; the character buffer keeps whatever it held before.
void RLINE(std::string_view, std::span<char>, std::int32_t& LEN, const char&, const std::int32_t&,
           const std::int32_t&, const std::int32_t&) { LEN = 0; }
float RINPU(std::string_view, const std::int32_t&, const std::int32_t&, const float&, const float&) { return 0; }
std::int32_t JINPU(std::string_view, const std::int32_t&, const std::int32_t&, const std::int32_t&,
                   const std::int32_t&) { return 0; }
std::int32_t INREP(std::string_view, std::string_view, const std::int32_t&, const std::int32_t&) { return 0; }

float TANGR(const float&) { return 0; }
float ASINR(const float&) { return 0; }
float ACOSR(const float&) { return 0; }
// Both unknowns are set, so the caller reads defined values, but the coefficients play no part in
// them.
void SOLV2(const float (&)[4], const float (&)[2], float (&X)[2]) { X[0] = X[1] = 0; }
// KS = 0 is the code for a solved system, where 1 means no usable pivot. Both arrays stay as
// passed in, so the second still holds the right-hand side.
void GAUSS(std::span<float>, std::span<float>, const std::int32_t&, std::int32_t& KS) { KS = 0; }
// N is one more than the number of roots found: two roots would give 3, so 1 means none. The root
// array is not written.
void ROOTS(ModelFunction, const std::int32_t&, const RootScan&, std::span<float>, std::int32_t& N) { N = 1; }

// From here to EBET the bodies are empty, so results passed by reference keep the caller's values.
// A caller that reads them afterwards must have initialised them first.
void RFTB(const float&, const float&, const AngleMotion&, PointMotion&) {}
void PPB(const PointMotion&, const PointMotion&, LinkVector&) {}
void PRFB(const float&, const PointMotion&, const AngleMotion&, PointMotion&) {}
void PHGB(const float&, const PointMotion&, const LengthMotion&, float&, PointMotion&) {}
void PHFB(const PointMotion&, const LengthMotion&, const AngleMotion&, PointMotion&) {}
void RFXY(const LengthMotion&, const AngleMotion&, LengthMotion&, LengthMotion&) {}
void XYRF(const LengthMotion&, const LengthMotion&, LengthMotion&, AngleMotion&) {}
void DPK(const PointMotion&, const PointMotion&, LengthMotion&, AngleMotion&) {}
void PRYB(const PointMotion&, const LengthMotion&, const float&, const float&, AngleMotion&, PointMotion&) {}
void PRXB(const PointMotion&, const LengthMotion&, const float&, const float&, AngleMotion&, PointMotion&) {}
void PFXB(const PointMotion&, const AngleMotion&, const float&, LengthMotion&, PointMotion&) {}
void PFYB(const PointMotion&, const AngleMotion&, const float&, LengthMotion&, PointMotion&) {}

void BCD(const LinkVector&, const float&, const float&, const float&, AngleMotion&, AngleMotion&) {}
void BCHD(const LinkVector&, const LengthMotion&, const float&, const float&, AngleMotion&, AngleMotion&) {}
void BHCHD(const LinkVector&, const LengthMotion&, const LengthMotion&, const float&, AngleMotion&, AngleMotion&) {}
void BCFD(const LinkVector&, const float&, const AngleMotion&, const float&, LengthMotion&, AngleMotion&) {}
void BHCFD(const LinkVector&, const AngleMotion&, const LengthMotion&, const float&, LengthMotion&, AngleMotion&) {}
void BCDFD(const LinkVector&, const float&, const float&, const AngleMotion&, const float&, LengthMotion&,
           AngleMotion&) {}
void VFFB(const LinkVector&, const AngleMotion&, const AngleMotion&, LengthMotion&, LengthMotion&) {}
void VFFEB(const LinkVector&, const float&, const float&, const AngleMotion&, const AngleMotion&, LengthMotion&,
           LengthMotion&) {}
void VEB(const LinkVector&, float&, const float&, LengthMotion&, AngleMotion&) {}
void VRAB(const LinkVector&, const float&, const float&, const float&, const AngleMotion&, LengthMotion&,
          LengthMotion&) {}
void EBET(const std::int32_t&, std::span<const LengthMotion>, std::span<PointMotion>) {}

namespace {
// The fallback console: it discards output, does not wait, and reports the end of input on the
// first read, leaving the caller's line unchanged. A loop that stops at the end of input therefore
// finishes at once.
class StubConsole : public Console {
 public:
  void Write(std::string_view) override {}
  ReadStatus ReadLine(std::string&) override { return ReadStatus::kEndOfInput; }
  void Pause(std::int64_t) override {}
  [[noreturn]] void End(int status) override { std::exit(status); }
};
StubConsole stubConsole;
// Not owned. Null selects stubConsole, so there is a console to use before UseConsole has been
// called.
Console* current = nullptr;
std::int32_t pliFirstOutput = 0;
}  // namespace

// The choice is made on each call, so a switch shows at the next call, while a reference obtained
// earlier still names the previous console.
Console& CurrentConsole() { return current ? *current : stubConsole; }
// Only the pointer is stored, so the console must outlive its use here; passing null goes back to
// the fallback.
void UseConsole(Console* console) { current = console; }
// Hands out the shared variable itself: a value assigned through the reference stays until the
// next assignment, and it starts at 0.
std::int32_t& PliFirstOutput() { return pliFirstOutput; }
void EndOnFailure() {
  // End either leaves the process or, as in ScriptedConsole, throws past this function. The abort
  // is reached only if some console's End returns, so control does not come back to the caller.
  CurrentConsole().End(1);
  std::abort();
}

}  // namespace calclib
