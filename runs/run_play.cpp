// The one replay loop, and the work it counts.
#include "runs/run_play.h"

#include "world/world_state.h"

namespace zk {

// A fresh level is built from the source level's fields, so the copy shares nothing with the
// caller's level.
std::unique_ptr<TL> CopyLevel(const TL& level) {
  auto copy = std::make_unique<TL>();
  copy->n = level.n;
  // Corner by corner, as the level file's reader builds the polygons.
  for (std::size_t k = 0; k < level.ps.size(); ++k) {
    for (const auto& c : level.ps[k].cs) copy->AC(c->px, c->py, static_cast<int>(k));
  }
  copy->sx = level.sx;
  copy->sy = level.sy;
  copy->gs = level.gs;
  copy->ms = level.ms;
  copy->bt = level.bt;
  copy->src = level.src;
  copy->RS(TB::kIdle);
  return copy;
}

long long TickCost(const TL& level) {
  // For a level with 2 masses, 1 goal and polygons of 4 and 5 corners, this gives 1 + 3 + 4 + 5 =
  // 13 units a tick.
  long long cost = 1 + static_cast<long long>(level.ms.size() + level.gs.size());
  for (const TP& p : level.ps) cost += static_cast<long long>(p.cs.size());
  return cost;
}

// The tick cost is taken from the caller's level once, and the attempt plays on its own copy, so
// the caller's level may go once the constructor returns.
RunPlay::RunPlay(const TL& level, std::span<const RunFrame> frames) : frames_(frames), tick_cost_(TickCost(level)) {
  attempt_.level = CopyLevel(level);
  attempt_.Re();
  result_.phase = attempt_.step.phase;
}

bool RunPlay::Over() const {
  return result_.phase == kPhaseFailed || result_.phase == kPhaseCompleted || result_.frames >= frames_.size();
}

const RunResult& RunPlay::PlayOn(const PlayBudget& budget, const std::function<void(const Attempt&)>& after) {
  result_.stopped = false;
  while (!Over()) {
    // This is checked before each frame, so the last frame played can overrun the work budget:
    // with a budget of 100 and a tick cost of 13, a first frame of 5 ticks spends 78, which is
    // still under 100, so a second frame is played.
    if (attempt_.runTime > budget.ticks || (budget.work >= 0 && result_.work >= budget.work)) {
      result_.stopped = true;
      break;
    }
    const RunFrame& f = frames_[result_.frames];
    const int before = attempt_.runTime;
    result_.phase = attempt_.Frame(f.ticks, f.red, f.blue, f.bonus);
    ++result_.frames;
    result_.ticks = attempt_.runTime;
    result_.work += (attempt_.runTime - before + 1) * tick_cost_;
    if (after) after(attempt_);
  }
  return result_;
}

RunResult PlayRun(const TL& level, std::span<const RunFrame> frames, const PlayBudget& budget) {
  RunPlay play(level, frames);
  return play.PlayOn(budget);
}

// A run proves only when it completes at exactly the ticks it claims and no frame is left after
// the one that completed it.
bool Proves(const Recording& run, const RunResult& result) {
  return result.phase == kPhaseCompleted && result.ticks == run.ticks && result.frames == run.frames.size();
}

}  // namespace zk
