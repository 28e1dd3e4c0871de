// Playing recorded frames on an attempt of their own (world/attempt.h), beside
// the game's attempt, which it never touches: the one loop that proves runs,
// replays the level tool's inputs, confirms the solver's answers, moves a
// ghost and checks a run for a server. It stops after the frame that fails
// or completes the attempt, when the frames run out, or when its budget of
// ticks or work is spent. Depends on the world's attempt and level.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "runs/run_text.h"
#include "world/attempt.h"
#include "world/level.h"

namespace zk {

// A level of its own with the same objects, start, name and source, at rest.
std::unique_ptr<TL> CopyLevel(const TL& level);

// The work a tick of the level's step costs in work units: one for the ball,
// and one for each corner, mass and goal it tests. A frame costs its ticks
// run plus one (the frame itself), times this. Counted, never timed, so that
// a budget ends a costly replay at the same frame on every machine.
long long TickCost(const TL& level);

// What a replay may spend before it stops, checked before each frame.
struct PlayBudget {
  long long ticks = kMaxRunTicks;  // a frame is played only while the attempt's clock is at most this
  long long work = -1;             // work units in all; < 0 no limit
};

// How far a replay got.
struct RunResult {
  int phase = 0;           // after the last frame played: kPhaseWaiting ... kPhaseCompleted
  int ticks = 0;           // the attempt's clock then (runTime)
  std::size_t frames = 0;  // frames played: up to the one that ended the attempt, else all the budget allowed
  long long work = 0;      // work units spent
  bool stopped = false;    // the budget ended it before the attempt ended or the frames ran out
};

// Frames played on an attempt of their own, started as the level list starts
// one (Attempt::Re), a part at a time or all at once.
class RunPlay {
 public:
  // The attempt on a copy of level, which may go away afterwards; frames are
  // kept by view and must outlive the play.
  RunPlay(const TL& level, std::span<const RunFrame> frames);
  // Plays frames until the attempt fails or completes (that frame is
  // played), the frames run out, or the budget is spent: the attempt's clock
  // past budget.ticks, or budget.work units spent in all. after, when given,
  // is called after every frame played. Returns Result().
  const RunResult& PlayOn(const PlayBudget& budget, const std::function<void(const Attempt&)>& after = {});
  // Ended: the attempt failed or completed, or every frame was played.
  bool Over() const;
  const RunResult& Result() const { return result_; }
  Attempt& attempt() { return attempt_; }
  const Attempt& attempt() const { return attempt_; }

 private:
  Attempt attempt_;
  std::span<const RunFrame> frames_;
  long long tick_cost_;
  RunResult result_;
};

// Plays the frames on a copy of level within budget, all at once.
RunResult PlayRun(const TL& level, std::span<const RunFrame> frames, const PlayBudget& budget = {});

// The run completes the attempt in its last frame at the time it claims.
bool Proves(const Recording& run, const RunResult& result);

}  // namespace zk
