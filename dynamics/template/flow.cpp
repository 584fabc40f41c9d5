// The mechanism routine's flow: steps 1 to 16 of every dynamics program,
// each a function that names the step to run next.
#include <algorithm>
#include <cmath>
#include <string>

#include "calclib.h"
#include "dialogues.h"
#include "dynamics.h"
#include "files.h"
#include "report.h"
#include "screen.h"

namespace dynamics {

// The state is a function-local static: it is created at the first call and every caller gets the
// same object, so values left in it by one routine are still there for a later one.
MechanismState& Mechanism() {
  static MechanismState state;
  return state;
}

namespace {

using calclib::CLRPAG;
using calclib::CLRSTR;
using calclib::ERASE;
using calclib::PRIR;

// kFlywheel is a second way into the inertia screen that asks for JM alone. kStop and kSpeeds are
// the two outcomes of kLaw, and kDone does no work but ends the loop in Run.
enum class Step {
  kTitle,
  kFiles,
  kDimensions,
  kSpeed,
  kWeights,
  kResistance,
  kInertia,
  kFlywheel,
  kKinematics,
  kModel,
  kLaw,
  kStop,
  kSpeeds,
  kQuiz,
  kTuning,
  kReport,
  kEnd,
  kDone,
};

// Built from the programs' own kPi, so wrapping an angle and converting it to degrees use the same
// value.
constexpr float kTwoPi = 2.0f * kPi;

// One run of a linkage's routine. The steps pass data to each other through run_, m_ and files_,
// and each returns the step to run next. Kinematics, Model, Law and Speeds follow one another on
// the first pass; a repeat enters as late as the changed input allows: at Model for new resistance
// forces, at Law for a new JM or initial speed. A step entered late relies on the tables left in
// run_ by the earlier ones.
class Routine {
 public:
  explicit Routine(const Linkage& linkage) : linkage_(linkage), m_(Mechanism()) {}

  void Run() {
    Step step = Step::kTitle;
    while (step != Step::kDone) step = Do(step);
  }

 private:
  Step Do(Step step) {
    switch (step) {
      case Step::kTitle:
        return Title();
      case Step::kFiles:
        return Files();
      case Step::kDimensions:
        // The dimensions go straight into the shared state, from which the weight and moment
        // checks, the reduction terms and the hand-over header take them.
        calcprog::AskDimensions(*linkage_.dimensions, m_.dims, calcprog::FieldClearing::kBeforeCheckedFields);
        return Step::kSpeed;
      case Step::kSpeed:
        return Speed();
      case Step::kWeights:
        return Weights();
      case Step::kResistance:
        return Resistance();
      case Step::kInertia:
        return Inertia();
      case Step::kFlywheel:
        return Flywheel();
      case Step::kKinematics:
        return Kinematics();
      case Step::kModel:
        return Model();
      case Step::kLaw:
        return Law();
      case Step::kStop:
        return Stop();
      case Step::kSpeeds:
        return Speeds();
      case Step::kQuiz:
        return Quiz();
      case Step::kTuning:
        return Tuning();
      case Step::kReport:
        return Report();
      case Step::kEnd:
        return End();
      case Step::kDone:
        break;
    }
    return Step::kDone;
  }

  // The closing lines of the program.
  static void ClosingLines(bool finished) {
    if (finished) Show(21, 22, "* * * РАСЧЕТ  ОКОНЧЕН,  СПАСИБО! * * *");
    Show(23, 56, "С наилучшими пожеланиями,");
    Show(24, 62, "кафедра ТММ");
    Bell();
  }

  // Step 1.
  Step Title() {
    CLRPAG();
    calclib::PLI(Cp("ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНОГО МЕХАНИЗМА No.") + std::to_string(linkage_.number), 2, 17,
                 "", "");
    Bell();
    Show(4, 7, "Данная программа вычисляет закон движения входного звена механизма");
    Show(5, 8, "под действием приложенных сил. Кроме того, анализируется влияние");
    Show(6, 9, "дополнительного маховика на неравномерность движения механизма.");
    Show(8, 30, "В Н И М А Н И Е !");
    Show(10, 10, "В число исходных данных для динамического анализа механизма");
    Show(11, 2, "входят значения сил тяжести, масс и моментов инерции звеньев, а также значения");
    Show(12, 2, "силы производственного сопротивления в каждом исследуемом положении механизма,");
    Show(14, 18, "которые ВЫ должны ПРЕДВАРИТЕЛЬНО ОПРЕДЕЛИТЬ.");
    Show(16, 16, "Если расчеты этих параметров ВАМИ уже выполнены,");
    Show(17, 19, "то можете продолжать работу с программой.");
    // A repeat from End also comes through here with its files still open, so a refusal has to
    // close them before the program ends. On the first pass nothing is open and the call does
    // nothing.
    if (!AskYes("продолжить - Y, выход - N  ", 19, 25)) {
      files_.CloseAtEnd();
      ClosingLines(false);
      return Step::kDone;
    }
    return Step::kFiles;
  }

  // Step 2.
  Step Files() {
    // When names are corrected or the calculation is repeated, the earlier files are still open.
    // They must be closed before new ones are created, and the old hand-over file gets its end
    // mark here.
    files_.CloseForNewNames();
    CLRPAG();
    Show(3, 19, "ВВЕДИТЕ имя файла для сохранения результатов");
    Show(4, 28, linkage_.reportExample);
    run_.reportName = AskFileName(6, 35);
    // The file is created as soon as it is named, so a name that cannot be used ends the program
    // before any data has been typed.
    files_.CreateReport(run_.reportName);

    Show(8, 7, "ВВЕДИТЕ имя вспомогательного файла с расширением \"fpd\" для передачи");
    Show(9, 10, "результатов динамического анализа в программу силового расчета");
    Show(10, 28, linkage_.handOverExample);
    Show(14, 7, "Внимание! Этот вспомогательный файл понадобится Вам в дальнейшем при");
    Show(15, 13, "работе с программой силового расчета механизма, поэтому");
    Show(16, 5, "запомните ИМЯ этого файла и НОМЕР дискеты, на которой он будет записан.");
    // Remembers that the warning was shown, so the area from row 18 is cleared only when something
    // was written there.
    bool refused = false;
    while (true) {
      run_.handOverName = AskFileName(12, 35);
      if (!SameFile(run_.handOverName, run_.reportName)) break;
      // One file cannot take both the report and the hand-over records.
      Show(18, 6, "Имя вспомогательного файла совпадает с именем файла результатов !");
      AskToCorrect(19);
      CLRSTR(12, 35, 0);
      refused = true;
    }
    if (refused) ERASE(18, 1);
    files_.CreateHandOver(run_.handOverName);
    if (AskYes("Будете корректировать введенные имена файлов ? (Y/N) ", 20, 14)) {
      return Step::kFiles;
    }
    return Step::kDimensions;
  }

  // Step 4.
  Step Speed() {
    CLRPAG();
    Show(2, 7, "Введите заданное значение частоты вращения входного звена механизма");
    Show(3, 22, "(главного вала машины)  в  об/мин :");
    run_.N1 = AskReal("N1 = ", 5, 35);
    m_.T = calcprog::AskDirection(7);
    // S positions span S - 1 steps: 37 positions with DFI = 10 cover 360 degrees. The later steps
    // need S from 2 to 37, because Model divides by S - 1 and the tables hold kMaxPositions
    // entries.
    calcprog::AskOneTurn(
        {.top = 7,
         .caution = "Внимание: динамический анализ проводится, как правило, за один полный оборот",
         .cautionCol = 3,
         .clearBeforeS = 10},
        run_.S, run_.DFI);
    if (AskYes("Будете корректировать параметры  N1,  T,  S  и  DFI ? (Y/N) ", 23, 11)) {
      return Step::kSpeed;
    }
    return Step::kWeights;
  }

  // Step 5.
  Step Weights() {
    CLRPAG();
    Show(2, 16, "BBEДИTE ЗНАЧЕНИЯ СИЛ ТЯЖЕСТИ ЗВЕНЬЕВ В НЬЮТОНАХ");
    for (int k = 1; k <= 5; ++k) {
      const CheckedInput& input = linkage_.weights[k - 1];
      // The reference is computed once, before the attempts, so each retry is judged against the
      // same value. Weights accepted earlier are already in run_.G by then, so a later reference
      // can use them.
      const float reference = input.reference(m_.dims, run_);
      const std::int32_t row = 2 * k + 2;
      const std::string prompt = "G" + std::to_string(k) + " = ";
      // The two longest messages stand one column further left.
      const std::int32_t messageCol = Cp(input.message).size() > 50 ? 15 : 16;
      Show(row, 23, input.label);
      float g = 0;
      while (true) {
        CLRSTR(row, k >= 4 ? 45 : 48, 0);
        g = AskReal(prompt, row, 48);
        if (input.band.Accepts(g, reference)) break;
        Show(row + 2, messageCol, input.message);
        AskToCorrect(row + 3);
      }
      // The message stood where the next weight goes: G1 is asked on row 4 with its message on row
      // 6, which is the row of G2. Without the clearing, the old text would mix with the next
      // label.
      ERASE(row + 2, 1);
      run_.G[k - 1] = g;
    }
    if (AskYes("Будете корректировать веса звеньев ? (Y/N) ", 14, 18)) return Step::kWeights;
    return Step::kResistance;
  }

  // Step 6.
  Step Resistance() {
    CLRPAG();
    Show(2, 18, "BBEДИTE ЗНАЧЕНИЯ СИЛЫ ПОЛЕЗНОГО СОПРОТИВЛЕНИЯ");
    const calcprog::TextAt& heading = linkage_.resistanceHeading;
    Show(heading.row, heading.col, heading.text);
    Show(5, 5, "Внимание: при динамическом анализе начальное положение механизма (No. 1)");
    Show(6, 13, "должно соответствовать началу его рабочего хода (FI=FIR)");
    for (std::int32_t i = 1; i <= run_.S; ++i) {
      calclib::PRIJ(Cp("для положения No."), i, " : ", i + 7, 20);
      run_.PC[i - 1] = AskReal("PC = ", i + 7, 53);
    }
    if (AskYes("Будете корректировать значения силы сопротивления ? (Y/N) ", 22, 13)) {
      return Step::kResistance;
    }
    // Mode 2 here means that Stop sent the student back to lower the forces. The inertia values
    // and the stored positions still hold, so the calculation resumes at Model, which integrates
    // the new PC values.
    return m_.calcMode == kReduceResistance ? Step::kModel : Step::kInertia;
  }

  // Step 7.
  Step Inertia() {
    CLRPAG();
    Show(2, 23, "BBEДИTE ИНЕРЦИОННЫЕ ПАРАМЕТРЫ МАШИНЫ");
    // Each accepted moment goes into JS at its place in the list, so a linkage may describe at
    // most kMaxCentralMoments of them. Report relies on the same order when it fills the hand-over
    // header.
    for (std::size_t i = 0; i < linkage_.centralMoments.size(); ++i) {
      const CheckedInput& input = linkage_.centralMoments[i];
      const float reference = input.reference(m_.dims, run_);
      const std::int32_t row = input.row != 0 ? input.row : 4 + static_cast<std::int32_t>(i);
      Show(row, 8, input.label);
      float value = 0;
      while (true) {
        CLRSTR(row, 63, 0);
        value = AskReal(input.prompt, row, 63);
        if (input.band.Accepts(value, reference)) break;
        Show(row + 2, 13, input.message);
        if (input.retry.empty()) {
          AskToCorrect(row + 3);
        } else {
          Show(row + 3, input.retryCol, input.retry);
        }
      }
      ERASE(row + 2, 1);
      run_.JS[i] = value;
    }
    Show(8, 8, "Приведенный момент инерции редуктора и");
    Show(9, 20, "ротора электродвигателя  (кг.м^2)     :");
    run_.JR = AskReal("JR = ", 9, 64);
    Show(11, 8, "Заданная величина коэффициента");
    Show(12, 27, "неравномерности хода машины    :");
    run_.DELTZ = AskReal("DELTZ = ", 12, 61);
    // Called directly, so JM is asked on the screen just filled. The correction question inside
    // then covers all the inertia values, not JM alone.
    return Flywheel();
  }

  // The flywheel entry point of step 7.
  Step Flywheel() {
    // The screen is not cleared here on purpose of layout: the text starts at row 16, below the
    // inertia fields or below the verdict that Quiz leaves on rows 2 to 15, so the student can
    // read it while choosing JM.
    Show(16, 8, "Момент инерции JM дополнительного маховика,");
    Show(17, 8, "устанавливаемого на главном валу машины  (кг.м^2) :");
    Show(18, 7, "Внимание:  при первоначальном расчете динамических параметров машины");
    Show(19, 15, "значение момента инерции JM принимается равным НУЛЮ;");
    Show(20, 10, "при повторных расчетах его значение выбирается самостоятельно.");
    run_.JM = AskReal("JM = ", 17, 64);
    // In both modes the kinematics and the reduction terms are already in run_, and Law computes
    // J0 again with the new JM. Mode 2 arrives here when the quiz was answered with 2 although
    // DELTR exceeds DELTZ. Going on to Kinematics instead would convert DFI to radians a second
    // time.
    if (m_.calcMode == kFlywheelChosen || m_.calcMode == kReduceResistance) return Step::kLaw;
    if (AskYes("Будете корректировать инерционные параметры машины ? (Y/N) ", 23, 12)) {
      return Step::kInertia;
    }
    return Step::kKinematics;
  }

  // The two roots (in the order found) where the output coordinate is
  // smallest and largest: the ends of the stroke when the search also meets
  // local reversals of the output.
  void ExtremesOfOutput(const float (&R)[calclib::kMaxRoots], std::int32_t roots, float& r1, float& r2) {
    int lowest = 0, highest = 0;
    float low = 0, high = 0;
    for (int k = 0; k < roots; ++k) {
      float x = R[k];
      float y = 0.0f;
      linkage_.model(x, y);
      // The coordinate must be read before the next model call, which overwrites the records it
      // comes from.
      const float coordinate = linkage_.outputCoordinate();
      // The first root seeds both extremes. The strict comparisons keep the earlier root when two
      // coordinates are equal.
      if (k == 0 || coordinate < low) {
        low = coordinate;
        lowest = k;
      }
      if (k == 0 || coordinate > high) {
        high = coordinate;
        highest = k;
      }
    }
    // The caller measures the turn from the first root to the second, so the pair goes back into
    // the order found: with the lowest at index 3 and the highest at index 1, r1 is R[1] and r2 is
    // R[3].
    r1 = R[std::min(lowest, highest)];
    r2 = R[std::max(lowest, highest)];
  }

  // FIR from the roots of the model: the start of the working stroke.
  float StartOfWorkingStroke(const float (&R)[calclib::kMaxRoots], std::int32_t roots) {
    const KinematicsVariant& variant = linkage_.variant;
    // A linkage whose second extreme depends on its dimensions gives a function, which takes
    // precedence over the fixed number. The number counts from 1, so 2 means R[1]; the test that
    // follows ensures that this root was really found before it is read.
    const int second =
        linkage_.secondRootOf != nullptr ? linkage_.secondRootOf(m_.dims) : linkage_.secondRoot;
    if (roots < second) {
      // Without two extreme positions the positions are counted from 0.
      calclib::SETCOL(3);
      Show(6, 10, "Крайние положения механизма не найдены: положения будут");
      Show(7, 10, "отсчитываться от угла FI = 0.");
      calclib::SETCOL(1);
      calclib::BEL(1, 2);
      calclib::INREP(Cp("для продолжения нажмите Enter"), " ", 9, 26);
      return 0.0f;
    }
    float r1 = R[0];
    float r2 = R[second - 1];
    if (roots > 2 && linkage_.outputCoordinate != nullptr) ExtremesOfOutput(R, roots, r1, r2);
    const float sense = variant.directionInOmega ? 1.0f : m_.T;
    // b - a becomes the turn from the first root to the second in the sense of rotation. With
    // roots 1.0 and 3.5 and T = 1 it is 2.5, less than pi, so FIR is 1.0. With T = -1, a is -1.0
    // and b is -3.5 + 6.283 = 2.783; the turn is 3.783, more than pi, so FIR is 3.5.
    const float a = sense * r1;
    float b = sense * r2;
    if (!(b > a)) b += kTwoPi;
    bool firstIsStart = kPi > b - a;
    if (variant.reverseRule) firstIsStart = !firstIsStart;
    return firstIsStart ? r1 : r2;
  }

  // Step 8.
  Step Kinematics() {
    CLRPAG();
    Show(2, 34, "Ж Д И Т Е !");
    Show(4, 15, " (идет расчет кинематических параметров механизма) ");
    const calcprog::TextAt& banner = linkage_.kinematicsBanner;
    if (!banner.text.empty()) Show(banner.row, banner.col, banner.text);
    Bell();
    const KinematicsVariant& variant = linkage_.variant;
    // The conversion is made in place, so this step may run only once for each DFI typed: 10
    // degrees becomes 0.1745 radians, and a second pass would make it 0.003. Repeats that keep DFI
    // therefore enter at Model or Law.
    run_.DFI = run_.DFI * kPi / 180.0f;
    // Unit speed with zero acceleration makes the derivatives the model writes relative to the
    // input angle rather than to real time. Law later replaces these OM and EP values with the
    // real motion.
    const float om = variant.directionInOmega && !(m_.T > 0.0f) ? -1.0f : 1.0f;
    for (int i = 0; i < run_.S; ++i) {
      run_.OM[i] = om;
      run_.EP[i] = 0.0f;
    }
    m_.input = {0.0f, 1.0f, 0.0f};
    // Here the mode is a signal to the model, not the student's choice. Stop or Quiz overwrites it
    // with an answer before a step of this class tests it again.
    if (variant.angleOnlyInMode1) m_.calcMode = kFlywheelChosen;
    const calclib::RootScan scan{1.0e-6f, kTwoPi + 1.0e-6f, kPi / 6.0f, 1.0e-4f, 1.0e-8f};
    float R[calclib::kMaxRoots] = {};
    std::int32_t n = 1;
    calclib::ROOTS(linkage_.model, 4, scan, R, n);
    // n starts at 1 and after the search is one more than the number of roots: n = 3 means that
    // R[0] and R[1] are filled.
    const float fir = StartOfWorkingStroke(R, n - 1);
    if (variant.angleOnlyInMode1) m_.calcMode = kReduceResistance;

    m_.input.angle = fir;
    const float step = variant.directionInOmega ? m_.T * run_.DFI : run_.DFI;
    for (int i = 0; i < run_.S; ++i) {
      m_.input.omega = run_.OM[i];
      m_.input.epsilon = run_.EP[i];
      float x = m_.input.angle;
      float y = 0.0f;
      linkage_.model(x, y);
      // The copy has to be taken right after the call, because the model writes the next position
      // over the same records.
      linkage_.storePosition(i);
      float fi = m_.input.angle * 180.0f / kPi;
      if (variant.directionInOmega && !(m_.T > 0.0f)) {
        fi = 360.0f - fi;
        // An angle running backwards is not wrapped at zero, so FI can reach 360 or more: an angle
        // of 350 gives 10 directly, 0 gives 360 and becomes 0, and -10 gives 370 and becomes 10.
        if (!(fi < 360.0f)) fi -= 360.0f;
      }
      run_.FI[i] = fi;
      m_.input.angle += step;
      // Wrapping is needed when the start lies inside the turn: from 300 degrees in steps of 10,
      // the seventh position is 0, not 360.
      if (!(m_.input.angle < kTwoPi)) m_.input.angle -= kTwoPi;
    }
    return Step::kModel;
  }

  // Step 9.
  Step Model() {
    CLRPAG();
    Show(2, 34, "Ж Д И Т Е !");
    Show(4, 15, "(идет расчет параметров динамической модели машины)");
    Bell();
    const int s = run_.S;
    for (int i = 0; i < s; ++i) {
      const Reduction r = linkage_.reduce(i, m_.dims, run_);
      run_.MPC[i] = r.MPC;
      run_.DJP[i] = r.DJP;
      run_.DDJP[i] = r.DDJP;
    }
    run_.ASS[0] = 0.0f;
    // ASS is the work of the reduced moment from position 1 on, summed by trapezoids. Moments of
    // -10 and -20 a step of 0.1745 apart add -30 x 0.1745 / 2 = -2.62. DFI must already be in
    // radians, or the work comes out wrong.
    for (int i = 1; i < s; ++i) {
      run_.ASS[i] = run_.ASS[i - 1] + (run_.MPC[i] + run_.MPC[i - 1]) * run_.DFI / 2.0f;
    }
    // MD is the constant driving moment whose work over the S - 1 steps cancels that of the
    // resistance. With ASS ending at -62.83 after 36 steps of 0.17453 it is 10. DT thus starts at
    // zero and returns to zero at the last position, apart from rounding, as steady motion
    // requires.
    run_.MD = -run_.ASS[s - 1] / (run_.DFI * static_cast<float>(s - 1));
    for (int i = 0; i < s; ++i) {
      run_.MP[i] = run_.MPC[i] + run_.MD;
      run_.DT[i] = run_.ASS[i] + run_.MD * run_.DFI * static_cast<float>(i);
    }
    return Step::kLaw;
  }

  // Step 10.
  Step Law() {
    CLRPAG();
    Show(2, 34, "Ж Д И Т Е !");
    Show(4, 19, "(идет расчет закона движения входного звена)");
    Bell();
    const int s = run_.S;
    // Computed on each entry, because the student may have changed JM since the last pass.
    run_.J0 = linkage_.J0(m_.dims, run_);
    for (int i = 0; i < s; ++i) {
      run_.JPR[i] = run_.DJP[i] + run_.J0;
      // Clears the unit speeds of the kinematics step or the results of an earlier law, so that
      // after a stop the positions beyond the failing one hold zeros and not old values.
      run_.OM[i] = run_.EP[i] = run_.N1col[i] = 0.0f;
    }
    // Speeds replaces this value. When Law ends in a stop, Speeds does not run and the value stays
    // for the report.
    run_.DELTR = 9.99999f;
    // The motion starts at the nominal speed unless the student has typed an initial one in
    // Tuning. That choice then survives further passes through here, also those made with a new
    // JM.
    if (run_.tuning != 1) run_.Nstart = run_.N1;
    run_.omegaN = kPi * run_.N1 / 30.0f;
    run_.omega0 = run_.Nstart * kPi / 30.0f;
    for (int i = 0; i < s; ++i) {
      // Energy balance: JPR[i] x OM[i]^2 equals JPR[0] x omega0^2 plus twice the work done so far.
      // With omega0 = 10, JPR[0] = 2 and DT = 50, q is 300; if JPR[i] is 3, the speed is 10. With
      // DT = -150, q is -100: the energy is used up before this position and no real speed exists.
      const float q = 2.0f * run_.DT[i] + run_.omega0 * run_.omega0 * run_.JPR[0];
      if (q < 0.0f) {
        run_.OM[i] = q;  // the failing position keeps Q, as the report shows it
        return Step::kStop;
      }
      const float om2 = q / run_.JPR[i];
      // The equation of motion solved for the acceleration: the sum of the moments, less half the
      // squared speed times DDJP, divided by the moment of inertia. J0 is constant over the turn
      // and so adds nothing to DDJP.
      run_.EP[i] = (run_.MPC[i] - om2 * run_.DDJP[i] / 2.0f + run_.MD) / run_.JPR[i];
      run_.OM[i] = std::sqrt(om2);
      run_.N1col[i] = run_.OM[i] * 30.0f / kPi;
    }
    for (int i = 0; i < s; ++i) run_.DOM[i] = run_.OM[i] - run_.omegaN;
    return Step::kSpeeds;
  }

  // Step 11: steady motion is impossible.
  Step Stop() {
    // The screen is not cleared first: these lines are written over the waiting text that Law left
    // on rows 2 and 4.
    Show(2, 34, " S T O P  !");
    Show(4, 2, "При заданных значениях инерционных параметров машины и силы производственного");
    Show(5, 3, "сопротивления движение в установившемся режиме НЕВОЗМОЖНО (мощность движущих");
    Show(6, 15, "сил недостаточна для преодоления сил сопротивления).");
    Bell();
    Show(8, 33, "ВЫ  МОЖЕТЕ :");
    Show(10, 3, "- либо увеличить постоянную составляющую приведенного момента инерции, т.е.");
    Show(11, 5, "установить на главном валу дополнительный маховик с некоторым моментом");
    Show(12, 5, "инерции JM;");
    Show(14, 3, "- либо уменьшить силу производственного сопротивления PC.");
    Show(16, 32, "ВАШЕ РЕШЕНИЕ :");
    Show(18, 22, "- установить маховик            - 1;");
    Show(19, 22, "- уменьшить силу сопротивления  - 2;");
    Show(20, 22, "- завершить расчет              - 3.");
    // The number of the answer serves directly as the mode. 1 leads through JM to Law, 2 through
    // the forces to Model. 3 goes straight to the report, past the quiz and the tuning, because
    // the mean speed and DELTR have not been computed for this law.
    m_.calcMode = calclib::INREP(Cp("Нажмите либо 1, либо 2, либо 3   "), "1:2:3", 22, 23);
    CLRPAG();
    switch (m_.calcMode) {
      case kFlywheelChosen:
        return Step::kFlywheel;
      case kReduceResistance:
        return Step::kResistance;
      default:
        return Step::kReport;
    }
  }

  // Step 12.
  Step Speeds() {
    const int s = run_.S;
    run_.NMAX = run_.N1col[0];
    run_.NMIN = run_.N1col[0];
    for (int i = 1; i < s; ++i) {
      if (!(run_.N1col[i] < run_.NMAX)) run_.NMAX = run_.N1col[i];
      if (!(run_.N1col[i] > run_.NMIN)) run_.NMIN = run_.N1col[i];
    }
    // NSR is the middle of the two extremes, not the average over the positions. With 310 and 290
    // rpm, NSR is 300 and DELTR is 20 / 300 = 0.067.
    run_.NSR = (run_.NMAX + run_.NMIN) / 2.0f;
    run_.DELTR = (run_.NMAX - run_.NMIN) / run_.NSR;
    // Without a flywheel, the inertia term is also worked out at the lowest and highest speeds
    // that DELTZ allows: for DELTZ = 0.1 these are 0.95 and 1.05 of omegaN. With another JM the
    // two tables keep their earlier contents.
    if (run_.JM == 0.0f) {
      const float low = run_.omegaN * (1.0f - run_.DELTZ / 2.0f);
      const float high = run_.omegaN * (1.0f + run_.DELTZ / 2.0f);
      for (int i = 0; i < s; ++i) {
        run_.MMIN[i] = low * low * run_.DDJP[i] / 2.0f;
        run_.MMAX[i] = high * high * run_.DDJP[i] / 2.0f;
      }
    }
    return Step::kQuiz;
  }

  // JM, DELTR and DELTZ as the verdict screens explain them.
  void ExplainFluctuation(bool exceeds) {
    Show(4, 3, "Так как при заданном Вами моменте инерции маховика");
    PRIR(Cp("JM ="), run_.JM, "", 4, 55);
    Show(4, 72, "кг.м^2");
    Show(5, 9, "полученное значение коэффициента неравномерности движения DELTR");
    PRIR(Cp("DELTR ="), run_.DELTR, "", 6, 29);
    if (exceeds) {
      Show(7, 22, "ПРЕВЫШАЕТ его заданное значение DELTZ");
    } else {
      Show(7, 20, "НЕ ПРЕВЫШАЕТ его заданное значение DELTZ");
    }
    PRIR(Cp("DELTZ ="), run_.DELTZ, " ,", 8, 29);
  }

  static void Verdict(bool right) {
    if (right) {
      Show(2, 31, "ОТВЕТ  ПРАВИЛЬНЫЙ !");
    } else {
      Show(2, 32, "ОТВЕТ  НЕВЕРНЫЙ !");
    }
    Bell();
  }

  // Step 13.
  Step Quiz() {
    CLRPAG();
    Show(2, 25, "АНАЛИЗ  ПОЛУЧЕННЫХ  РЕЗУЛЬТАТОВ");
    Show(3, 2, "при заданном значении момента инерции маховика (кг.м^2)");
    PRIR(Cp("JM ="), run_.JM, ":", 3, 59);
    Show(5, 6, "Максимальное значение частоты вращения");
    Show(6, 29, "главного вала (об/мин) :");
    PRIR(Cp("NMAX ="), run_.NMAX, "", 6, 55);
    Show(7, 6, "Минимальное значение частоты вращения");
    Show(8, 29, "главного вала (об/мин) :");
    PRIR(Cp("NMIN ="), run_.NMIN, "", 8, 55);
    Show(9, 6, "Среднее значение частоты вращения");
    Show(10, 29, "главного вала (об/мин) :");
    PRIR(Cp("NSR ="), run_.NSR, "", 10, 56);
    Show(11, 6, "Полученное значение коэффициента");
    Show(12, 27, "неравномерности движения :");
    PRIR(Cp("DELTR ="), run_.DELTR, "", 12, 54);
    Show(13, 6, "Заданное значение коэффициента");
    Show(14, 27, "неравномерности движения :");
    PRIR(Cp("DELTZ ="), run_.DELTZ, "", 14, 54);
    Show(16, 14, "Сделайте, пожалуйста, ВЫВОД о необходимости ИЗМЕНЕНИЯ");
    Show(17, 19, "заданного Вами момента инерции JM маховика:");
    Show(19, 16, "- НЕОБХОДИМО увеличить заданное значение JM   - 1;");
    Show(20, 16, "- МОЖНО уменьшить заданное значение JM        - 2.");
    Show(linkage_.quizFootnote.row, linkage_.quizFootnote.col, linkage_.quizFootnote.text);
    // The prompt names 1 and 2, but 3 is accepted too, as the footnote says. It skips the verdict
    // and leads to Tuning.
    const std::int32_t answer = calclib::INREP(Cp("Нажмите либо 1, либо 2   "), "1:2:3", 22, 28);
    m_.calcMode = answer;
    CLRPAG();
    if (answer == kFinish) return Step::kTuning;

    // The computed values decide where to go, not the answer: when DELTR is too large, the student
    // returns to JM even after a wrong conclusion. With DELTR = 0.067 and DELTZ = 0.04, answer 1
    // is the right one.
    if (run_.DELTR > run_.DELTZ) {
      Verdict(answer == 1);
      ExplainFluctuation(true);
      Show(9, 12, "то Вам НЕОБХОДИМО ВЕРНУТЬСЯ к этапу ввода исходных данных,");
      Show(10, 8, "УВЕЛИЧИТЬ значение момента инерции JM маховика и повторить расчет.");
      return Step::kFlywheel;
    }
    Verdict(run_.DELTZ > run_.DELTR && answer == 2);
    ExplainFluctuation(false);
    Show(9, 14, "то НЕТ необходимости увеличения заданного значения JM.");
    Show(11, 5, "Однако, если Вы считаете, что полученное значение DELTR намного меньше");
    Show(12, 3, "заданного DELTZ (т.е. принятый момент инерции JM маховика слишком завышен),");
    Show(13, 10, "то можете повторить расчет, несколько уменьшив значение JM");
    Show(14, 4, "(при этом остальные задаваемые параметры сохранят свои прежние значения).");
    // The second question replaces the quiz answer in the mode. Y gives 1, which lets Flywheel go
    // straight to Law with the new JM; N gives 2 and leads to Tuning.
    m_.calcMode = calclib::INREP(Cp("повторить расчет - Y, завершить - N:  "), "Y:N", 15, 22);
    return m_.calcMode == 1 ? Step::kFlywheel : Step::kTuning;
  }

  // Step 14.
  Step Tuning() {
    // The initial speed is tuned for a chosen flywheel; with JM zero there is none, and the report
    // follows at once.
    if (!(run_.JM > 0.0f)) return Step::kReport;
    CLRPAG();
    Show(2, 24, "ПОДБОР НАЧАЛЬНОЙ УГЛОВОЙ СКОРОСТИ");
    Show(4, 11, "Зафиксировав принятое значение JM момента инерции маховика,");
    Show(5, 4, "теперь Вы можете подобрать такое значение Nнач начальной частоты вращения");
    Show(6, 7, "главного вала, при котором заданное Вами ее номинальное значение N1");
    Show(7, 8, "будет совпадать с полученным в ходе расчета средним значением NSR");
    Show(8, 21, "(первоначально было принято Nнач = N1).");
    Show(10, 21, "На предыдущем этапе расчета при заданных");
    Show(11, 2, "НОМИНАЛЬНОМ значении частоты вращения главного вала (об/мин)   N1 =");
    PRIR("", run_.N1, "", 11, 69);
    Show(12, 2, "и НАЧАЛЬНОМ значении частоты вращения главного вала (об/мин) Nнач =");
    PRIR("", run_.Nstart, "", 12, 69);
    Show(13, 34, "было получено");
    Show(14, 6, "СРЕДНЕЕ значение частоты вращения главного вала (об/мин)  NSR =");
    PRIR("", run_.NSR, "", 14, 69);
    Show(16, 7, "Если полученное значение NSR меньше (больше) заданного N1, то теперь");
    Show(17, 14, "следует несколько увеличить (уменьшить) значение Nнач");
    Show(18, 32, "и повторить расчет");
    Show(19, 4, "(при этом остальные задаваемые параметры сохранят свои прежние значения).");
    run_.tuning = calclib::INREP(Cp("повторить расчет - Y, завершить - N:  "), "Y:N", 21, 22);
    if (run_.tuning != 1) return Step::kReport;
    Show(23, 15, "ВВЕДИТЕ значение Nнач (об/мин):");
    // Law uses this value because tuning is now 1; otherwise it would reset Nstart to N1. The new
    // law then passes through Speeds and Quiz back to this step, where the new NSR can be
    // compared. With N1 = 300 and NSR = 290, a slightly higher Nstart is the next try.
    run_.Nstart = AskReal("Nнач = ", 23, 52);
    return Step::kLaw;
  }

  // Step 15.
  Step Report() {
    CLRPAG();
    files_.WriteReport(ReportLines(linkage_, m_, run_));
    handover::HandOverHeader header;
    for (int i = 0; i < linkage_.dimensionCount; ++i) header.dimensions[i] = m_.dims[i];
    header.t = m_.T;
    header.s = run_.S;
    header.g = run_.G;
    // The moments are packed without gaps: the central ones first, then JR, JM and J0. With two
    // central moments these three stand at indexes 2, 3 and 4, so their places depend on the
    // linkage.
    const int central = static_cast<int>(linkage_.centralMoments.size());
    for (int i = 0; i < central; ++i) header.moments[i] = run_.JS[i];
    header.moments[central] = run_.JR;
    header.moments[central + 1] = run_.JM;
    header.moments[central + 2] = run_.J0;
    handover::HandOverPosition positions[kMaxPositions];
    for (int i = 0; i < run_.S; ++i) {
      // FI goes out in degrees. After a stop, OM holds the negative Q at the failing position and
      // zeros beyond it, because the values are passed on as Law left them.
      positions[i] = {run_.FI[i], run_.PC[i], run_.OM[i], run_.EP[i]};
    }
    files_.WriteHandOver(linkage_.number, header, positions);
    return Step::kEnd;
  }

  // Step 16.
  Step End() {
    if (AskYes(linkage_.repeatQuestion, 19, 13)) {
      // Both must be reset before a full repeat. An old mode could make Resistance or Flywheel
      // skip steps although new data were typed, and an old tuning of 1 would keep the previous
      // Nstart in place of the new N1.
      m_.calcMode = kNormalRun;
      run_.tuning = 0;
      return Step::kTitle;
    }
    // The files are closed before the closing lines appear, so a failure to write ends the program
    // without announcing that the calculation is finished.
    files_.CloseAtEnd();
    ClosingLines(true);
    return Step::kDone;
  }

  const Linkage& linkage_;
  MechanismState& m_;
  // The type is written with its namespace because the member function Run hides the name inside
  // this class.
  dynamics::Run run_;
  OutputFiles files_;
};

}  // namespace

void RunMechanism(const Linkage& linkage) { Routine(linkage).Run(); }

int RunProgram(std::string_view rangeLine, std::span<const Linkage* const> linkages) {
  std::vector<int> numbers;
  // The numbers offered to the dialogue come from the same list that is searched afterwards, so
  // adding a linkage to the list is enough to make it selectable here.
  for (const Linkage* linkage : linkages) numbers.push_back(linkage->number);
  const int number = calcprog::AskProjectNumber({.title = {7, 21, "ДИНАМИЧЕСКИЙ АНАЛИЗ РЫЧАЖНЫХ МЕХАНИЗМОВ"},
                                                 .range = {9, 14, rangeLine},
                                                 .numbers = numbers});
  for (const Linkage* linkage : linkages) {
    if (linkage->number == number) RunMechanism(*linkage);
  }
  // File failures end the program with status 1 from inside the routine, so reaching this line
  // means an ordinary end.
  return 0;
}

}  // namespace dynamics
