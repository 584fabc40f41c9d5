// Independent double-precision solutions of linkages No. 1 to 4, written from
// their geometry (circle intersections and projections), with velocities and
// accelerations taken by finite differences. They share no code with the
// calculation library.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace oracle {

// The state of the input link: the angle parameter u of the program (radians),
// and OM, EP. Every derivative below is OM·dq/du and OM²·q'' + EP·q'.
struct Input {
  double u = 0;
  double om = 1;
  double ep = 0;
};

// One solved position of a linkage: scalar quantities by name. Points give
// "X<name>" and "Y<name>", links "F<n>" (radians).
using Snapshot = std::map<std::string, double>;

struct Linkage {
  int number = 0;
  std::vector<double> dims;  // in the order they are typed
  std::function<Snapshot(double u)> solve;
  // The output coordinate whose derivative is the model's result and whose
  // change from position 1 is the output table's displacement.
  std::string output;
  // True when the output is a link angle (a rocker's extreme positions).
  bool outputIsAngle = false;
};

// A quantity at an input state: value, first and second time derivative.
struct Motion {
  double value = 0, first = 0, second = 0;
};

// Numerical derivatives of one named quantity (angles unwrapped).
Motion Derive(const Linkage& linkage, const std::string& name, const Input& in);

// The six values X, Y, VX, VY, AX, AY of a point that moves with the links.
std::vector<double> Point(const Linkage& linkage, const std::string& name, const Input& in);

// A point carried by a turning link at a distance frozen at this position
// (the point of a coulisse under the sliding pin): only the link's rotation
// moves it.
std::vector<double> CarriedPoint(const Linkage& linkage, const std::string& pivotX, const std::string& pivotY,
                                 const std::string& link, const std::string& pointName, const Input& in);

// Angle (degrees, 0..360), ω and ε of a link.
std::vector<double> Link(const Linkage& linkage, const std::string& name, const Input& in);

// The zeros of the output's derivative over one turn of u, found on a fine
// grid and refined by bisection; increasing.
std::vector<double> OutputVelocityZeros(const Linkage& linkage);

// The four linkages with the dimensions typed in the tests.
Linkage Linkage1(int t);
Linkage Linkage2(int t);
Linkage Linkage3(int t);
Linkage Linkage4(int t);

}  // namespace oracle
