/*
 * Leads the student through a force calculation, from the title screen to the saved report, and
 * repeats it on request. RunMechanismRoutine calls the steps in order and passes one ForceData
 * from input to calculation to report. The caller owns the mechanism and the data, and both are
 * used again in the next pass, while the report file object and its lines are new each time.
 * Leaving at the title, failing to read the hand-over file and declining a repeat all end at the
 * farewell.
 */
#include "force_frame.h"

#include <algorithm>

#include "calclib.h"
#include "dialogues.h"
#include "force_report.h"
#include "handover_input.h"
#include "quiz.h"
#include "screen.h"
#include "typed_input.h"

namespace forces {

namespace {

// Step 1: the title and the introduction; false when the student leaves.
bool ShowTitle(const MechanismTexts& texts) {
  calclib::CLRPAG();
  Show(2, 21, "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. " + std::to_string(texts.number));
  calclib::BEL(1, 2);
  Show(4, 5, "Данная программа вычисляет значения сил реакций в кинематических парах,");
  Show(5, 13, "а также значение уравновешивающего (движущего) момента,");
  Show(6, 9, "приложенного к входному звену, для заданных положений механизма.");
  Show(8, 31, "В Н И М А Н И Е !");
  Show(10, 10, "В число исходных данных для силового расчета механизма входят");
  Show(11, 5, "размеры звеньев, значения сил тяжести, масс и моментов инерции звеньев,");
  Show(12, 10, "а также значения угловых скорости и ускорения входного звена и");
  Show(13, 6, "силы полезного сопротивления в каждом исследуемом положении механизма,");
  Show(15, 19, "которые ВЫ должны ПРЕДВАРИТЕЛЬНО ОПРЕДЕЛИТЬ.");
  Show(17, 17, "Если расчеты этих параметров ВАМИ уже выполнены,");
  Show(18, 13, "(или ВЫ выполнили на ЭВМ динамический анализ механизма)");
  Show(19, 20, "то можете продолжать работу с программой.");
  return AskYes("продолжить - Y, выход - N  ", 21, 25);
}

// Step 2: the report file's name (CP866).
std::string AskReportName(const MechanismTexts& texts) {
  Show(23, 5,
       "Введите имя файла для сохранения результатов (например, " + std::string(texts.reportExample) + "):");
  return AskFileName(24, 35);
}

// Step 4: true for typed data, false for the hand-over file.
bool ChooseTypedData() {
  calclib::CLRPAG();
  Show(4, 24, "ПЕРЕХОДИМ К ВВОДУ ИСХОДНЫХ ДАННЫХ");
  Show(7, 21, "Внимание!   У Вас имеется альтернатива:");
  Show(10, 8, "либо вводить исходные данные с клавиатуры -");
  Show(11, 42, "в этом случае нажмите клавишу 1;");
  Show(14, 8, "либо считывать их из вспомогательного файла");
  Show(15, 8, "с расширением \"fpd\", созданного Вами на этапе");
  Show(16, 8, "динамического анализа механизма");
  Show(17, 8, "(если этот анализ Вами уже выполнен) -");
  Show(18, 42, "в этом случае нажмите клавишу 2.");
  // Texts for calclib are converted with Cp here, while Show takes the UTF-8 source text. Any
  // reply but 1 counts as the hand-over file.
  return calclib::INREP(Cp("Введите либо 1, либо 2   "), "1:2", 22, 28) == 1;
}

void CreateReport(ReportFile& report, const std::string& name) {
  // Gives no result, so the callers go on as if the file were open; this relies on
  // EndWithFileError not returning.
  if (!report.Create(name)) {
    EndWithFileError("Не удается создать файл  ", name, "  для сохранения результатов !", report.Error());
  }
}

// Step 8: every position; the singular ones are named on the screen.
void CalculateAll(ForceMechanism& mechanism, const ForceData& data) {
  calclib::CLRPAG();
  Show(5, 22, "ПЕРЕХОДИМ К РАСЧЕТУ СИЛОВЫХ ПАРАМЕТРОВ");
  Show(8, 18, "Ж Д И Т Е !   (идет расчет силовых параметров)");
  int singular = 0;
  for (int i = 1; i <= data.S; ++i) {
    // A singular position is only reported: the loop goes on, and the report is still written
    // afterwards.
    if (mechanism.CalculatePosition(data, i)) continue;
    ++singular;
    // The first four messages take rows 17 to 20; from the fifth on, each overwrites row 20.
    const int row = std::min(16 + singular, 20);
    calclib::PRIJ(Cp("положение No."), i, Cp(": система уравнений вырождена, реакции не определены !"), row,
                  3);
  }
}

// Does not clear the screen first, so it writes below what the last step left there.
void Farewell() {
  Show(21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *");
  Show(23, 56, "С наилучшими пожеланиями,");
  Show(24, 62, "кафедра ТММ");
  calclib::BEL(1, 2);
}

}  // namespace

void RunMechanismRoutine(ForceMechanism& mechanism, ForceData& data) {
  const MechanismTexts& texts = mechanism.Texts();
  while (true) {
    if (!ShowTitle(texts)) break;
    std::string reportName = AskReportName(texts);
    RunTest(texts);
    ReportFile report;
    if (ChooseTypedData()) {
      // Created before the input, so an unusable file name shows up before the student has typed
      // all the data.
      CreateReport(report, reportName);
      InputTypedData(mechanism, data);
    } else {
      // The report is created only once the data are safely read.
      if (!ReadHandOverFile(mechanism, reportName, data)) break;
      CreateReport(report, reportName);
      ShowDataRead(texts, data);
      AskNeglectedInertia(texts);
    }
    // Must come before AppendReactionTables, which prints the rows that CalculatePosition keeps in
    // the mechanism.
    CalculateAll(mechanism, data);
    Lines lines;
    AppendReportData(texts, data, lines);
    mechanism.AppendReactionTables(data, lines);
    report.Lines(lines);
    // The result of Close is the only check after writing, so success is announced only once it
    // has passed.
    if (!report.Close()) {
      EndWithFileError("Ошибка записи в файл  ", reportName, "", report.Error());
    }
    calclib::PLI(Cp("Силовые параметры рассчитаны и записаны в указанный Вами файл:  "), 11, 3, reportName,
                 "");
    calclib::BEL(1, 2);
    if (!AskYes("Хотите повторить расчет с начала? - Y, завершить - N:  ", 15, 13)) break;
  }
  Farewell();
}

// Only fills in the shared dialogue: the title at row 7, column 24, and onlyFor at row 9, column
// 14.
int AskProjectNumber(std::string_view onlyFor, const std::vector<int>& numbers) {
  return calcprog::AskProjectNumber({.title = {7, 24, "СИЛОВОЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
                                     .range = {9, 14, onlyFor},
                                     .numbers = numbers,
                                     .questionEachTry = true});
}

}  // namespace forces
