// Watching a run: the level list's R (or a pad's Y) plays the selected
// level's best run in the game screen, its recorded frames driving the
// attempt one frame at a time with the ticks they had, so the clock runs as
// it ran and ends at the best time. The game keys do nothing meanwhile,
// small markers show which of red, blue and bonus each frame held, Escape
// (or Enter once the run is over) goes back to the list, and nothing is
// stored.
#pragma once

#include <vector>

#include "runs/run_frame.h"

namespace zk {

class Watch {
 public:
  // Opens the game screen's attempt on level i of Le::Levels (Le::Start)
  // with its best run to play; 0 (nothing started) when it has no usable
  // run. Switching to the game screen is the caller's.
  static int Start(int i);
  static bool Active() { return active_; }
  // The game screen's frame while watching, in place of its input: Escape,
  // or Enter after the end, returns to the list; otherwise the run's next
  // frame runs the attempt.
  static int Frame();
  // The markers of the frame just played, left in the header band.
  static int Dr();
  // The level list's line that R shows the level's best run, drawn only
  // when the level has one.
  static int Hint(int i);
  static void Reset();

 private:
  static inline bool active_ = false;
  static inline std::vector<RunFrame> frames_;
  static inline std::size_t next_ = 0;  // index in frames_ of the next frame to play
  static inline RunFrame shown_;        // the frame just played
};

}  // namespace zk
