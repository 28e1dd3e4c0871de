// The game screen (screen 3): one attempt after another on the current level,
// from the first key press to failure or completion, with the slow-motion
// bonus, the running time and the best time.
#pragma once

#include <memory>

#include "text/str.h"
#include "world/level.h"

namespace zk {

class Ga {
 public:
  static int Re();            // prepares a new attempt on CurLvl
  static int Do();            // one frame of the game
  static Str TS(int ticks);   // a time in ticks as seconds with two decimals
  static void Reset();

  static inline std::shared_ptr<TL> CurLvl;  // the entry of Le::Levels at Le::LvlSel
  static inline int RunTime = 0;    // ticks while the attempt ran
  static inline int BonusLeft = 0;  // frames of slow motion left, 400 at the start
  static inline int BackState = 0;  // screen that Escape returns to
};

}  // namespace zk
