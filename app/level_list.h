// The level list (screen 2): choosing a level and starting the game on it.
#pragma once

namespace zk {

class Le {
 public:
  static int Do();  // one frame of the level list
};

}  // namespace zk
