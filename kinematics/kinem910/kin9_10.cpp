// kinem910: kinematic analysis of the linkages of course projects No. 9 and 10.
#include "kin10.h"
#include "kin9.h"
#include "kinematics.h"

int main() {
  const kinframe::Mechanism* const mechanisms[] = {&kin9::Kin9(), &kin10::Kin10()};
  return kinframe::RunProgram("(только для 9-го и 10-го вариантов курсового проекта!)  ", mechanisms);
}
