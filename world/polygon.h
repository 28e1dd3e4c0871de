// A polygon obstacle: an open chain of corners joined by walls (a closed
// outline repeats its first corner at the end). Owns its corners and walls.
#pragma once

#include <memory>
#include <vector>

#include "world/corner.h"
#include "world/wall.h"

namespace zk {

class TP {
 public:
  std::vector<std::unique_ptr<TC>> cs;  // corners in the order added
  std::vector<std::unique_ptr<TW>> ws;  // wall k joins corner k to corner k + 1

  int AC(int x, int y);            // adds a corner and, from the second on, a wall
  int CC(double x, double y) const;  // does the ball at (x, y) touch any corner or wall?
  int Dr() const;                  // walls, then corners over them
};

}  // namespace zk
