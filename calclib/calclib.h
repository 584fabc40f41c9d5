// The calculation library shared by the course's calculation programs:
// console output and validated input, motion records, point modules,
// structural-group blocks and numeric routines.
//
// Calling convention: every argument is passed by reference in the order
// the routine names it; the routine reads the caller's variables and writes
// its outputs into them. Integers are 32-bit (the console routines use them
// as 16-bit values), reals single precision, matrices stored by columns
// (element (i, j) of an N x N matrix is element i + N*(j-1), counted from 1).
//
// Texts are CP866 bytes; a text's shown part ends before its first '$' or
// NUL and is at most 80 characters long. Read-only texts are taken as
// std::string_view (a reference to the caller's characters), text buffers
// that a routine fills as std::span<char>.
//
// Everything lives in namespace calclib. Routines that cannot go on end the
// program through the console (console.h, which also holds ScriptedConsole
// for tests): exit status 0 after EXIT or the end of input, 1 after a module
// or block that cannot be assembled. The number layouts of PRIJ, PRIR and
// RINPU are in number_fields.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace calclib {

// ---------------------------------------------------------------------------
// Motion records (element numbers of the records count from 1 in the
// formulas; the fields below are those elements in order).

// A point: coordinates and their first and second derivatives.
struct PointMotion {
  float X = 0, Y = 0, VX = 0, VY = 0, AX = 0, AY = 0;
};

// The angle of a link in radians, its first derivative and its second.
struct AngleMotion {
  float angle = 0, omega = 0, epsilon = 0;
};

// A variable length, a slider's displacement or a coordinate, with its first
// and second derivative.
struct LengthMotion {
  float value = 0, rate = 0, accel = 0;
};

// From point P1 to point P2 (made by PPB): distance, direction in (0, 2*pi],
// and the differences of the points' velocities and accelerations.
struct LinkVector {
  float distance = 0, angle = 0, VX = 0, VY = 0, AX = 0, AY = 0;
};

// Control record of ROOTS: interval [start, end], scan step, tolerance in the
// argument, tolerance in the function's magnitude.
struct RootScan {
  float start = 0, end = 0, step = 0, argTolerance = 0, valueTolerance = 0;
};

static_assert(sizeof(PointMotion) == 6 * sizeof(float));
static_assert(sizeof(AngleMotion) == 3 * sizeof(float));
static_assert(sizeof(LengthMotion) == 3 * sizeof(float));
static_assert(sizeof(LinkVector) == 6 * sizeof(float));
static_assert(sizeof(RootScan) == 5 * sizeof(float));

// A model function: X (input angle, radians) in, Y (the value whose zeros
// are sought, e.g. an output velocity) out.
using ModelFunction = void (*)(float& X, float& Y);

// The single-precision pi of the library (bits 40490FDA); 2*pi is 2 * PI.
inline constexpr float PI = 3.1415926f;

// Most roots ROOTS stores (the callers' root tables hold 10).
inline constexpr std::int32_t kMaxRoots = 10;

// ---------------------------------------------------------------------------
// Console output and validated input (units pli, kursor, prom, wline, setcol,
// clrpag, clrstr, erase, lensym, prij, prir, bel, wait, error, exit, rline,
// rinpu, jinpu, inrep).

// Positions the cursor when ROW != 0 (clamped to 1..24, 1..80) and writes
// the shown parts of T1, T2 and T3 as one output record.
void PLI(std::string_view T1, const std::int32_t& ROW, const std::int32_t& COL, std::string_view T2,
         std::string_view T3);
// When ROW != 0, writes only PLI's positioning sequence.
void KURSOR(const std::int32_t& ROW, const std::int32_t& COL);
// Writes the first N characters of TEXT unfiltered at the cursor.
void PROM(const std::int32_t& N, std::string_view TEXT);
// Writes N copies of CH at ROW, COL; nothing when N = 0.
void WLINE(const char& CH, const std::int32_t& N, const std::int32_t& ROW, const std::int32_t& COL);
// Selects colour K: 0 white on black, 1 bright white on blue (working),
// 2 bright white on green (typed input), 3 bright white on red (errors).
void SETCOL(const std::int32_t& K);
// Clears the whole screen in blue, cursor at row 1, column 1.
void CLRPAG();
// Clears LEN characters of ROW from COL (0 < LEN < 80), or the rest of the
// line; the cursor ends at ROW, COL. Nothing when ROW = 0.
void CLRSTR(const std::int32_t& ROW, const std::int32_t& COL, const std::int32_t& LEN);
// Clears ROW from COL and every row below it; the cursor ends at ROW, COL.
void ERASE(const std::int32_t& ROW, const std::int32_t& COL);
// Number of characters of TEXT before the first CH among the first 80
// (CH = NUL: before the first NUL or '$'); 80 when there is none.
std::int32_t LENSYM(std::string_view TEXT, const char& CH);
// PLI(T1, ROW, COL, IVAL as a 7-character integer field, T3).
void PRIJ(std::string_view T1, const std::int32_t& IVAL, std::string_view T3, const std::int32_t& ROW,
          const std::int32_t& COL);
// PLI(T1, ROW, COL, RVAL in the 15-character general number field, T3).
void PRIR(std::string_view T1, const float& RVAL, std::string_view T3, const std::int32_t& ROW,
          const std::int32_t& COL);
// The bell, then WAIT(N, K) when N != 0.
void BEL(const std::int32_t& N, const std::int32_t& K);
// A pause of (passes) x about 3 ms; passes = N*10+1, N+1 (K=1), N*100+1 (K=2),
// N*6000+1 (K=3). CALC_PAUSE=0 turns pauses off.
void WAIT(const std::int32_t& N, const std::int32_t& K);
// Error line on row 24 (N = 0: input error), bell, row 24 cleared.
void ERROR(const std::int32_t& N);
// Pause, screen cleared in black, program ends with status 0.
[[noreturn]] void EXIT();
// Shows PROMPT at ROW, COL and reads one line into DEST; LEN receives its
// length, TERM is stored after it; MAX limits the length to MAX - 1 (0 or 80:
// no limit). End of input ends the program; a line beginning with '$' shows
// the authors' screen and returns leaving DEST and LEN unchanged.
void RLINE(std::string_view PROMPT, std::span<char> DEST, std::int32_t& LEN, const char& TERM,
           const std::int32_t& ROW, const std::int32_t& COL, const std::int32_t& MAX);
// A real typed after PROMPT; one below MIN or above MAX is refused and asked
// again, unless MIN = MAX.
float RINPU(std::string_view PROMPT, const std::int32_t& ROW, const std::int32_t& COL, const float& MIN,
            const float& MAX);
// An integer typed after PROMPT (rounded, halves away from zero), within
// MIN..MAX (-32767..32766 when MIN = MAX).
std::int32_t JINPU(std::string_view PROMPT, const std::int32_t& ROW, const std::int32_t& COL,
                   const std::int32_t& MIN, const std::int32_t& MAX);
// The number (from 1) of the item of LIST ("Y:N", "A,B:D") the reply chooses.
std::int32_t INREP(std::string_view PROMPT, std::string_view LIST, const std::int32_t& ROW,
                   const std::int32_t& COL);

// ---------------------------------------------------------------------------
// Numeric routines (unit trial).

// Tangent with its cosine kept away from zero.
float TANGR(const float& X);
// Arcsine, near +-1 kept away from a domain error.
float ASINR(const float& X);
// Arccosine (1.5708 - arctan(X/sqrt(1-X^2))), guarded as ASINR.
float ACOSR(const float& X);
// X solves the 2x2 system A*X = B (A by columns), Cramer's rule.
void SOLV2(const float (&A)[4], const float (&B)[2], float (&X)[2]);
// Gaussian elimination with partial pivoting on the N x N column-stored A
// (destroyed); B becomes the solution; KS = 0, or 1 for a singular matrix.
void GAUSS(std::span<float> A, std::span<float> B, const std::int32_t& N, std::int32_t& KS);
// Roots of F on [PAR.start, PAR.end] in R(1)..R(N-1), N = roots + 1; at most
// kMaxRoots (and R.size()) roots are stored. M is not read.
void ROOTS(ModelFunction F, const std::int32_t& M, const RootScan& PAR, std::span<float> R, std::int32_t& N);

// ---------------------------------------------------------------------------
// Point modules (unit knmd). Failing modules show two lines and end the
// program with status 1.

// Input crank of length R turning by F about the origin in sense T (+-1).
void RFTB(const float& T, const float& R, const AngleMotion& F, PointMotion& P);
// LinkVector from P1 to P2.
void PPB(const PointMotion& P1, const PointMotion& P2, LinkVector& V);
// Point Q at distance R along the link of angle F from its point P.
void PRFB(const float& R, const PointMotion& P, const AngleMotion& F, PointMotion& Q);
// Point Q at S along a fixed guide through P at ANG degrees (ANG converted to
// radians in place); Q's derivatives are K*S', K*S'' along the guide.
void PHGB(const float& K, const PointMotion& P, const LengthMotion& S, float& ANG, PointMotion& Q);
// Point Q at H along the turning line of angle F through P.
void PHFB(const PointMotion& P, const LengthMotion& H, const AngleMotion& F, PointMotion& Q);
// Polar (H, F) to Cartesian X, Y (each value, first, second derivative).
void RFXY(const LengthMotion& H, const AngleMotion& F, LengthMotion& X, LengthMotion& Y);
// Cartesian X, Y to polar H, F (F in (-pi, pi]).
void XYRF(const LengthMotion& X, const LengthMotion& Y, LengthMotion& H, AngleMotion& F);
// Slotted link through P1 and the sliding point P2: distance S, angle F.
void DPK(const PointMotion& P1, const PointMotion& P2, LengthMotion& S, AngleMotion& F);
// Link H hinged at P whose end Q slides on the line y = YG; SGN picks the side.
void PRYB(const PointMotion& P, const LengthMotion& H, const float& YG, const float& SGN, AngleMotion& F,
          PointMotion& Q);
// Link H hinged at P whose end Q slides on the line x = XG; SGN picks the side.
void PRXB(const PointMotion& P, const LengthMotion& H, const float& XG, const float& SGN, AngleMotion& F,
          PointMotion& Q);
// The line through P at angle F meets x = XG at Q, at distance H from P.
void PFXB(const PointMotion& P, const AngleMotion& F, const float& XG, LengthMotion& H, PointMotion& Q);
// The line through P at angle F meets y = YG at Q, at distance H from P.
void PFYB(const PointMotion& P, const AngleMotion& F, const float& YG, LengthMotion& H, PointMotion& Q);

// ---------------------------------------------------------------------------
// Structural-group blocks (unit knmd). V is the LinkVector between the
// group's outer points P1 and P2; SGN (+-1) picks one of the two assemblies.
// A group that cannot be assembled shows two lines (rows 20 and 22) and ends
// the program with status 1.

// R1*e(FA) + R2*e(FB) = V: two links of constant length.
void BCD(const LinkVector& V, const float& R1, const float& R2, const float& SGN, AngleMotion& FA,
         AngleMotion& FB);
// R*e(FA) + H*e(FB) = V: a constant side R and a variable side H.
void BCHD(const LinkVector& V, const LengthMotion& H, const float& R, const float& SGN, AngleMotion& FA,
          AngleMotion& FB);
// HA*e(FA) + HB*e(FB) = V: two variable sides.
void BHCHD(const LinkVector& V, const LengthMotion& HA, const LengthMotion& HB, const float& SGN,
           AngleMotion& FA, AngleMotion& FB);
// S*e(G) + R*e(F) = V: slider on the guide G through P1, link R to P2.
void BCFD(const LinkVector& V, const float& R, const AngleMotion& G, const float& SGN, LengthMotion& S,
          AngleMotion& F);
// S*e(G) + H*e(F) = V: as BCFD with a link of variable length H.
void BHCFD(const LinkVector& V, const AngleMotion& G, const LengthMotion& H, const float& SGN,
           LengthMotion& S, AngleMotion& F);
// SGN*S*e(G) - E*e(G+90deg) + R*e(F) = V: as BCFD with the guide offset by E.
void BCDFD(const LinkVector& V, const float& R, const float& E, const AngleMotion& G, const float& SGN,
           LengthMotion& S, AngleMotion& F);
// HA*e(FA) + HB*e(FB) = V: two lines of known direction.
void VFFB(const LinkVector& V, const AngleMotion& FA, const AngleMotion& FB, LengthMotion& HA,
          LengthMotion& HB);
// As VFFB with each line offset sideways by EA, EB.
void VFFEB(const LinkVector& V, const float& EA, const float& EB, const AngleMotion& FA,
           const AngleMotion& FB, LengthMotion& HA, LengthMotion& HB);
// H*e(F) + E*e(F-90deg) = V after E = E*SGN (written back): a line through P1
// passing P2 at side distance E.
void VEB(const LinkVector& V, float& E, const float& SGN, LengthMotion& H, AngleMotion& F);
// Two displacements SA, SB relative to the turning guide G and a direction at
// the constant angle ANG (radians) to it, with offsets RA, RB.
void VRAB(const LinkVector& V, const float& RA, const float& RB, const float& ANG, const AngleMotion& G,
          LengthMotion& SA, LengthMotion& SB);
// Asks for a point E and an angle BET (degrees) and places the N points B
// along the line through E at the displacements A.
void EBET(const std::int32_t& N, std::span<const LengthMotion> A, std::span<PointMotion> B);

}  // namespace calclib
