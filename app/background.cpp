// Background drawing.
#include "app/background.h"

#include "text/draw_helpers.h"

namespace zk {

int Bg::Ld() {
  BgTex = TImage::Load(u"gfx/bg_tex.png", -1);
  BgGrad = TImage::Load(u"gfx/bg_grad.png", -1);
  return 0;
}

int Bg::Do() {
  SetClsColor(72, 72, 72);
  Cls();
  SetCol(80, 80, 64, 1, 1);
  for (int x : {-600, 0, 600}) DrawImageAt(BgGrad, static_cast<float>(x), 0, 0);
  SetCol(64, 64, 64, 1, 1);
  // 7 x 5 tiles from the top-left corner, row by row: 840 x 600 pixels.
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 7; ++c) DrawImageAt(BgTex, 120.0f * c, 120.0f * r, 0);
  }
  return 0;
}

void Bg::Reset() {
  BgTex = nullptr;
  BgGrad = nullptr;
}

}  // namespace zk
