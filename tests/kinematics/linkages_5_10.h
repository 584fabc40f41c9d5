// Independent double-precision solutions of linkages No. 5 to 10, written
// from their geometry (circle and line intersections); the derivatives come
// from the finite differences of linkage_oracle.h. They share no code with
// the calculation library.
#pragma once

#include <string>
#include <vector>

#include "linkage_oracle.h"

namespace oracle {

// The six values X, Y, VX, VY, AX, AY of the point of a link that stands
// at `pointName` now: it keeps its distance from the moving point `base`
// and turns with the link (the point of a rod at the swivel block it
// slides through, the point of a rod where it crosses a slide line).
std::vector<double> PointOnLink(const Linkage& linkage, const std::string& base, const std::string& link,
                                const std::string& pointName, const Input& in);

// The dimensions, in the order they are typed, of the linkages the tests
// run; `variant` 1 gives No. 6 dimensions whose output reverses four times
// a turn.
std::vector<double> TypedDimensions(int number, int variant = 0);

// The linkage with the typed dimensions `dims` and direction t.
Linkage Linkage5to10(int number, const std::vector<double>& dims, int t);

}  // namespace oracle
