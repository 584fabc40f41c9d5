// Data of linkages No. 5 and No. 6 for the tests: dimensions that close in
// every position, weights and moments of inertia inside their bands, and
// J0 as the dynamics computes it.
#pragma once

#include "force_frame.h"

namespace forces56_test {

// No. 5: D at (0.3, 0.05), so the rod is horizontal at FI = 30 and 150
// (counter-clockwise).
inline forces::ForceData CaseNo5(float T) {
  forces::ForceData d;
  d.T = T;
  d.S = 1;
  d.dims = {0.3f, 0.05f, -0.2f, 0.1f, 0.04f, 0.2f, 0.1f, -0.22f};  // XD YD XE AB AS1 BC BS2 XS5
  d.G = {3, 27, 3, 3, 10};
  d.inertia = {0.00034f, 0.15f, 0.05f, 0.1f, 0};  // JS1 JS2 JR JM J0
  const float AS1 = d.dims[4];
  d.J0() = d.inertia[2] + (d.inertia[0] + (d.G[0] / 9.81f) * AS1 * AS1) + d.inertia[3];
  return d;
}

// No. 6 with the block's pivot outside the crank circle: the rod 2 rocks.
inline forces::ForceData CaseNo6(float T) {
  forces::ForceData d;
  d.T = T;
  d.S = 1;
  d.dims = {0.1f, 0, 0.5f, 0.25f, 0.25f, 0.4f, 0.2f, 0.6f};  // AB AS1 BD BS2 XC DF DS4 XF
  d.G = {3, 15, 3, 12, 6};
  d.inertia = {0.000306f, 0.0382f, 0.0196f, 0.05f, 0.1f, 0};  // JS1 JS2 JS4 JR JM J0
  d.J0() = d.inertia[3] + d.inertia[0] + d.inertia[4];
  return d;
}

// No. 6 with the pivot inside the crank circle: the rod 2 turns round and
// stands vertical at FI = 60 and 300 (counter-clockwise).
inline forces::ForceData CaseNo6Turning(float T) {
  forces::ForceData d = CaseNo6(T);
  d.dims = {0.1f, 0, 0.3f, 0.15f, 0.05f, 0.5f, 0.25f, 0.05f};
  d.G = {3, 9, 3, 15, 6};
  d.inertia = {0.000306f, 0.00826f, 0.0382f, 0.05f, 0.1f, 0};
  d.J0() = d.inertia[3] + d.inertia[0] + d.inertia[4];
  return d;
}

inline void SetPosition(forces::ForceData& d, int i, float fi, float om, float ep, float pc) {
  d.law.FI[i - 1] = fi;
  d.law.OM[i - 1] = om;
  d.law.EP[i - 1] = ep;
  d.law.PC[i - 1] = pc;
}

}  // namespace forces56_test
