// The ball's arrow: where on the edge it sits, where it points, and the
// distance written beside it.
#include "app/ball_arrow.h"

#include <algorithm>
#include <cmath>

#include "text/draw_helpers.h"
#include "text/font.h"

namespace zk {

int Ar::Ld() {
  img = TImage::Load(u"gfx/arrow.png", -1);
  CentreImageHandle(img);
  return 0;
}

int Ar::Dr(const TB& ball) {
  const double x = ball.px, y = ball.py;
  // A ball whose motion is no longer finite has crashed; there is nowhere
  // to point.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  // How far the centre lies beyond each edge; 0 inside.
  const double out_x = std::max({0.0, -x, x - kFieldW});
  const double out_y = std::max({0.0, -y, y - kFieldH});
  if (out_x == 0 && out_y == 0) return 0;
  // The nearest place on the edge of the play area, drawn a little inside.
  const double ax = std::clamp(x, double{kInset}, double{kFieldW - kInset});
  const double ay = std::clamp(y, double{kHeaderH + kInset}, double{kFieldH - kInset});
  const double dx = x - ax, dy = y - ay;
  const double degrees = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
  // The ball's own colours (TB::Dr).
  SetCol(160, 160, 160, 1, 1);
  if (ball.s == TB::kInPlay) SetCol(255, 255, 255, 1, 1);
  if (ball.s == TB::kCrashed) SetCol(204, 0, 0, 1, 1);
  SetDrawRotation(static_cast<float>(degrees));
  DrawImageAt(img, static_cast<float>(ax), static_cast<float>(ay), 0);
  SetDrawRotation(0);
  // The distance, on the inner side of the arrow.
  const double len = std::hypot(dx, dy);
  const double lx = ax - dx / len * 24, ly = ay - dy / len * 20;
  const int distance = static_cast<int>(std::lround(std::hypot(out_x, out_y)));
  SetDrawScale(0.5f, 0.5f);
  Font->D(IntToStr(distance), lx, ly, 2, 2);
  SetDrawScale(1, 1);
  return 0;
}

void Ar::Reset() { img = nullptr; }

}  // namespace zk
