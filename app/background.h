// The background drawn first in every frame, behind every screen.
#pragma once

namespace zk {

class Bg {
 public:
  static int Ld();  // loads the gradient and the texture tile
  static int Do();  // draws the background; every frame, whatever the screen
};

}  // namespace zk
