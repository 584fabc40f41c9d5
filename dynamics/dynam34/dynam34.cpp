// dynam34: dynamic analysis of linkages No. 3 and No. 4.
#include "din.h"
#include "dynamics.h"

int main() {
  const std::int32_t number = dynamics::AskProjectNumber(
      "(только для 3-го и 4-го вариантов курсового проекта!)   ", 3, 4);
  if (number == 3) {
    dynamics::DIN3();
  } else {
    dynamics::DIN4();
  }
  return 0;
}
