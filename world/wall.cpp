// Wall values, touch test and drawing.
#include "world/wall.h"

#include <cmath>

#include "text/draw_helpers.h"
#include "world/world_state.h"

namespace zk {

int TW::Ld() {
  img = TImage::Load(u"gfx/wall.png", -1);
  SetImageHandle(img, 4, 4);
  return 0;
}

std::unique_ptr<TW> TW::Cr(TC* from, TC* to) {
  auto wall = std::make_unique<TW>(from, to);
  wall->Bu();
  return wall;
}

int TW::Bu() {
  px = c1->px;
  py = c1->py;
  vx = c2->px - px;
  vy = c2->py - py;
  ox = -vy;
  oy = vx;
  // In doubles: coordinates run to 65535, so the squares overflow an int.
  q = static_cast<double>(vx) * vx + static_cast<double>(vy) * vy;
  l = std::sqrt(q);
  r = std::atan2(static_cast<double>(vy), static_cast<double>(vx)) * 180.0 / M_PI;
  return 0;
}

int TW::Co(double x, double y, int radius) const {
  const double dx = x - px;
  const double dy = y - py;
  // Along the wall from its start, and across it, both in pixels. A wall of
  // length 0 divides 0 by 0 and so never touches.
  const double t = ((dx * vx + dy * vy) / q) * l;
  const double d = ((dx * ox + dy * oy) / q) * l;
  return std::fabs(d) <= radius + kObstacleMargin && 0 <= t && t <= l ? 1 : 0;
}

int TW::Dr() const {
  SetCol(kObstacleIdle, 1, 1);
  if (c1->s == TC::kInPlay || c2->s == TC::kInPlay) SetCol(kObstacleLit, 1, 1);
  // The picture's middle 120 pixels stretch from corner to corner.
  SetDrawScale(static_cast<float>(l / 119.9), 1);
  SetDrawRotation(static_cast<float>(r));
  DrawImageAt(img, static_cast<float>(px), static_cast<float>(py), 0);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  return 0;
}

}  // namespace zk
