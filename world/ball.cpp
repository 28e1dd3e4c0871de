// Ball forces, motion and drawing. The arithmetic keeps its order exactly:
// recorded inputs must replay to the same bits on every build.
#include "world/ball.h"

#include "text/draw_helpers.h"
#include "world/world_state.h"

namespace zk {

int TB::Ld() {
  img = TImage::Load(u"gfx/ball.png", -1);
  CentreImageHandle(img);
  return 0;
}

std::unique_ptr<TB> TB::Cr(double x, double y) { return std::make_unique<TB>(x, y); }

int TB::FF(const std::vector<TM>& ms) {
  // Drag against the velocity, magnitude |v|^3 / 800.
  const double k = (vx * vx + vy * vy) / 800.0;
  ax = -vx * k;
  ay = -vy * k;
  for (const TM& m : ms) {
    const TM::Force f = m.Fo(px, py);
    ax = ax - f.fx;
    ay = ay - f.fy;
  }
  return 0;
}

int TB::Up(double dt) {
  vx = vx + ax * dt;
  vy = vy + ay * dt;
  px = px + vx * dt;
  py = py + vy * dt;
  return 0;
}

int TB::Dr() {
  SetCol(kBallIdle, 1, 1);
  if (s == kInPlay) SetCol(kBallInPlay, 1, 1);
  if (s == kCrashed) SetCol(kBallCrashed, 1, 1);
  DrawImageAt(img, static_cast<float>(px), static_cast<float>(py), 0);
  return 0;
}

}  // namespace zk
