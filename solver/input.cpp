// The confirming replay: a new level from the records, a new attempt on it,
// the frames through the attempt frame the game screen runs.
#include "solver/input.h"

#include "world/attempt.h"
#include "world/level.h"

namespace zk {

int ReplayTicks(const std::vector<level_file::Record>& records, const std::vector<ReplayFrame>& frames) {
  Attempt a;
  a.level = TL::FromRecords(records, Str());
  a.Re();
  for (const ReplayFrame& f : frames) a.Frame(f.ticks, f.red, f.blue, f.bonus);
  return a.step.phase == kPhaseCompleted ? a.runTime : -1;
}

}  // namespace zk
