// The game screen (screen 3): one attempt after another on the current level.
#pragma once

namespace zk {

class Ga {
 public:
  static int Do();  // one frame of the game
};

}  // namespace zk
