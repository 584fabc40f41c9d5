/*
 * Runs the two teaching quizzes on the screen and judges the replies against the mechanism's
 * texts. RunTest asks one numeric question, then walks through seven pair items, each repeated
 * until the reply matches; AskNeglectedInertia asks a single yes/no question. The replies affect
 * only what is shown, as no function here returns or stores them for the calculation. Screen rows
 * are shared between steps, so each step clears the rows below it before the next one writes
 * there.
 */
#include "quiz.h"

#include <array>
#include <string>

#include "calclib.h"
#include "screen.h"

namespace forces {

// The expected answer is converted to CP866 first, so that both sides compare byte by byte.
// Characters after the matching part are ignored: a 9-character reply passes a 7-character answer
// when its first 7 agree.
bool PairReplyIsRight(std::string_view reply, const PairQuizItem& item) {
  const std::string answer = Cp(item.answer);
  return reply.size() >= answer.size() && reply.substr(0, answer.size()) == answer;
}

namespace {

void RightAnswer(int row) { Show(row, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !"); }
void WrongAnswer(int row) { Show(row, 32, "ОТВЕТ  НЕВЕРНЫЙ !"); }

void AskQuestion1(const MechanismTexts& texts) {
  Show(4, 6, "Вопрос 1)     Укажите общее число неизвестных, подлежащих определению");
  Show(5, 20, "при силовом расчете данного механизма:");
  const std::int32_t answer = calclib::JINPU("", 5, 62, 0, 0);
  // Both limits count as right. The result only selects the message; the explanation below follows
  // in either case and the question is not repeated.
  if (answer >= texts.question1Low && answer <= texts.question1High) {
    RightAnswer(7);
  } else {
    WrongAnswer(7);
  }
  calclib::BEL(1, 2);
  Show(9, 7, "Число неизвестных, подлежащих определению при силовом расчете, равно");
  Show(10, 6, "общему числу неизвестных компонент реакций в кинематических парах плюс");
  Show(11, 8, "уравновешивающий момент (или сила), приложенный к входному звену.");
  Show(12, 2, "Так как данный механизм содержит 7 кинематических пар и  все они одноподвижные");
  Show(13, 3, "(т.е. дают по 2 неизвестные компоненты реакций), то общее число неизвестных,");
  for (const TextAt& line : texts.question1Explanation) Show(line.row, line.col, line.text);
  AskEnter("для продолжения нажмите Enter", 21, 26);
  calclib::ERASE(8, 1);
}

// k runs from 1 to 7, which puts the items on rows 13 to 19. Feedback appears below the item and
// must be erased before the next item uses those rows.
void AskPair(const PairQuizItem& item, int k) {
  const int row = 12 + k;
  Show(row, item.prismatic ? 15 : 17, item.label);
  while (true) {
    calclib::CLRSTR(row, 54, 0);
    std::array<char, 10> field{};
    std::int32_t length = 0;
    calclib::RLINE("", field, length, ' ', row, 55, 10);
    calclib::ERASE(row + 1, 1);
    // The reported length is held to 0..9, so the view stays inside the 10-character buffer. An
    // expected answer longer than 9 characters could therefore never match, and the loop would not
    // end.
    const int shown = length < 0 ? 0 : (length > 9 ? 9 : length);
    if (PairReplyIsRight(std::string_view(field.data(), shown), item)) {
      RightAnswer(row + 2);
      calclib::BEL(2, 2);
      calclib::ERASE(row + 1, 1);
      return;
    }
    // An item with its own explanation shows that text and its own retry row, without stating the
    // expected answer; the other items show the answer itself.
    if (!item.explanation.empty()) {
      for (const TextAt& line : item.explanation) Show(line.row, line.col, line.text);
      calclib::BEL(1, 2);
      Show(item.retryRow, 21, "исправьте, пожалуйста, введенные данные");
      continue;
    }
    const std::string answer = Cp(item.answer);
    // In CP866 one byte is one character, so size() is the visible length; it shifts the start of
    // the line by one column.
    calclib::PLI(Cp("ОТВЕТ  НЕВЕРНЫЙ !   Правильный ответ:   "), row + 2, answer.size() == 7 ? 17 : 16,
                 answer, "");
    calclib::BEL(1, 2);
    AskToCorrect(row + 3);
  }
}

}  // namespace

void RunTest(const MechanismTexts& texts) {
  calclib::CLRPAG();
  Show(2, 6, "Прежде, чем переходить к вводу исходных данных, выполните, пожалуйста,");
  Show(3, 32, "небольшой  Т Е С Т");
  AskQuestion1(texts);
  Show(9, 6, "Вопрос 2)     Перечислите неизвестные компоненты сил (моментов), подлежа-");
  Show(10, 20, "щие определению при силовом расчете данного механизма");
  Show(11, 3, texts.quizExample);
  for (int k = 1; k <= 7; ++k) AskPair(texts.pairs[k - 1], k);
  Show(21, 26, "Т Е С Т   закончен,  спасибо.");
  AskEnter("для продолжения нажмите Enter", 23, 26);
}

void AskNeglectedInertia(const MechanismTexts& texts) {
  calclib::CLRPAG();
  Show(5, 20, "Теперь ОТВЕТЬТЕ, пожалуйста, на ВОПРОС:");
  Show(7, 5, "нужно ли при силовом расчете механизма вводить значения моментов инерции");
  if (!texts.neglectedLabel.text.empty()) {
    Show(texts.neglectedLabel.row, texts.neglectedLabel.col, texts.neglectedLabel.text);
  }
  // Yes is the wrong reply here, because these moments of inertia need not be typed.
  const bool yes = AskYes(texts.neglectedPrompt, 8, texts.neglectedColumn);
  if (yes) {
    WrongAnswer(10);
  } else {
    RightAnswer(10);
  }
  calclib::BEL(1, 2);
  for (const TextAt& line : texts.neglectedExplanation) Show(line.row, line.col, line.text);
  AskEnter("для продолжения нажмите Enter", 20, 26);
}

}  // namespace forces
