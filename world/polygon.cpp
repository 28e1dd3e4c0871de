// Polygon building, touch test and drawing.
#include "world/polygon.h"

#include "world/world_state.h"

namespace zk {

int TP::AC(int x, int y) {
  cs.push_back(TC::Cr(x, y));
  if (cs.size() > 1) ws.push_back(TW::Cr(cs[cs.size() - 2].get(), cs.back().get()));
  return 0;
}

int TP::CC(double x, double y) const {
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
