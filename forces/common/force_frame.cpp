#include "force_frame.h"

#include <algorithm>

#include "calclib.h"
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
  Put(2, 21, "СИЛОВОЙ РАСЧЕТ РЫЧАЖНОГО МЕХАНИЗМА No. " + std::to_string(texts.number));
  calclib::BEL(1, 2);
  Put(4, 5, "Данная программа вычисляет значения сил реакций в кинематических парах,");
  Put(5, 13, "а также значение уравновешивающего (движущего) момента,");
  Put(6, 9, "приложенного к входному звену, для заданных положений механизма.");
  Put(8, 31, "В Н И М А Н И Е !");
  Put(10, 10, "В число исходных данных для силового расчета механизма входят");
  Put(11, 5, "размеры звеньев, значения сил тяжести, масс и моментов инерции звеньев,");
  Put(12, 10, "а также значения угловых скорости и ускорения входного звена и");
  Put(13, 6, "силы полезного сопротивления в каждом исследуемом положении механизма,");
  Put(15, 19, "которые ВЫ должны ПРЕДВАРИТЕЛЬНО ОПРЕДЕЛИТЬ.");
  Put(17, 17, "Если расчеты этих параметров ВАМИ уже выполнены,");
  Put(18, 13, "(или ВЫ выполнили на ЭВМ динамический анализ механизма)");
  Put(19, 20, "то можете продолжать работу с программой.");
  return AskYes("продолжить - Y, выход - N  ", 21, 25);
}

// Step 2: the report file's name (CP866).
std::string AskReportName(const MechanismTexts& texts) {
  Put(23, 5,
      "Введите имя файла для сохранения результатов (например, " +
          std::string(texts.reportExample) + "):");
  return ReadFileName(24, 35);
}

// Step 4: true for typed data, false for the hand-over file.
bool ChooseTypedData() {
  calclib::CLRPAG();
  Put(4, 24, "ПЕРЕХОДИМ К ВВОДУ ИСХОДНЫХ ДАННЫХ");
  Put(7, 21, "Внимание!   У Вас имеется альтернатива:");
  Put(10, 8, "либо вводить исходные данные с клавиатуры -");
  Put(11, 42, "в этом случае нажмите клавишу 1;");
  Put(14, 8, "либо считывать их из вспомогательного файла");
  Put(15, 8, "с расширением \"fpd\", созданного Вами на этапе");
  Put(16, 8, "динамического анализа механизма");
  Put(17, 8, "(если этот анализ Вами уже выполнен) -");
  Put(18, 42, "в этом случае нажмите клавишу 2.");
  return calclib::INREP(Cp("Введите либо 1, либо 2   "), "1:2", 22, 28) == 1;
}

void CreateReport(ReportFile& report, const std::string& name) {
  if (!report.Create(name)) {
    EndWithFileError("Не удается создать файл  ", name, "  для сохранения результатов !");
  }
}

// Step 8: every position; the singular ones are named on the screen.
void CalculateAll(ForceMechanism& mechanism, const ForceData& data) {
  calclib::CLRPAG();
  Put(5, 22, "ПЕРЕХОДИМ К РАСЧЕТУ СИЛОВЫХ ПАРАМЕТРОВ");
  Put(8, 18, "Ж Д И Т Е !   (идет расчет силовых параметров)");
  int singular = 0;
  for (int i = 1; i <= data.S; ++i) {
    if (mechanism.CalculatePosition(data, i)) continue;
    ++singular;
    const int row = std::min(16 + singular, 20);
    calclib::PRIJ(Cp("положение No."), i,
                  Cp(": система уравнений вырождена, реакции не определены !"), row, 3);
  }
}

void Farewell() {
  Put(21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *");
  Put(23, 56, "С наилучшими пожеланиями,");
  Put(24, 62, "кафедра ТММ");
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
      CreateReport(report, reportName);
      InputTypedData(mechanism, data);
    } else {
      // The report is created only once the data are safely read.
      if (!ReadHandOverFile(texts, reportName, data)) break;
      CreateReport(report, reportName);
      ShowDataRead(texts, data);
      AskNeglectedInertia(texts);
    }
    CalculateAll(mechanism, data);
    Lines lines;
    AppendReportData(texts, data, lines);
    mechanism.AppendReactionTables(data, lines);
    if (!report.WriteAndClose(lines)) {
      EndWithFileError("Ошибка записи в файл  ", reportName, "  (диск заполнен?)");
    }
    calclib::PLI(Cp("Силовые параметры рассчитаны и записаны в указанный Вами файл:  "), 11, 3,
                 reportName, "");
    calclib::BEL(1, 2);
    if (!AskYes("Хотите повторить расчет с начала? - Y, завершить - N:  ", 15, 13)) break;
  }
  Farewell();
}

int AskProjectNumber(std::string_view onlyFor, const std::vector<int>& numbers) {
  calclib::CLRPAG();
  Put(7, 24, "СИЛОВОЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ");
  Put(9, 14, onlyFor);
  calclib::BEL(1, 2);
  while (true) {
    Put(14, 20, "Bведите номер курсового проекта:  N kp = ");
    calclib::CLRSTR(14, 61, 0);
    const std::int32_t number = calclib::JINPU("", 14, 61, 0, 0);
    if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) return number;
    Put(16, 14, "Внимание: Вы ввели НЕВЕРНЫЙ номер курсового проекта !");
    PutCorrectPlease(17);
  }
}

}  // namespace forces
