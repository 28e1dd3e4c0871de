// "Lösbar?" (L): the solver searches the level in the background while the
// editor stays usable (solver/solve_job.h: a thread on the desktop, slices
// of each frame in the browser), and tells how far it got, the par time it
// found or that it found none within its limit. The solution can be watched
// in the game screen (W) and becomes the level's first run once the level
// is saved (first_run.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/model/doubts.h"
#include "base/str.h"
#include "solver/solve_job.h"
#include "world/level_file.h"

namespace zk {

// The search on one layout and what came of it: part of the editor's
// session (session.h), which EdSolveCheck works on.
struct EdCheck {
  std::unique_ptr<SolveJob> job;
  std::vector<level_file::Record> records;  // the level searched
  SolveStatus last;                         // the job's state when it ended, or now
  std::optional<Solution> found;
  bool ended = false;
  std::vector<EdDoubt> doubts;  // why there may be none, once the search found none
  std::string saved_path;   // the file the level of records was saved to ("" not yet)
  std::size_t watched = 0;  // the next frame of the solution the game screen plays
};

class EdSolveCheck {
 public:
  // L: searches the level of these records, or ends the search under way.
  static void Toggle(const std::vector<level_file::Record>& records);
  // Once per editor frame: the search's slice where it has no thread, and
  // its end.
  static void Frame();
  // The header's line: searching and how far, the par time, or none found
  // after how long a search, with the likeliest cause the editor sees.
  static Str Status();
  // For a level saved without a solution found for exactly these records:
  // the likeliest cause the editor sees, else what the search said or
  // that L searches.
  static Str Unchecked(const std::vector<level_file::Record>& records);
  static bool Running();
  // How far the search under way got, 0-1; -1 when none is under way.
  static double Progress();
  // The time in ticks of the solution found for exactly these records; 0
  // when there is none.
  static int Par(const std::vector<level_file::Record>& records);
  // W: the game screen plays the solution found for exactly these records.
  static void Watch(const std::vector<level_file::Record>& records);
  // The level of these records was saved at path under name: a solution
  // found for them becomes its first run.
  static void Saved(const std::string& path, const std::vector<level_file::Record>& records, const Str& name);
  // Ends the search and forgets what it found.
  static void Forget();
  // Forget, and the search time back to its default.
  static void Reset();

  static inline double Seconds = 30;  // search time of one check (tests: less)
};

}  // namespace zk
