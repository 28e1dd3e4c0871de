// The confirming replay: a new level from the records, its frames played by
// the runs' replay loop, which stops at the frame that ends the attempt.
#include "solver/input.h"

#include <limits>

#include "runs/run_play.h"
#include "world/level.h"

namespace zk {

int ReplayTicks(const std::vector<level_file::Record>& records, const std::vector<ReplayFrame>& frames) {
  const std::unique_ptr<TL> level = TL::FromRecords(records, Str());
  const RunResult result = PlayRun(*level, frames, {.ticks = std::numeric_limits<int>::max()});
  return result.phase == kPhaseCompleted ? result.ticks : -1;
}

}  // namespace zk
