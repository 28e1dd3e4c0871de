// A polygon obstacle: an open chain of corners joined by walls (a closed
// outline repeats its first corner at the end). Owns its corners and walls.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "world/corner.h"
#include "world/wall.h"

namespace zk {

class TP {
 public:
  std::vector<std::unique_ptr<TC>> cs;  // corners in the order added
  std::vector<std::unique_ptr<TW>> ws;  // wall k joins corner k to corner k + 1
  // Box around the corners added by AC, for skipping the touch test far away.
  int bx0 = INT_MAX, by0 = INT_MAX, bx1 = INT_MIN, by1 = INT_MIN;

  int AC(int x, int y);            // adds a corner and, from the second on, a wall
  int CC(double x, double y) const;  // does the ball at (x, y) touch any corner or wall?
  int Dr() const;                  // walls, then corners over them
};

}  // namespace zk
