// Corner touch test and drawing.
#include "world/corner.h"

#include "text/draw_helpers.h"
#include "world/world_state.h"

namespace zk {

int TC::Ld() {
  img = TImage::Load(u"gfx/corner.png", -1);
  // The picture's point (4, 4) is what lands on the corner's position when it is drawn.
  SetImageHandle(img, 4, 4);
  return 0;
}

// A touch means (x, y) lies within r plus the obstacle margin of the corner.
int TC::Co(double x, double y, int r) const { return WithinReach(x, y, px, py, r + kObstacleMargin); }

int TC::Dr() const {
  SetCol(kObstacleIdle, 1, 1);
  if (s == kInPlay) SetCol(kObstacleLit, 1, 1);
  DrawImageAt(img, static_cast<float>(px), static_cast<float>(py), 0);
  return 0;
}

}  // namespace zk
