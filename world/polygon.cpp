// Polygon building, touch test and drawing.
#include "world/polygon.h"

#include <algorithm>

#include "world/world_state.h"

namespace zk {

int TP::AC(int x, int y) {
  bx0 = std::min(bx0, x);
  by0 = std::min(by0, y);
  bx1 = std::max(bx1, x);
  by1 = std::max(by1, y);
  cs.push_back(TC::Cr(x, y));
  if (cs.size() > 1) ws.push_back(TW::Cr(cs[cs.size() - 2].get(), cs.back().get()));
  return 0;
}

int TP::CC(double x, double y) const {
  // Every corner and wall touch lies within kObstacleReach of the corners'
  // box; one pixel more covers rounding. Comparisons only: a ball outside
  // gets the answer the tests below would give, with no double arithmetic
  // of the step changed (NaN fails every comparison and is tested in full).
  constexpr double kMargin = kObstacleReach + 1;
  if (x < bx0 - kMargin || x > bx1 + kMargin || y < by0 - kMargin || y > by1 + kMargin) return 0;
  for (const auto& c : cs) {
    if (c->Co(x, y, kBallRadius)) return 1;
  }
  for (const auto& w : ws) {
    if (w->Co(x, y, kBallRadius)) return 1;
  }
  return 0;
}

int TP::Dr() const {
  for (const auto& w : ws) w->Dr();
  for (const auto& c : cs) c->Dr();
  return 0;
}

}  // namespace zk
