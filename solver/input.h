// An answer of the solver, and the replay that confirms a found input: the
// frames played (runs/run_play.h) on a fresh attempt of the level that a
// level file's records make, started as the level list starts it. Depends
// on runs/ (the frame type, the replay) and world/ (the level's records).
#pragma once

#include <vector>

#include "runs/run_frame.h"
#include "world/level_file.h"

namespace zk {

// The solver's name for a frame of input: the run's frame, the one type.
using ReplayFrame = RunFrame;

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
