// Playing a run: its frames through the attempt frame on a copy of the
// level, beside the game's own attempt (which it never touches), for the
// check that a run proves its time, the ghost's positions and the level
// tool's verify. Depends on the world's attempt (world/attempt.h).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/run_file.h"
#include "world/level.h"

namespace zk {

// A level of its own with the same objects, start and name, at rest.
std::unique_ptr<TL> CopyLevel(const TL& level);

// How a run's attempt went.
struct RunResult {
  int phase = 0;           // after the last frame played: kPhaseWaiting ... kPhaseCompleted
  int ticks = 0;           // the attempt's clock then (RunTime)
  std::size_t frames = 0;  // frames played: up to the one that ended the attempt, else all
};

// Plays the frames on a copy of level as the level list starts an attempt,
// up to the frame that fails or completes it, or the first after max_ticks.
// xy, when given, gets the ball's x and y at the start and after every tick
// (position t after t ticks).
RunResult PlayRun(const TL& level, const std::vector<RunFrame>& frames, int max_ticks = kMaxRunTicks,
                  std::vector<float>* xy = nullptr);

// The run completes the attempt in its last frame at the time it claims.
bool Proves(const Recording& run, const RunResult& result);

}  // namespace zk
