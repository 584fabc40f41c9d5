// kinem58: kinematic analysis of the linkages of course projects No. 5 to 8.
#include "kin5.h"
#include "kin6.h"
#include "kin7.h"
#include "kin8.h"
#include "kinematics.h"

int main() {
  const kinframe::Mechanism* const mechanisms[] = {&kin5::Kin5(), &kin6::Kin6(), &kin7::Kin7(),
                                                   &kin8::Kin8()};
  return kinframe::RunProgram("(только для вариантов курсового проекта с 5-го по 8-й!) ", mechanisms);
}
