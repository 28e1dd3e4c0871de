// The runs that made the best times, one file a level in the player's runs
// folder (RunsFolder, app/player_files.h): saved when a completed attempt
// becomes the best time, and read back for the ghost and for watching. A run
// is used only while it proves the level's best time on the level file it
// was made on; any other run file is left alone, unused and undeleted.
#pragma once

#include <memory>
#include <vector>

#include "runs/run_text.h"
#include "world/level.h"

namespace zk {

// A usable run of a level's best time and where its ball was.
struct BestRun {
  Recording run;
  std::vector<float> xy;  // x, y at the start and after each of run.ticks ticks
};

class Runs {
 public:
  // The level's usable run: its file parses, names the level file the level
  // was read from, claims the level's best time, and proves it. None
  // otherwise. The last answer is kept until the level, its best time or
  // its run changes, so asking every frame reads nothing.
  static const BestRun* Best(const TL& level);
  // Saves frames as the run of the level's best time ticks (to be called
  // once best.dat holds ticks), after playing them once more to be sure
  // that they prove it. false (and nothing written) when they do not, the
  // level was not read from a file, or the save failed.
  static bool Save(const TL& level, const std::vector<RunFrame>& frames, int ticks);
  static void Reset();

 private:
  struct Kept;
  static inline std::shared_ptr<Kept> last_;
};

}  // namespace zk
