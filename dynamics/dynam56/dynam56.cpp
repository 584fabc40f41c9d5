// dynam56: dynamic analysis of linkages No. 5 and No. 6.
#include "din.h"
#include "dynamics.h"

int main() {
  const dynamics::Linkage* const linkages[] = {&dynamics::Din5Linkage(), &dynamics::Din6Linkage()};
  return dynamics::RunProgram("(только для 5-го и 6-го вариантов курсового проекта!)   ", linkages);
}
