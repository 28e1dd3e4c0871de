// The level list: every level of lvl/ in name order, the selected one, their
// best times (lvl/best.dat), and the level list screen (screen 2).
#pragma once

#include <memory>
#include <vector>

#include "world/level.h"

namespace zk {

class Le {
 public:
  static int Ld();   // builds Levels from lvl/
  static int LdB();  // reads lvl/best.dat into the levels' best times
  static int SvB();  // rewrites lvl/best.dat (atomically) from Levels
  static int Do();   // one frame of the level list screen
  static void Reset();

  static inline std::vector<std::shared_ptr<TL>> Levels;
  static inline int LvlSel = 0;  // index in Levels of the chosen (and played) level
};

}  // namespace zk
