// A mass: a fixed attractor of one colour and group. Powered while its
// colour's key is held, it pulls the ball with 6 / distance; the ball
// consumes it on touch. Depends on the drawing helpers and the font.
#pragma once

#include "platform/platform.h"

namespace zk {

class TM {
 public:
  int px, py;  // centre, pixels
  int i;       // group 0-255, shown as i + 1
  int t;       // colour: 0 red, 1 blue (others never become available)
  int s = 0;   // 0 not yet available, 1 available, 2 powered, 3 consumed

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

}  // namespace zk
