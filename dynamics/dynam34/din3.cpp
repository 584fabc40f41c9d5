// Linkage No. 3: crank 1 (AB) about A at the origin drives slider 2 at B in
// the slotted rocker 3 about C; rod 4 (DE) joins the rocker's point D to
// slider 5 on the vertical line x = XE, where the resistance acts.
#include <cmath>

#include "calclib.h"
#include "din.h"
#include "screen.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 13).
enum Dimension { kXC, kYC, kXE, kAB, kCD, kCS3, kDE, kDS4, kDimensionCount };

// What DINM3 writes after the dimensions (elements 14 to 43).
struct Din3Records {
  PointMotion B, E, S3, S4;
  AngleMotion link3, link4;
};

Din3Records& Records() {
  static Din3Records records;
  return records;
}

struct LinkRow {
  float angle = 0;  // degrees
  float W = 0;
  float E = 0;
};

class Din3 : public Linkage {
 public:
  int Number() const override { return 3; }
  std::string_view ReportExample() const override { return "(например, b:\\din3_4.dat):"; }
  std::string_view HandOverExample() const override { return "(например, b:\\din3_4.fpd):"; }
  int DimensionCount() const override { return kDimensionCount; }

  void AskDimensions(MechanismState& m) override {
    auto& d = m.dims;
    do {
      calclib::CLRPAG();
      Show(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
      Show(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
      Show(5, 2,
           "в декартовой системе, начало которой совпадает с осью A вращения кривошипа 1,");
      Show(6, 14, "а длины звеньев задаются в абсолютном значении величин.");
      Show(8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.");
      Show(10, 4, "Абсцисса неподвижного шарнира C:");
      Show(12, 16, "внимание: значение XC должно быть отрицательным");
      while (true) {
        calclib::CLRSTR(10, 55, 0);
        d[kXC] = AskReal("XC = ", 10, 55);
        if (!(d[kXC] > 0.0f)) break;
        Show(14, 9, "несмотря на предупреждение, Вы ввели положительное значение XC !");
        AskToCorrect(15);
      }
      calclib::ERASE(11, 1);
      Show(11, 4, "Ордината неподвижного шарнира C:");
      d[kYC] = AskReal("YC = ", 11, 55);
      Show(12, 4, "Абсцисса вертикальной оси перемещения ползуна 5:");
      d[kXE] = AskReal("XE = ", 12, 55);
      Show(13, 4, "Длина кривошипа 1:");
      d[kAB] = AskReal("AB = ", 13, 55);
      Show(14, 4, "Длина коромысла 3:");
      d[kCD] = AskReal("CD = ", 14, 55);
      Show(15, 4, "Расстояние между шарниром C и центром");
      Show(16, 22, "тяжести коромысла 3:");
      d[kCS3] = AskReal("CS3 = ", 16, 54);
      Show(17, 4, "Длина шатуна 4:");
      d[kDE] = AskReal("DE = ", 17, 55);
      Show(18, 4, "Расстояние между шарниром D и центром");
      Show(19, 25, "тяжести шатуна 4:");
      d[kDS4] = AskReal("DS4 = ", 19, 54);
      Show(21, 24, "Ввод размеров механизма закончен.");
    } while (AskYes("Будете их корректировать? (Y/N) ", 23, 24));
  }

  WeightInput Weight(int k, const MechanismState& m) const override {
    const auto& d = m.dims;
    switch (k) {
      case 1:
        return {"вес кривошипа 1:", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kAB])};
      case 2:
        return {"вес шатуна 2:", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kAB])};
      case 3:
        return {"вес коромысла 3:", "значение веса коромысла 3 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kCD])};
      case 4:
        return {"вес шатуна 4:", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kDE])};
      default:
        return {"вес ползуна 5:", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !",
                Between(1.98f, 2.02f, 30.0f * d[kAB])};
    }
  }

  int CentralMomentCount() const override { return 3; }

  InertiaInput CentralMoment(int i, const MechanismState& m, const Run& run) const override {
    const auto& d = m.dims;
    switch (i) {
      case 0:
        return {"Центральный момент инерции кривошипа 1  (кг.м^2)  :", "JS1 = ",
                "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !",
                Between(0.85f, 1.15f, d[kAB] * d[kAB] * run.G[0] / (kGravity * 9.0f))};
      case 1:
        return {"Центральный момент инерции коромысла 3  (кг.м^2)  :", "JS3 = ",
                "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !",
                Between(0.85f, 1.15f, d[kCD] * d[kCD] * run.G[2] / (kGravity * 9.0f))};
      default:
        return {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
                "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !",
                Between(0.85f, 1.15f, d[kDE] * d[kDE] * run.G[3] / (kGravity * 9.0f))};
    }
  }

  float J0(const MechanismState&, const Run& run) const override {
    return run.JR + run.JS[0] + run.JM;
  }

  calclib::ModelFunction Model() const override { return DINM3; }

  void StorePosition(int index) override {
    const Din3Records& r = Records();
    B_[index] = r.B;
    E_[index] = r.E;
    S3_[index] = r.S3;
    S4_[index] = r.S4;
    link3_[index] = {r.link3.angle * 180.0f / kPi, r.link3.omega, r.link3.epsilon};
    link4_[index] = {r.link4.angle * 180.0f / kPi, r.link4.omega, r.link4.epsilon};
  }

  Reduction Reduce(int i, const MechanismState&, const Run& run) const override {
    const float m2 = run.G[1] / kGravity;
    const float m3 = run.G[2] / kGravity;
    const float m4 = run.G[3] / kGravity;
    const float m5 = run.G[4] / kGravity;
    const float JS3 = run.JS[1];
    const float JS4 = run.JS[2];
    const PointMotion& B = B_[i];
    const PointMotion& E = E_[i];
    const PointMotion& S3 = S3_[i];
    const PointMotion& S4 = S4_[i];
    const LinkRow& l3 = link3_[i];
    const LinkRow& l4 = link4_[i];
    Reduction r;
    r.MPC = (run.PC[i] - run.G[4]) * E.VY - run.G[1] * B.VY - run.G[2] * S3.VY -
            run.G[3] * S4.VY;
    r.DJP = m2 * (B.VX * B.VX + B.VY * B.VY) + m3 * (S3.VX * S3.VX + S3.VY * S3.VY) +
            JS3 * l3.W * l3.W + m4 * (S4.VX * S4.VX + S4.VY * S4.VY) + JS4 * l4.W * l4.W +
            m5 * E.VY * E.VY;
    r.DDJP = 2.0f * (m2 * (B.VX * B.AX + B.VY * B.AY) + m3 * (S3.VX * S3.AX + S3.VY * S3.AY) +
                     JS3 * l3.W * l3.E + m4 * (S4.VX * S4.AX + S4.VY * S4.AY) +
                     JS4 * l4.W * l4.E + m5 * E.VY * E.AY);
    return r;
  }

  std::vector<std::string> DimensionLines(const MechanismState& m) const override {
    std::string values = Blanks(5);
    for (int i = 0; i < kDimensionCount; ++i) values += Fixed(m.dims[i], 6, 3) + " ";
    return {Blanks(8) + Cp("XC     YC     XE     AB     CD     CS3    DE     DS4"), values};
  }

  std::vector<std::string> InertiaLines(const Run& run) const override {
    return {Blanks(3) + Cp("JS1       JS3       JS4      JR        JM        J0       DELTZ"),
            Blanks(1) + Cp("кг.м^2    кг.м^2    кг.м^2   кг.м^2    кг.м^2    кг.м^2       -"),
            Fixed(run.JS[0], 7, 4) + Blanks(3) + Fixed(run.JS[1], 7, 4) + Blanks(3) +
                Fixed(run.JS[2], 7, 4) + Blanks(1) + Fixed(run.JR, 8, 3) + Blanks(2) +
                Fixed(run.JM, 8, 3) + Blanks(2) + Fixed(run.J0, 8, 3) + Blanks(2) +
                Fixed(run.DELTZ, 8, 3) + Blanks(2)};
  }

 private:
  PointMotion B_[kMaxPositions], E_[kMaxPositions], S3_[kMaxPositions], S4_[kMaxPositions];
  LinkRow link3_[kMaxPositions], link4_[kMaxPositions];
};

}  // namespace

void DINM3(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din3Records& r = Records();
  const auto& d = m.dims;
  m.input.angle = X;
  const PointMotion C{d[kXC], d[kYC], 0, 0, 0, 0};
  calclib::RFTB(m.T, d[kAB], m.input, r.B);
  LengthMotion CB;
  calclib::DPK(C, r.B, CB, r.link3);
  PointMotion D;
  calclib::PRFB(d[kCD], C, r.link3, D);
  const LengthMotion rod{d[kDE], 0, 0};
  const float below = -1.0f;
  calclib::PRXB(D, rod, d[kXE], below, r.link4, r.E);
  calclib::PRFB(d[kCS3], C, r.link3, r.S3);
  calclib::PRFB(d[kDS4], D, r.link4, r.S4);
  Y = r.E.VY;
}

Linkage& Din3Linkage() {
  static Din3 linkage;
  return linkage;
}

void DIN3() { RunMechanism(Din3Linkage()); }

}  // namespace dynamics
