// What lies under a point of the editor's field: the start, a mass, a goal,
// a corner or a wall, found among the level file's records by their drawn
// sizes. Depends on world/level_file.h.
#pragma once

#include <cstddef>
#include <vector>

#include "world/level_file.h"

namespace zk {

struct EdHit {
  enum Kind { kNone, kStart, kMass, kGoal, kCorner, kWall };
  Kind kind = kNone;
  std::size_t record = 0;  // the record hit (a wall: its first corner's)
  int polygon = -1;        // a corner's or a wall's polygon

  explicit operator bool() const { return kind != kNone; }
};

// Reach of each kind around its centre, pixels: the drawn pictures' radii
// (ball 12 px, mass 26, goal 46 across), a little more for the small ones.
constexpr int kHitStart = 8, kHitMass = 13, kHitGoal = 23, kHitCorner = 6, kHitWall = 5;

// The object under (x, y): of everything within its reach, the one whose
// centre is nearest compared with its reach, so that a small mass inside a
// goal's ring can still be taken; on a tie the one drawn last. A wall only
// when nothing else is within reach.
// polygons: the corner records of each polygon (EdModel::Polygons).
EdHit FindHit(const std::vector<level_file::Record>& records,
              const std::vector<std::vector<std::size_t>>& polygons, int x, int y);

}  // namespace zk
