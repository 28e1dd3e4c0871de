// Distances for the search's score: a grid of 4-pixel cells over the drawing
// area, a cell free when a ball at its centre touches no polygon; distance
// fields around the obstacles to a point, and each cell's clearance from the
// obstacles. Depends on world/ (the polygons' touch test).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "solver/search_control.h"
#include "world/level.h"

namespace zk::solver {

class Grid {
 public:
  static constexpr int kCell = 4, kW = kFieldW / kCell, kH = kFieldH / kCell;
  static constexpr float kFar = 1e6f;

  // Passes the search's checkpoint as it goes: a level of many polygons
  // takes a while.
  Grid(const TL& level, SearchControl& control);

  // The distance field to a point: 0 in every free cell within reach of it.
  std::vector<float> FieldTo(int tx, int ty, double reach) const;

  // A field's value at a ball position; a blocked cell (the ball can be in
  // one without touching) takes its best neighbour's.
  static float At(const std::vector<float>& field, double px, double py) {
    const int x = static_cast<int>(px / kCell), y = static_cast<int>(py / kCell);
    if (x < 0 || y < 0 || x >= kW || y >= kH) return kFar;
    float v = field[Index(x, y)];
    if (v < kFar) return v;
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (nx >= 0 && ny >= 0 && nx < kW && ny < kH) v = std::min(v, field[Index(nx, ny)] + kCell);
      }
    }
    return v;
  }

  // Pixels from a ball position to the nearest cell whose ball would touch.
  float Clearance(double px, double py) const { return At(clearance_, px, py); }

 private:
  static int Index(int x, int y) { return y * kW + x; }

  void ComputeClearance();

  SearchControl& control_;
  std::vector<bool> free_;
  std::vector<float> clearance_;
};

}  // namespace zk::solver
