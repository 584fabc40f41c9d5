/*
 * Loads the input data of a force calculation from a hand-over file and shows it on the console.
 * ReadHandOverFile asks for the name, has the file decoded, passes the result through TakeHandOver
 * and then through the mechanism's own check, and replaces the caller's data only when both accept
 * it. A refusal ends on a screen that gives the reason and waits for Enter. ShowDataRead comes
 * after a successful read, since it prints whatever the data holds.
 */
#include "handover_input.h"

#include "calclib.h"
#include "force_report.h"
#include "quiz.h"
#include "screen.h"
#include "typed_input.h"

namespace forces {

// Both checks run before the first write, so a refused file leaves data as it was. The caller must
// keep moments within the size of header.moments, because the copy below does not test it.
std::string TakeHandOver(const handover::HandOverData& file, int moments, ForceData& data) {
  const handover::HandOverHeader& header = file.header;
  // The test for s < 1 comes first, so the cast to size_t never sees a negative number. With s =
  // 12 and only 11 stored positions the file is refused, which keeps the loops below inside
  // file.positions and the law arrays.
  if (header.s < 1 || header.s > kMaxPositions ||
      file.positions.size() < static_cast<std::size_t>(header.s)) {
    return "В файле записаны не все положения механизма.";
  }
  for (std::int32_t i = 0; i < header.s; ++i) {
    if (!AngularVelocityIsValid(file.positions[i].om)) {
      return "В положении No. " + std::to_string(i + 1) + " угловая скорость OM не больше нуля.";
    }
  }
  for (int k = 0; k < 8; ++k) data.dims[k] = header.dimensions[k];
  data.T = header.t;
  data.S = header.s;
  for (int k = 0; k < 5; ++k) data.G[k] = header.g[k];
  data.inertia.assign(header.moments.begin(), header.moments.begin() + moments);
  for (int i = 0; i < data.S; ++i) {
    data.law.FI[i] = file.positions[i].fi;
    data.law.PC[i] = file.positions[i].pc;
    data.law.OM[i] = file.positions[i].om;
    data.law.EP[i] = file.positions[i].ep;
  }
  return {};
}

namespace {

void ShowNotFound(std::string_view name) {
  calclib::PLI(Cp("Указанный Вами файл  "), 10, 18, name, Cp(" не найден!"));
  Show(11, 7, "Проверьте, пожалуйста, еще раз наличие этого файла на Вашей дискете");
  Show(12, 7, "(для этого Вам нужно выйти из программы и потом загрузить ее вновь)");
  Show(13, 23, "и правильно укажите его полное имя.");
  AskEnter("для выхода из программы нажмите Enter", 17, 22);
}

void ShowUnusable(std::string_view name, std::string_view reasonUtf8) {
  calclib::PLI(Cp("Указанный Вами файл  "), 10, 18, name, Cp(" прочитать нельзя:"));
  Show(11, 7, reasonUtf8);
  Show(13, 7, "Выполните, пожалуйста, динамический анализ механизма еще раз");
  Show(14, 7, "или укажите другой файл, загрузив программу вновь.");
  AskEnter("для выхода из программы нажмите Enter", 17, 22);
}

// A report name equal to the hand-over file's would overwrite the data.
void KeepReportApart(std::string& reportName, std::string_view handoverName) {
  // The new name is compared again, so repeating the same name brings the question back until the
  // two files differ.
  while (SameFile(reportName, handoverName)) {
    Show(10, 10, "Внимание! Файл результатов не может совпадать с этим файлом.");
    Show(11, 10, "Введите другое имя файла для сохранения результатов:");
    calclib::CLRSTR(12, 35, 0);
    reportName = AskFileName(12, 35);
    calclib::ERASE(10, 1);
  }
}

}  // namespace

bool ReadHandOverFile(const ForceMechanism& mechanism, std::string& reportName, ForceData& data) {
  const MechanismTexts& texts = mechanism.Texts();
  calclib::CLRPAG();
  Show(4, 6, "Внимание! Исходные данные будут считываться из вспомогательного файла");
  Show(5, 2, "с расширением \"fpd\", созданного Вами на этапе динамического анализа механизма.");
  Show(7, 12, "Введите полное имя этого файла (например, " + std::string(texts.handoverExample) + "):");
  const std::string name = AskFileName(8, 35);
  KeepReportApart(reportName, name);

  handover::HandOverData file;
  const handover::ReadResult result = handover::Read(HostPathOf(name), texts.number, file);
  if (result.status == handover::ReadStatus::kCannotOpen) {
    ShowNotFound(name);
    return false;
  }
  if (!result.ok()) {
    ShowUnusable(name, result.message);
    return false;
  }
  calclib::PLI(Cp("Ж Д И Т Е !  (идет чтение файла  "), 10, 17, name, ")");
  calclib::BEL(1, 2);
  // The mechanism's central moments are followed by three more values, the same size that
  // InputInertia gives the list. Four central moments, for example, make 7 values.
  const int moments = static_cast<int>(texts.centralMoments.size()) + 3;
  // Work on a copy: RefuseHandOver needs the data already filled in, yet may still reject it, and
  // the caller's data must then stay unchanged.
  ForceData read = data;
  std::string reason = TakeHandOver(file, moments, read);
  if (reason.empty()) reason = mechanism.RefuseHandOver(read);
  if (!reason.empty()) {
    calclib::ERASE(10, 1);
    ShowUnusable(name, reason);
    return false;
  }
  data = read;
  calclib::PLI(Cp("Файл  "), 12, 26, name, Cp(" прочитан."));
  return true;
}

void ShowConsoleLines(const Lines& lines) {
  for (const std::string& line : lines) {
    calclib::PROM(2, "\r\n");
    // Lines of 0 or 1 characters give just the line break. Without this test an empty line would
    // make size() - 1 wrap around and substr(1) throw.
    if (line.size() > 1) {
      const std::int32_t n = static_cast<std::int32_t>(line.size() - 1);
      calclib::PROM(n, std::string_view(line).substr(1));
    }
  }
}

void ShowDataRead(const MechanismTexts& texts, const ForceData& data) {
  Show(13, 16, "Будете выводить на экран исходные данные? (Y/N)");
  // Reply 1 is the first entry of the "Y:N" list, so only Y goes on to the pages.
  if (calclib::INREP("", "Y:N", 13, 64) != 1) return;
  do {
    calclib::CLRPAG();
    ShowConsoleLines(DataPage1(texts, data));
    calclib::ERASE(17, 1);
    AskEnter("для продолжения нажмите Enter", 23, 26);
    calclib::CLRPAG();
    ShowConsoleLines(DataPage2(texts, data));
    calclib::ERASE(19, 1);
    Show(21, 10, "Вывод исходных данных закончен. Хотите его повторить? (Y/N)");
  } while (calclib::INREP("", "Y:N", 21, 70) == 1);
}

}  // namespace forces
