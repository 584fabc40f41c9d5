// dynam78: dynamic analysis of linkages No. 7 and No. 8.
#include "din.h"
#include "dynamics.h"

int main() {
  const dynamics::Linkage* const linkages[] = {&dynamics::Din7Linkage(), &dynamics::Din8Linkage()};
  return dynamics::RunProgram("(только для 7-го и 8-го вариантов курсового проекта!)   ", linkages);
}
