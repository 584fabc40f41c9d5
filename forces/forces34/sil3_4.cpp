// forces34: force analysis of the course-project linkages No. 3 and No. 4.
#include "calclib.h"
#include "force_frame.h"
#include "sila3.h"
#include "sila4.h"

int main() {
  const int number =
      forces::AskProjectNumber("(только для 3-го и 4-го вариантов курсового проекта!)   ", {3, 4});
  if (number == 3) {
    forces34::sila3();
  } else {
    forces34::sila4();
  }
  calclib::SETCOL(0);
  return 0;
}
