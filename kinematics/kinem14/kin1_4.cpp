// kinem14: kinematic analysis of the linkages of course projects No. 1 to 4.
#include "kin1.h"
#include "kin2.h"
#include "kin3.h"
#include "kin4.h"
#include "kinematics.h"

int main() {
  const kinframe::Mechanism* const mechanisms[] = {&kin1::Kin1(), &kin2::Kin2(), &kin3::Kin3(),
                                                   &kin4::Kin4()};
  return kinframe::RunProgram("(только для вариантов курсового проекта с 1-го по 4-й!) ", mechanisms);
}
