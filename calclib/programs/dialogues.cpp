/*
 * Drives question-and-answer screens from tables of texts, positions and fields. Run plays a list
 * of screen steps; AskDimensions uses it around the fields of each block and stores the accepted
 * answers in the caller's dims. AskProjectNumber, AskDirection and AskOneTurn ask, test the answer
 * and ask again, so they return only with an accepted one. Nothing is kept here between calls.
 */
#include "dialogues.h"

#include <algorithm>

#include "calclib.h"
#include "screen_text.h"

namespace calcprog {

void Run(std::span<const ScreenStep> steps) {
  for (const ScreenStep& step : steps) {
    switch (step.kind) {
      case ScreenStep::Kind::kText:
        Show(step.row, step.col, step.text);
        break;
      case ScreenStep::Kind::kClearPage:
        calclib::CLRPAG();
        break;
      case ScreenStep::Kind::kErase:
        calclib::ERASE(step.row, step.col);
        break;
      case ScreenStep::Kind::kClear:
        calclib::CLRSTR(step.row, step.col, step.length);
        break;
    }
  }
}

void ShowAll(std::span<const TextAt> texts) {
  for (const TextAt& text : texts) Show(text.row, text.col, text.text);
}

// choice.numbers must not be empty: only a number found in it ends the loop.
int AskProjectNumber(const ProjectChoice& choice) {
  calclib::CLRPAG();
  Show(choice.title.row, choice.title.col, choice.title.text);
  Show(choice.range.row, choice.range.col, choice.range.text);
  calclib::BEL(1, 2);
  constexpr std::string_view kQuestion = "Bведите номер курсового проекта:  N kp = ";
  if (!choice.questionEachTry) Show(14, 20, kQuestion);
  while (true) {
    if (choice.questionEachTry) Show(14, 20, kQuestion);
    calclib::CLRSTR(14, 61, 0);
    const std::int32_t noLimits = 0;
    const std::int32_t number = calclib::JINPU("", 14, 61, noLimits, noLimits);
    if (std::find(choice.numbers.begin(), choice.numbers.end(), number) != choice.numbers.end()) {
      return number;
    }
    Show(16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !");
    AskToCorrect(17);
  }
}

namespace {

void AskField(const DimensionField& field, std::span<float> dims, FieldClearing clearing) {
  ShowAll(field.texts);
  const bool checked = field.rule.accepts != nullptr;
  // An unchecked field is left uncleared under kBeforeCheckedFields; a refused answer is cleared
  // before the next try in every mode.
  if (clearing == FieldClearing::kBeforeEveryField ||
      (clearing == FieldClearing::kBeforeCheckedFields && checked)) {
    calclib::CLRSTR(field.row, field.col, 0);
  }
  auto ask = [&field] {
    if (!field.integer) return AskReal(field.prompt, field.row, field.col);
    const std::int32_t defaultLimits = 0;
    return static_cast<float>(
        calclib::JINPU(Cp(field.prompt), field.row, field.col, defaultLimits, defaultLimits));
  };
  float value = ask();
  // The rule gets the new value apart from dims, where this field's slot still holds its former
  // content. A rule that compares dimensions therefore depends on the fields it reads having been
  // asked earlier.
  while (checked && !field.rule.accepts(value, dims)) {
    ShowAll(field.rule.refusal);
    calclib::CLRSTR(field.row, field.col, 0);
    value = ask();
  }
  // The span does not check the index, so dims must be large enough for every field in the
  // dialogue.
  dims[field.index] = value;
  Run(field.after);
}

}  // namespace

void AskDimensions(const DimensionDialogue& dialogue, std::span<float> dims, FieldClearing clearing) {
  Run(dialogue.heading);
  for (const DimensionBlock& block : dialogue.blocks) {
    Run(block.intro);
    // Each block is asked at least once. A yes repeats it from its opening, without the intro, and
    // the new answers overwrite the old ones in dims.
    do {
      Run(block.opening);
      for (const DimensionField& field : block.fields) AskField(field, dims, clearing);
      ShowAll(block.closing);
    } while (AskYes(block.question.text, block.question.row, block.question.col));
  }
}

float AskDirection(std::int32_t top) {
  Show(top, 18, "Задайте направление вращения входного звена:");
  Show(top + 1, 19, "(против хода часовой стрелки:    T = +1.,");
  Show(top + 2, 19, " по ходу часовой стрелки:        T = -1.)");
  while (true) {
    calclib::CLRSTR(top + 4, 36, 0);
    const float T = AskReal("T = ", top + 4, 36);
    // Exact comparison works because 1 and -1 have exact float forms.
    if (T == 1.0f || T == -1.0f) return T;
    Show(top + 6, 24, "Вы ввели неправильное значение T !");
    AskToCorrect(top + 7);
  }
}

// S and DFI are written on each try, so they hold refused values until a pair passes IsFullTurn.
void AskOneTurn(const TurnLayout& layout, std::int32_t& S, float& DFI) {
  const std::int32_t top = layout.top;
  calclib::ERASE(top + 6, 1);
  Show(top + 6, 12, "Введите число S расчетных положений механизма и угловой");
  Show(top + 7, 5, "шаг DFI - интервал изменения угла поворота входного звена (в градусах).");
  Show(top + 9, layout.cautionCol, layout.caution);
  Show(top + 10, 4, "входного звена, поэтому параметры S и DFI должны быть связаны между собой");
  Show(top + 11, 19, "очевидным соотношением:  S = 360 / DFI + 1.");
  const std::int32_t row = top + 13;
  while (true) {
    calclib::CLRSTR(row, 29, layout.clearBeforeS);
    const std::int32_t noLimits = 0;
    S = calclib::JINPU(Cp("S = "), row, 29, noLimits, noLimits);
    calclib::CLRSTR(row, 44, 10);
    DFI = AskReal("DFI = ", row, 44);
    if (IsFullTurn(S, DFI)) break;
    calclib::CLRSTR(top + 15, 1, 0);
    if (layout.namesTheMaximum && S > kTablePositions) {
      Show(top + 15, 1, "максимальное значение S = 37 (угловой шаг DFI - не меньше 10 градусов)!");
    } else {
      Show(top + 15, 1, "заданные Вами значения S и DFI не соответствуют полному обороту входного звена!");
    }
    AskToCorrect(top + 16);
  }
  calclib::ERASE(top + 15, 1);
}

bool IsFullTurn(std::int32_t S, float DFI, std::int32_t maxPositions) {
  // Zero is refused before the division below.
  if (S < 2 || S > maxPositions || DFI == 0.0f) return false;
  // S counts both the first and the last position, hence the 1: a step of 10 gives 360 / 10 + 1 =
  // 37. A step of 7 gives about 52.43, which no S equals, and a negative step gives less than 1,
  // below the smallest S of 2.
  const float turn = 360.0f / DFI + 1.0f;
  return turn == static_cast<float>(S);
}

}  // namespace calcprog
