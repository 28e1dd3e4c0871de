// An attempt's input, one ReplayFrame per frame, and the replay that
// confirms a found input: the frames played on a fresh attempt of the level
// that a level file's records make, started as the level list starts it.
// Depends on world/ (the attempt, the level and its records).
#pragma once

#include <vector>

#include "world/level_file.h"

namespace zk {

// One frame's input, as the game screen samples it.
struct ReplayFrame {
  int ticks = 0;  // timer ticks of the frame, 0-10
  int red = 0;    // keys held in the frame, 0 or 1
  int blue = 0;
  int bonus = 0;

  bool operator==(const ReplayFrame&) const = default;
};

// An input that completes a level, and the running time it completes in.
struct Solution {
  int ticks = 0;  // the attempt's running time at completion
  std::vector<ReplayFrame> frames;
};

// The running time in ticks when the frames complete an attempt on the level
// of records, or -1 when they leave it failed or still running. The attempt
// is the replay's own; nothing program-wide is touched.
int ReplayTicks(const std::vector<level_file::Record>& records, const std::vector<ReplayFrame>& frames);

}  // namespace zk
