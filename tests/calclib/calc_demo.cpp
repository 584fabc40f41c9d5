// A small calculation program on the library, for trying the console in a
// terminal and through a pipe: it asks for the sizes of a four-bar linkage
// and a crank angle and shows the angles of the coupler and the rocker.
#include <cmath>

#include "calclib.h"
#include "cp866.h"

using namespace calclib;

namespace {

std::string T(const char* utf8) { return cp866::Text(utf8); }

void Calculate() {
  CLRPAG();
  PLI(T("ПРОВЕРКА БИБЛИОТЕКИ РАСЧЕТОВ"), 2, 26, "$", "$");
  PLI(T("Шарнирный четырехзвенник OABC: кривошип OA, шатун AB, коромысло BC"), 4, 7, "$", "$");
  PLI(T("Стойка OC лежит на оси X."), 5, 28, "$", "$");
  const float oa = RINPU(T("Длина кривошипа OA, м:      OA = "), 7, 10, 0.001f, 1.0f);
  const float ab = RINPU(T("Длина шатуна AB, м:         AB = "), 8, 10, 0.001f, 5.0f);
  const float bc = RINPU(T("Длина коромысла BC, м:      BC = "), 9, 10, 0.001f, 5.0f);
  const float xc = RINPU(T("Абсцисса шарнира C, м:      XC = "), 10, 10, 0.0f, 0.0f);
  const std::int32_t n = JINPU(T("Число положений (1 - 6):     N = "), 11, 10, 0, 7);
  const float step = RINPU(T("Шаг угла кривошипа, град: DFI = "), 12, 10, 0.0f, 0.0f);
  PLI(T("FI, град     FA (шатун), град   FB (коромысло), град"), 14, 10, "$", "$");
  const PointMotion c{xc, 0, 0, 0, 0, 0};
  for (std::int32_t i = 0; i < n; ++i) {
    const float fiDegrees = step * static_cast<float>(i);
    const AngleMotion crank{fiDegrees * PI / 180.0f, 1.0f, 0.0f};
    PointMotion a;
    RFTB(1.0f, oa, crank, a);
    LinkVector v;
    PPB(a, c, v);
    AngleMotion fa, fb;
    BCD(v, ab, bc, 1.0f, fa, fb);
    const std::int32_t row = 15 + i;
    PRIR("$", fiDegrees, "$", row, 4);
    PRIR("$", fa.angle * 180.0f / PI, "$", row, 22);
    PRIR("$", fb.angle * 180.0f / PI, "$", row, 42);
  }
  BEL(1, 2);
}

}  // namespace

int main() {
  do {
    Calculate();
  } while (INREP(T("Будете считать еще? (Y/N) "), "Y:N$", 22, 20) == 1);
  EXIT();
}
