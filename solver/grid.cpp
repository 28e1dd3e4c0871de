// The search's grid: free cells, Dijkstra distance fields, clearance.
#include "solver/grid.h"

#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace zk::solver {

// Each cell is free when no polygon's CC test hits the cell's centre. Clearance must be computed
// after this loop, because it starts from the blocked cells. The Check in every cell lets the
// search control interrupt a slow build.
Grid::Grid(const TL& level, SearchControl& control) : control_(control), free_(kW * kH) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      control_.Check();
      // Centres sit half a cell in: cell x = 2 is centred at 2 * 4 + 2 = 10 px.
      const double cx = x * kCell + kCell / 2.0, cy = y * kCell + kCell / 2.0;
      bool hit = false;
      for (const TP& p : level.ps) hit = hit || p.CC(cx, cy);
      free_[Index(x, y)] = !hit;
    }
  }
  ComputeClearance();
}

std::vector<float> Grid::FieldTo(int tx, int ty, double reach) const {
  std::vector<float> d(kW * kH, kFar);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double dx = x * kCell + kCell / 2.0 - tx, dy = y * kCell + kCell / 2.0 - ty;
      // Every free cell whose centre lies within reach of (tx, ty) is a source at distance 0. When
      // no free cell is that close, the queue starts empty and every cell stays kFar.
      if (free_[Index(x, y)] && dx * dx + dy * dy <= reach * reach) {
        d[Index(x, y)] = 0;
        open.push({0.f, Index(x, y)});
      }
    }
  }
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  const float diag = static_cast<float>(kCell * std::sqrt(2.0));
  while (!open.empty()) {
    control_.Check();
    const auto [dist, at] = open.top();
    open.pop();
    // A cell can be queued more than once. An entry whose distance is larger than the cell's
    // current best is out of date and is skipped.
    if (dist > d[at]) continue;
    const int x = at % kW, y = at / kW;
    for (int k = 0; k < 8; ++k) {
      const int nx = x + kDx[k], ny = y + kDy[k];
      if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || !free_[Index(nx, ny)]) continue;
      // The first four directions are straight and cost kCell, 4 px. The diagonals cost 4 *
      // sqrt(2), about 5.66 px.
      const float nd = dist + (k < 4 ? static_cast<float>(kCell) : diag);
      if (nd < d[Index(nx, ny)]) {
        d[Index(nx, ny)] = nd;
        open.push({nd, Index(nx, ny)});
      }
    }
  }
  return d;
}

// Breadth-first search from all blocked cells at 0. Every step to any of the 8 neighbours adds
// kCell, so a diagonal counts the same as a straight step: a free cell two steps from an obstacle
// gets 8. When a level has no blocked cell, every cell stays kFar.
void Grid::ComputeClearance() {
  clearance_.assign(kW * kH, kFar);
  std::queue<int> open;
  for (int i = 0; i < kW * kH; ++i) {
    if (!free_[i]) {
      clearance_[i] = 0;
      open.push(i);
    }
  }
  while (!open.empty()) {
    control_.Check();
    const int at = open.front();
    open.pop();
    const int x = at % kW, y = at / kW;
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
        if (clearance_[Index(nx, ny)] > clearance_[at] + kCell) {
          clearance_[Index(nx, ny)] = clearance_[at] + kCell;
          open.push(Index(nx, ny));
        }
      }
    }
  }
}

}  // namespace zk::solver
