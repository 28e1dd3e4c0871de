// The background, drawn first in every frame behind every screen: a cleared
// buffer, a tinted gradient three times across, and a tinted 120-pixel tile
// grid. Depends on the platform layer and SetCol.
#pragma once

#include "platform/platform.h"

namespace zk {

class Bg {
 public:
  static int Ld();  // loads the gradient and the texture tile
  static int Do();  // draws the background; every frame, whatever the screen
  static void Reset();

  static inline Image BgTex;   // "gfx/bg_tex.png", handle top left
  static inline Image BgGrad;  // "gfx/bg_grad.png", handle top left
};

}  // namespace zk
