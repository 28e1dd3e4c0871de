// A goal: reached when the ball's centre comes within 26 pixels of it; it
// stays reached for the rest of the attempt. Depends on the drawing helpers.
#pragma once

#include "platform/platform.h"

namespace zk {

class TG {
 public:
  int px, py;  // centre, pixels
  int s = 0;   // kOpen or kReached

  static constexpr int kOpen = 0;
  static constexpr int kReached = 1;

  TG(int x, int y) : px(x), py(y) {}

  static int Ld();  // the goal picture, centred handle
  static TG Cr(int x, int y) { return TG(x, y); }
  int Co(double x, double y, int r) const;
  int Dr() const;

  static inline Image img;
};

}  // namespace zk
