// The ball: the one moving object of a level. Pulled by the powered masses,
// slowed by a drag growing with the cube of its speed, moved by the
// semi-implicit Euler step. Depends on masses and the drawing helpers.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "world/mass.h"

namespace zk {

class TB {
 public:
  double px, py;   // centre, pixels
  double vx = 0;   // velocity, pixels per tick
  double vy = 0;
  double ax = 0;   // acceleration of the current step, pixels per tick^2
  double ay = 0;
  int s = 0;       // state: kIdle, kInPlay or kCrashed

  static constexpr int kIdle = 0;     // a level at rest, as the level list shows it
  static constexpr int kInPlay = 1;
  static constexpr int kCrashed = 3;  // touched an obstacle

  TB(double x, double y) : px(x), py(y) {}

  static int Ld();                                // the ball picture, centred handle
  static std::unique_ptr<TB> Cr(double x, double y);
  int FF(const std::vector<TM>& ms);              // acceleration from drag and powered masses
  int Up(double dt);                              // one step of length dt (1.0, or 0.25 slowed)
  bool Finite() const {                           // position and velocity both finite
    return std::isfinite(px) && std::isfinite(py) && std::isfinite(vx) && std::isfinite(vy);
  }
  int Dr();

  static inline Image img;
};

}  // namespace zk
