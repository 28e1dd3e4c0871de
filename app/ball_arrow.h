// The arrow that shows where the ball is while it is outside the 800 x 600
// field: at the field's edge (below the header band, clear of the headings),
// turned towards the ball, in the ball's colour, with the ball's distance
// from the field in pixels beside it. It only reads the ball.
#pragma once

#include "platform/platform.h"
#include "world/ball.h"

namespace zk {

class Ar {
 public:
  static int Ld();                // gfx/arrow.png, pointing right, handle at its centre
  static int Dr(const TB& ball);  // nothing while the ball's centre is inside the field
  static void Reset();

  static constexpr int kInset = 16;  // pixels from the edge to the arrow's centre

  static inline Image img;
};

}  // namespace zk
