// Goal touch test and drawing.
#include "world/goal.h"

#include "text/draw_helpers.h"
#include "world/world_state.h"

namespace zk {

int TG::Ld() {
  img = TImage::Load(u"gfx/goal.png", -1);
  CentreImageHandle(img);
  return 0;
}

// The goal margin is added to the caller's radius r before the distance test.
int TG::Co(double x, double y, int r) const { return WithinReach(x, y, px, py, r + kGoalMargin); }

int TG::Dr() const {
  SetCol(kGoalOpen, 1, 1);
  // The open colour stays unless the goal is reached.
  if (s == kReached) SetCol(kGoalReached, 1, 1);
  DrawImageAt(img, static_cast<float>(px), static_cast<float>(py), 0);
  return 0;
}

}  // namespace zk
