// A mass: a fixed attractor of one colour and group. Powered while its
// colour's key is held, it pulls the ball with 6 / distance; the ball
// consumes it on touch. Depends on the drawing helpers and the font.
#pragma once

#include "platform/platform.h"
#include "world/world_state.h"

namespace zk {

class TM {
 public:
  int px, py;  // centre, pixels
  int i;       // group 0-255, shown as i + 1
  int t;       // colour: kRed or kBlue (others never become available)
  int s = 0;   // state, below

  static constexpr int kRed = 0;
  static constexpr int kBlue = 1;

  static constexpr int kUnavailable = 0;  // its group's turn has not come
  static constexpr int kAvailable = 1;
  static constexpr int kPowered = 2;      // available and its colour's key held
  static constexpr int kConsumed = 3;     // touched while powered; gone

  TM(int x, int y, int colour, int group) : px(x), py(y), i(group), t(colour) {}

  struct Force {
    double fx, fy;  // subtracted from the ball's acceleration
  };

  static int Ld();
  static TM Cr(int x, int y, int colour, int group) { return TM(x, y, colour, group); }
  Force Fo(double x, double y) const;   // zero unless powered
  int Co(double x, double y, int r) const;
  int Dr() const;

  static inline Image img;
};

// The step calls these for every mass in every tick: defined here so that
// they inline into it.
inline TM::Force TM::Fo(double x, double y) const {
  if (s != kPowered) return {0, 0};
  const double dx = x - px;
  const double dy = y - py;
  const double e = dx * dx + dy * dy;
  if (e == 0) return {0, 0};
  // Inverse-distance pull: |(dx, dy) * 6 / d^2| = 6 / d.
  const double g = 6.0 / e;
  return {dx * g, dy * g};
}

inline int TM::Co(double x, double y, int r) const { return WithinReach(x, y, px, py, r + kMassMargin); }

}  // namespace zk
