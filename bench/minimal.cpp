// The yardstick of the start-up figures: a C++ program that starts, writes
// a line through the standard library and ends.
#include <iostream>

int main() {
  std::cout << "ok\n";
  return 0;
}
