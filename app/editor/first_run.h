// The solver's solution saved as a level's first run: the run file the runs
// of the best times use (runs/run_text.h, RunFile in app/player_files.h),
// with the level file's CRC-32 and size. A run already there is the
// player's and stays. Depends on the solver's Solution.
#pragma once

#include <string>
#include <string_view>

#include "solver/input.h"

namespace zk {

class EdFirstRun {
 public:
  // Saves the solution as the run of the level file at level_path (whose
  // bytes are level_bytes) unless it has one. true when it was saved.
  static bool Save(const std::string& level_path, std::string_view level_bytes, const Solution& solution);
};

}  // namespace zk
