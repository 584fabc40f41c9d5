// kinem14: kinematic analysis of the linkages of course projects No. 1 to 4.

#include "console.h"
#include "dialogue.h"
#include "kin1.h"
#include "kin2.h"
#include "kin3.h"
#include "kin4.h"

int main() {
    std::int32_t number = kinframe::AskProjectNumber(
        "(только для вариантов курсового проекта с 1-го по 4-й!) ", 1, 4);
    switch (number) {
        case 1: kin1::KIN1(); break;
        case 2: kin2::KIN2(); break;
        case 3: kin3::KIN3(); break;
        case 4: kin4::KIN4(); break;
    }
    calclib::CurrentConsole().End(0);
}
