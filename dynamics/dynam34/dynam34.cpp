// dynam34: dynamic analysis of linkages No. 3 and No. 4.
#include "din.h"
#include "dynamics.h"

int main() {
  const dynamics::Linkage* const linkages[] = {&dynamics::Din3Linkage(), &dynamics::Din4Linkage()};
  return dynamics::RunProgram("(только для 3-го и 4-го вариантов курсового проекта!)   ", linkages);
}
