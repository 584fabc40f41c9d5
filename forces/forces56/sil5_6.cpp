// forces56: force analysis of the course-project linkages No. 5 and No. 6.
#include "calclib.h"
#include "force_frame.h"
#include "sila5.h"
#include "sila6.h"

int main() {
  const int number =
      forces::AskProjectNumber("(только для 5-го и 6-го вариантов курсового проекта!)   ", {5, 6});
  if (number == 5) {
    forces56::sila5();
  } else {
    forces56::sila6();
  }
  calclib::SETCOL(0);
  return 0;
}
