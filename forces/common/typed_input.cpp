/*
 * Collects the input data of a force calculation from the keyboard. InputTypedData runs the
 * screens one after another, and each fills its own part of the same ForceData. A screen reads a
 * value, tests it where a rule exists, asks again on failure, and at its end offers to repeat the
 * whole screen. Weight and inertia limits are worked out from data already typed, and the number
 * of positions S sets the length of the law lists, so the order of the screens matters.
 */
#include "typed_input.h"

#include <string>

#include "calclib.h"
#include "dialogues.h"
#include "quiz.h"
#include "screen.h"

namespace forces {

bool ValueCheck::Accepts(float v) const { return calcprog::Band{low, high, lowerOnly}.Accepts(v, reference); }

namespace {

// The reference is computed from data at the moment of the call. A check made earlier does not
// follow later changes, so it has to be built anew after the data it rests on has changed.
ValueCheck Resolved(const ForceCheck& check, const ForceData& data) {
  return {check.reference(data), check.band.low, check.band.high, check.band.lowerOnly};
}

}  // namespace

// Texts().dimensions is dereferenced without a test, so it must point to a description whenever
// this function runs.
void ForceMechanism::InputDimensions(ForceData& data) {
  calcprog::AskDimensions(*Texts().dimensions, data.dims, calcprog::FieldClearing::kBeforeEveryField);
}

// k counts from 1, as in the labels G1 to G5, and is turned into an index from 0 here.
ValueCheck ForceMechanism::WeightCheck(int k, const ForceData& data) const {
  return Resolved(Texts().weightChecks[k - 1], data);
}

ValueCheck ForceMechanism::InertiaCheck(int k, const ForceData& data) const {
  return Resolved(Texts().inertiaChecks[k - 1], data);
}

float ForceMechanism::ComputeJ0(const ForceData& data) const { return Texts().j0(data); }

void DimensionScreenHeading(int introColumn) {
  calclib::CLRPAG();
  Show(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
  Show(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
  Show(5, introColumn, "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,");
  Show(6, 14, "а длины звеньев задаются в абсолютном значении величин.");
  Show(8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.");
}

float ReadDimension(std::string_view prompt, int row, int col) {
  calclib::CLRSTR(row, col, 0);
  return AskReal(prompt, row, col);
}

// False for zero, for negative values and for NaN. Typed input and TakeHandOver both use it, so
// the two input paths accept the same range of OM.
bool AngularVelocityIsValid(float om) { return om > 0; }

namespace {

void InputDirectionAndCount(ForceData& data) {
  calclib::CLRPAG();
  Show(3, 15, "Задайте направление вращения входного звена:  T = ");
  Show(4, 19, "(против хода часовой стрелки:    T = +1.,");
  Show(5, 19, " по ходу часовой стрелки:        T = -1.)");
  do {
    while (true) {
      calclib::CLRSTR(3, 65, 0);
      data.T = calclib::RINPU("", 3, 65, 0, 0);
      // The exact comparison works because 1 and -1 have exact float values. Any other number,
      // such as 2 or 0.5, is asked again.
      if (data.T == 1.0f || data.T == -1.0f) break;
      Show(7, 24, "Вы ввели неправильное значение T !");
      AskToCorrect(8);
    }
    calclib::ERASE(7, 1);
    Show(7, 14, "Введите число S расчетных положений механизма:  S = ");
    // The position lists hold 37 entries.
    data.S = calclib::JINPU("", 7, 66, 1, kMaxPositions);
  } while (AskYes("Будете корректировать параметры  T  и  S ?  (Y/N) ", 9, 16));
}

void InputWeights(const ForceMechanism& mechanism, ForceData& data) {
  const MechanismTexts& texts = mechanism.Texts();
  do {
    calclib::ERASE(9, 1);
    Show(10, 16, "BBEДИTE ЗНАЧЕНИЯ СИЛ ТЯЖЕСТИ ЗВЕНЬЕВ В НЬЮТОНАХ");
    for (int k = 1; k <= 5; ++k) {
      // The weights stand on rows 12, 14, 16, 18 and 20. An error message for G1 goes to row 14,
      // where G2 is asked next, so the erase after each accepted weight is needed to remove it.
      const int row = 10 + 2 * k;
      // G4 and G5 clear from column 45, every weight is asked at column 48.
      const int clearColumn = k >= 4 ? 45 : 48;
      const std::string name(texts.linkNames[k - 1]);
      Show(row, 23, "вес " + name + ":");
      // Built once before the retry loop, so a refused value of this weight cannot shift its own
      // limits, while weights accepted before it are already in data.
      const ValueCheck check = mechanism.WeightCheck(k, data);
      const std::string prompt = "G" + std::to_string(k) + " = ";
      while (true) {
        calclib::CLRSTR(row, clearColumn, 0);
        data.G[k - 1] = calclib::RINPU(prompt, row, 48, 0, 0);
        if (check.Accepts(data.G[k - 1])) break;
        Show(row + 2, texts.weightMessageColumns[k - 1],
             "значение веса " + name + " рассчитано Вами НЕВЕРНО !");
        AskToCorrect(row + 3);
      }
      calclib::ERASE(row + 1, 1);
    }
  } while (AskYes("Будете корректировать веса звеньев ? (Y/N) ", 23, 18));
}

void InputInertia(const ForceMechanism& mechanism, ForceData& data) {
  const MechanismTexts& texts = mechanism.Texts();
  const int moments = static_cast<int>(texts.centralMoments.size());
  // Sized before any check or read, since the code below writes by index. The central moments come
  // first, then JR at index moments and JM at moments + 1; with 4 central moments the list has 7
  // entries, JR at 4 and JM at 5.
  data.inertia.assign(moments + 3, 0.0f);
  do {
    calclib::CLRPAG();
    Show(texts.inertiaHeadingRow, 21, "BBEДИTE ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МЕХАНИЗМА");
    for (int k = 1; k <= moments; ++k) {
      const InertiaItem& item = texts.centralMoments[k - 1];
      Show(item.row, 8, item.label);
      const ValueCheck check = mechanism.InertiaCheck(k, data);
      while (true) {
        calclib::CLRSTR(item.row, 63, 0);
        data.inertia[k - 1] = calclib::RINPU(Cp(item.prompt), item.row, 63, 0, 0);
        if (check.Accepts(data.inertia[k - 1])) break;
        Show(item.row + 2, 14, item.message);
        // An item without its own retry text gets the common request to correct, one row below its
        // message.
        if (item.retry.text.empty()) {
          AskToCorrect(item.row + 3);
        } else {
          Show(item.retry.row, item.retry.col, item.retry.text);
        }
      }
      calclib::ERASE(item.row + 1, 1);
    }
    const int jr = texts.reducedInertiaRow;
    Show(jr - 1, 8, "Приведенный момент инерции редуктора и");
    Show(jr, 20, "ротора электродвигателя  (кг.м^2)     :");
    calclib::CLRSTR(jr, 64, 0);
    data.inertia[moments] = calclib::RINPU("JR = ", jr, 64, 0, 0);
    Show(13, 8, "Момент инерции JM дополнительного маховика,");
    Show(14, 8, "устанавливаемого на главном валу машины  (кг.м^2) :");
    Show(16, 9, "Внимание! Если перед силовым расчетом механизма Вы НЕ выполнили");
    Show(17, 5, "его динамический анализ и момент инерции JM маховика Вами НЕ рассчитан,");
    Show(18, 19, "то можете принять его значение равным НУЛЮ;");
    Show(20, 21, "в противном случае введите значение JM,");
    Show(21, 23, "полученное при динамическом анализе.");
    calclib::CLRSTR(14, 64, 0);
    data.inertia[moments + 1] = calclib::RINPU("JM = ", 14, 64, 0, 0);
  } while (AskYes("Будете корректировать инерционные параметры машины ? (Y/N) ", 23, 12));
  // Computed after the correction loop, so that it rests on the final values and not on ones the
  // user has since replaced.
  data.J0() = mechanism.ComputeJ0(data);
}

// One list of the law of motion; `kind` 0 FI, 1 OM, 2 EP, 3 PC.
void InputLawList(ForceData& data, int kind) {
  static constexpr int kColumns[] = {38, 48, 58, 68};
  static constexpr int kQuestionColumns[] = {14, 12, 11, 12};
  static constexpr const char* kQuestions[] = {"Будете корректировать значения угла поворота ? (Y/N) ",
                                               "Будете корректировать значения угловой скорости ? (Y/N)  ",
                                               "Будете корректировать значения углового ускорения ? (Y/N) ",
                                               "Будете корректировать значения силы сопротивления ? (Y/N) "};
  std::array<float, kMaxPositions>* lists[] = {&data.law.FI, &data.law.OM, &data.law.EP, &data.law.PC};
  const int col = kColumns[kind];
  do {
    calclib::CLRSTR(24, 0, 0);
    for (int i = 1; i <= data.S; ++i) {
      const int row = i + 9;
      // Only the FI pass writes the position labels, and the other three lists are typed beside
      // them. FI therefore has to be the first list on a fresh screen.
      if (kind == 0) {
        calclib::CLRSTR(row, 8, 0);
        calclib::PRIJ(Cp("для положения No."), i, " :", row, 8);
      }
      while (true) {
        if (kind != 0) calclib::CLRSTR(row, col, 0);
        const float value = calclib::RINPU("", row, col, 0, 0);
        (*lists[kind])[i - 1] = value;
        // The value is stored before this test, but the loop goes on only after a valid OM has
        // overwritten a refused one. The other three lists accept what RINPU returns.
        if (kind != 1 || AngularVelocityIsValid(value)) break;
        // The power balance divides by OM; a crank at rest has no such balance.
        calclib::SETCOL(3);
        Show(24, 2, "OM должно быть больше нуля ! исправьте, пожалуйста, ошибку и повторите ввод");
        calclib::BEL(3, 2);
        calclib::SETCOL(1);
        // Row 24 also carries the closing question of the list, so the error text is cleared
        // before input resumes.
        calclib::CLRSTR(24, 0, 0);
        calclib::CLRSTR(row, col, 0);
      }
    }
  } while (AskYes(kQuestions[kind], 24, kQuestionColumns[kind]));
}

void InputLawOfMotion(ForceData& data) {
  do {
    calclib::CLRPAG();
    Show(2, 8, "ВВОД ЗАКОНА ДВИЖЕНИЯ ВХОДНОГО ЗВЕНА и СИЛЫ ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ");
    Show(4, 18, "Введите значения УГЛА ПОВОРОТА входного звена");
    Show(5, 19, "для каждого положения механизма (в градусах)");
    Show(6, 10, "<желательно - хотя и НЕ обязательно, чтобы начальное положение");
    Show(7, 11, "механизма - No. 1 - соответствовало началу его рабочего хода>");
    Show(8, 39, "FI");
    Show(9, 38, "град.");
    InputLawList(data, 0);
    // The FI heading fills rows 4 to 7, the later ones only rows 5 and 6, so the old text is
    // removed here. The screen as a whole is not cleared, which keeps the FI column and the labels
    // in view.
    for (int row = 4; row <= 7; ++row) calclib::CLRSTR(row, 1, 0);
    Show(5, 17, "Введите значения УГЛОВОЙ СКОРОСТИ входного звена");
    Show(6, 20, "для каждого положения механизма (в рад/с)");
    Show(8, 50, "OM");
    Show(9, 49, "рад/с");
    InputLawList(data, 1);
    Show(5, 16, "Введите значения УГЛОВОГО УСКОРЕНИЯ входного звена");
    Show(6, 19, "для каждого положения механизма (в рад/с^2)");
    Show(8, 60, "EP");
    Show(9, 58, "рад/с^2");
    InputLawList(data, 2);
    // The blanks at both ends bring this heading to the 50 characters of the one before it,
    // written at the same column, so nothing of the old text remains.
    Show(5, 16, "  Введите значения СИЛЫ ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ   ");
    Show(6, 18, "для каждого положения механизма  (в ньютонах)");
    Show(8, 69, "Pc");
    Show(9, 69, "H");
    // A yes clears the page and starts again from FI, so all four lists are typed anew.
    InputLawList(data, 3);
  } while (AskYes("Будете корректировать введенный закон движения входного  звена ? (Y/N) ", 24, 6));
}

}  // namespace

// The dimensions are read first and the weights before the moments of inertia, so that each check
// can draw on them. S must be set before the law of motion, whose loops run to data.S.
void InputTypedData(ForceMechanism& mechanism, ForceData& data) {
  mechanism.InputDimensions(data);
  InputDirectionAndCount(data);
  InputWeights(mechanism, data);
  InputInertia(mechanism, data);
  AskNeglectedInertia(mechanism.Texts());
  InputLawOfMotion(data);
}

}  // namespace forces
