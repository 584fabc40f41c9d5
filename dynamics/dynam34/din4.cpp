// Linkage No. 4: the slotted link 1 about A at the origin is the input link;
// slider 2 at B slides in it; crank 3 (CB) turns about C; rod 4 (BD) joins B
// to slider 5 on the horizontal line y = YD, where the resistance acts.
#include <cmath>

#include "calclib.h"
#include "din.h"
#include "screen.h"

namespace dynamics {
namespace {

using calclib::AngleMotion;
using calclib::LengthMotion;
using calclib::LinkVector;
using calclib::PointMotion;

// The dimensions in hand-over order (elements 6 to 13).
enum Dimension { kXC, kYC, kYD, kAS1, kCB, kCS3, kBD, kBS4, kDimensionCount };

// What DINM4 writes after the dimensions (elements 14 to 49).
struct Din4Records {
  PointMotion B, D, S1, S3, S4;
  AngleMotion crank3, rod4;
};

Din4Records& Records() {
  static Din4Records records;
  return records;
}

struct LinkRow {
  float angle = 0;  // degrees
  float W = 0;
  float E = 0;
};

class Din4 : public Linkage {
 public:
  int Number() const override { return 4; }
  std::string_view ReportExample() const override { return "(например, b:\\din4_3.dat):"; }
  std::string_view HandOverExample() const override { return "(например, b:\\din4_3.fpd):"; }
  int DimensionCount() const override { return kDimensionCount; }

  void AskDimensions(MechanismState& m) override {
    auto& d = m.dims;
    do {
      calclib::CLRPAG();
      Show(2, 13, "BBEДИTE PAЗMEPЫ MEXAHИЗMA B METPAX, УГЛЫ B ГPAДУCAX");
      Show(4, 9, "Внимание: координаты точек механизма задаются с учетом их знака");
      Show(5, 3, "в декартовой системе, начало которой совпадает с осью A вращения кулисы 1,");
      Show(6, 14, "а длины звеньев задаются в абсолютном значении величин.");
      Show(8, 4, "Координаты неподвижного шарнира A:                 XA = 0.;  YA = 0.");
      Show(9, 4, "Абсцисса неподвижного шарнира C:");
      d[kXC] = AskReal("XC = ", 9, 55);
      Show(10, 4, "Ордината неподвижного шарнира C:");
      d[kYC] = AskReal("YC = ", 10, 55);
      Show(11, 4, "Ордината горизонтальной оси перемещения");
      Show(12, 34, "ползуна 5:");
      d[kYD] = AskReal("YD = ", 12, 55);
      Show(13, 4, "Расстояние между шарниром A и центром");
      Show(14, 25, "тяжести кулисы 1:");
      d[kAS1] = AskReal("AS1 = ", 14, 54);
      Show(15, 4, "Длина кривошипа 3:");
      d[kCB] = AskReal("CB = ", 15, 55);
      Show(16, 4, "Расстояние между шарниром C и центром");
      Show(17, 22, "тяжести кривошипа 3:");
      d[kCS3] = AskReal("CS3 = ", 17, 54);
      Show(18, 4, "Длина шатуна 4:");
      d[kBD] = AskReal("BD = ", 18, 55);
      Show(19, 4, "Расстояние между шарниром B и центром");
      Show(20, 28, "масс шатуна 4:");
      d[kBS4] = AskReal("BS4 = ", 20, 54);
      Show(22, 24, "Ввод размеров механизма закончен.");
    } while (AskYes("Будете их корректировать? (Y/N) ", 23, 24));
  }

  WeightInput Weight(int k, const MechanismState& m) const override {
    const auto& d = m.dims;
    switch (k) {
      case 1:
        return {"вес кулисы 1:", "значение веса кривошипа 1 рассчитано Вами НЕВЕРНО !",
                Above(30.0f * (d[kCB] + d[kXC]))};
      case 2:
        return {"вес шатуна 2:", "значение веса шатуна 2 рассчитано Вами НЕВЕРНО !",
                Between(0.495f, 0.505f, 30.0f * d[kCB])};
      case 3:
        return {"вес кривошипа 3:", "значение веса кривошипа 3 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kCB])};
      case 4:
        return {"вес шатуна 4:", "значение веса шатуна 4 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kBD])};
      default:
        return {"вес ползуна 5:", "значение веса ползуна 5 рассчитано Вами НЕВЕРНО !",
                Between(0.99f, 1.01f, 30.0f * d[kBD])};
    }
  }

  int CentralMomentCount() const override { return 3; }

  InertiaInput CentralMoment(int i, const MechanismState& m, const Run& run) const override {
    const auto& d = m.dims;
    switch (i) {
      case 0: {
        const float reach = d[kXC] + d[kCB];
        return {"Центральный момент инерции кулисы 1  (кг.м^2)  :", "JS1 = ",
                "значение момента инерции JS1 рассчитано Вами НЕВЕРНО !",
                Above(reach * reach * run.G[0] / (kGravity * 10.0f))};
      }
      case 1:
        return {"Центральный момент инерции кривошипа 3  (кг.м^2)  :", "JS3 = ",
                "значение момента инерции JS3 рассчитано Вами НЕВЕРНО !",
                Between(0.9f, 1.1f, d[kCB] * d[kCB] * run.G[2] / (kGravity * 10.0f))};
      default:
        return {"Центральный момент инерции шатуна 4  (кг.м^2)     :", "JS4 = ",
                "значение момента инерции JS4 рассчитано Вами НЕВЕРНО !",
                Between(0.9f, 1.1f, d[kBD] * d[kBD] * run.G[3] / (kGravity * 10.0f))};
    }
  }

  // Link 1 turns about its pivot A: its moment of inertia about A.
  float J0(const MechanismState& m, const Run& run) const override {
    const float AS1 = m.dims[kAS1];
    const float J1A = run.JS[0] + (run.G[0] / kGravity) * AS1 * AS1;
    return run.JR + J1A + run.JM;
  }

  calclib::ModelFunction Model() const override { return DINM4; }

  KinematicsVariant Variant() const override {
    KinematicsVariant variant;
    variant.directionInOmega = true;
    return variant;
  }

  void StorePosition(int index) override {
    const Din4Records& r = Records();
    B_[index] = r.B;
    D_[index] = r.D;
    S1_[index] = r.S1;
    S3_[index] = r.S3;
    S4_[index] = r.S4;
    crank3_[index] = {r.crank3.angle * 180.0f / kPi, r.crank3.omega, r.crank3.epsilon};
    rod4_[index] = {r.rod4.angle * 180.0f / kPi, r.rod4.omega, r.rod4.epsilon};
  }

  Reduction Reduce(int i, const MechanismState& m, const Run& run) const override {
    const float m2 = run.G[1] / kGravity;
    const float m3 = run.G[2] / kGravity;
    const float m4 = run.G[3] / kGravity;
    const float m5 = run.G[4] / kGravity;
    const float CS3 = m.dims[kCS3];
    const float J3C = run.JS[1] + m3 * CS3 * CS3;  // crank 3 about C
    const float JS4 = run.JS[2];
    const PointMotion& B = B_[i];
    const PointMotion& D = D_[i];
    const PointMotion& S1 = S1_[i];
    const PointMotion& S3 = S3_[i];
    const PointMotion& S4 = S4_[i];
    const LinkRow& l3 = crank3_[i];
    const LinkRow& l4 = rod4_[i];
    Reduction r;
    r.MPC = -run.PC[i] * D.VX - run.G[0] * S1.VY - run.G[1] * B.VY - run.G[2] * S3.VY -
            run.G[3] * S4.VY;
    r.DJP = m2 * (B.VX * B.VX + B.VY * B.VY) + J3C * l3.W * l3.W +
            m4 * (S4.VX * S4.VX + S4.VY * S4.VY) + JS4 * l4.W * l4.W + m5 * D.VX * D.VX;
    r.DDJP = 2.0f * (m2 * (B.VX * B.AX + B.VY * B.AY) + J3C * l3.W * l3.E +
                     m4 * (S4.VX * S4.AX + S4.VY * S4.AY) + JS4 * l4.W * l4.E +
                     m5 * D.VX * D.AX);
    return r;
  }

  std::vector<std::string> DimensionLines(const MechanismState& m) const override {
    std::string values = Blanks(5);
    for (int i = 0; i < kDimensionCount; ++i) values += Fixed(m.dims[i], 6, 3) + " ";
    return {Blanks(8) + Cp("XC     YC     YD     AS1    CB     CS3    BD     BS4"), values};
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
  PointMotion B_[kMaxPositions], D_[kMaxPositions], S1_[kMaxPositions], S3_[kMaxPositions],
      S4_[kMaxPositions];
  LinkRow crank3_[kMaxPositions], rod4_[kMaxPositions];
};

}  // namespace

void DINM4(float& X, float& Y) {
  MechanismState& m = Mechanism();
  Din4Records& r = Records();
  const auto& d = m.dims;
  m.input.angle = X;
  const PointMotion A{};
  const PointMotion C{d[kXC], d[kYC], 0, 0, 0, 0};
  LinkVector V;
  calclib::PPB(A, C, V);
  const float assembly = 1.0f;
  LengthMotion AB;
  AngleMotion toC;
  calclib::BCFD(V, d[kCB], m.input, assembly, AB, toC);
  r.crank3 = {toC.angle + kPi, toC.omega, toC.epsilon};
  if (!(r.crank3.angle < 2.0f * kPi)) r.crank3.angle -= 2.0f * kPi;
  calclib::PRFB(d[kCB], C, r.crank3, r.B);
  const LengthMotion rod{d[kBD], 0, 0};
  calclib::PRYB(r.B, rod, d[kYD], assembly, r.rod4, r.D);
  calclib::PRFB(d[kAS1], A, m.input, r.S1);
  calclib::PRFB(d[kCS3], C, r.crank3, r.S3);
  calclib::PRFB(d[kBS4], r.B, r.rod4, r.S4);
  Y = r.D.VX;
}

Linkage& Din4Linkage() {
  static Din4 linkage;
  return linkage;
}

void DIN4() { RunMechanism(Din4Linkage()); }

}  // namespace dynamics
