// The ghost: the ball of the level's best run, drawn translucent under the
// real ball where the run's ball was after as many ticks as the attempt has
// run, and left at the run's last position after its end. It only draws:
// the attempt, its sounds, times and saves never see it. G switches it on
// and off (on at first), kept for the next start in ghost.dat (GhostFile).
#pragma once

#include "world/level.h"

namespace zk {

class Ghost {
 public:
  static inline int On = 1;  // 1 shown, 0 switched off with G

  static int Ld();      // On from ghost.dat: "0" off; anything else, or no file, on
  // G in the game screen: unless G is one of the three game keys, On flips
  // and is saved at once.
  static int Toggle();
  // At the start of an attempt on level: its run read and played now, so
  // that drawing only looks positions up (Runs::Best keeps them).
  static int Prepare(const TL& level);
  // Draws the ghost after run_time ticks of the attempt: nothing while it is
  // off, for a level without a usable run, or while a run is watched.
  static int Dr(const TL& level, int run_time);
  static void Reset();
};

}  // namespace zk
