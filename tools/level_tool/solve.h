// The level tool's solve: the solver's search (solver/search.h) on a level
// file, and the found input in the replay's form.
#pragma once

#include <ostream>
#include <string>

#include "solver/search.h"
#include "tools/level_tool/replay.h"

namespace zk::lvl {

using zk::SolveResult;

// The solver's options, and how forgiving a found input must be.
struct SolveOptions : zk::SolveOptions {
  // 0 takes any completing input; N only one whose every key change may move
  // N frames either way and still complete (a forgiving input, leeway.h).
  int leeway = 0;
};

// Searches for a completing input for the level file at level_path. Writes a
// progress line on progress every couple of seconds. Returns 0 when an input
// was found and the replay completes with it, 1 when none was found within
// the budget, 2 with a message on err when the file is not a level or the
// level is too big for the search (more than 64 masses or goals). The search
// touches no program-wide state.
int Solve(const std::string& level_path, const SolveOptions& options, std::ostream& progress, std::ostream& err,
          SolveResult& result);

// The input as replay text: a comment with the level's name and its time,
// then one "ticks red blue bonus" line per frame.
std::string FormatSolution(const SolveResult& result, const std::string& level_name);

}  // namespace zk::lvl
