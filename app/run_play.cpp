// A run played in an attempt of its own (world/attempt.h), with the step's
// tick hook keeping the ball's positions.
#include "app/run_play.h"

#include "world/attempt.h"
#include "world/world_state.h"

namespace zk {
namespace {

void KeepPosition(void* context, double x, double y) {
  auto& xy = *static_cast<std::vector<float>*>(context);
  xy.push_back(static_cast<float>(x));
  xy.push_back(static_cast<float>(y));
}

}  // namespace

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

RunResult PlayRun(const TL& level, const std::vector<RunFrame>& frames, int max_ticks, std::vector<float>* xy) {
  Attempt a;
  a.level = CopyLevel(level);
  a.Re();
  if (xy) {
    xy->clear();
    KeepPosition(xy, a.level->b->px, a.level->b->py);
    a.step.ticked = KeepPosition;
    a.step.tickContext = xy;
  }
  RunResult result;
  for (const RunFrame& f : frames) {
    if (a.runTime > max_ticks) break;
    a.Frame(f.ticks, f.red, f.blue, f.bonus);
    ++result.frames;
    if (a.step.phase == kPhaseFailed || a.step.phase == kPhaseCompleted) break;
  }
  result.phase = a.step.phase;
  result.ticks = a.runTime;
  return result;
}

bool Proves(const Recording& run, const RunResult& result) {
  return result.phase == kPhaseCompleted && result.ticks == run.ticks && result.frames == run.frames.size();
}

}  // namespace zk
