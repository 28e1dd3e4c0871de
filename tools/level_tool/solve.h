// The solver: searches for an input that completes a level, running every
// candidate frame through the attempt frame the game runs (Attempt::Frame),
// and checks what it found with the replay before handing it out.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/level_tool/replay.h"

namespace zk::lvl {

struct SolveOptions {
  double seconds = 60;     // wall-clock budget of the whole search
  int width = 0;           // beam width; 0 tries widening beams until the time is up
  int max_frames = 6000;   // longest attempt searched, in frames of one tick (120 s)
  bool bonus = true;       // also tries the slow-motion key
  bool keep_in_view = true;  // drops attempts whose ball leaves the field (x 0-800, y 80-592)
  // 0 takes any completing input; N only one whose every key change may move
  // N frames either way and still complete (a forgiving input, leeway.h).
  int leeway = 0;
};

struct SolveResult {
  bool found = false;
  std::vector<ReplayFrame> frames;  // ticks 1 each; the first one only starts the attempt
  int ticks = 0;                    // the completion time (RunTime) the replay reports
  double seconds_to_best = 0;       // search time until the returned input was found
  double seconds_total = 0;         // search time in all
  std::string best_partial;         // the furthest attempt seen, in words
  std::vector<ReplayFrame> partial_frames;  // and its input
};

// Searches for a completing input for the level file at level_path. Writes a
// progress line on progress every couple of seconds. Returns 0 when an input
// was found and the replay completes with it, 1 when none was found within
// the budget, 2 with a message on err when the file is not a level or the
// level is too big for the search (more than 64 masses or goals). A search
// leaves the program state reset, as the replay does.
int Solve(const std::string& level_path, const SolveOptions& options, std::ostream& progress, std::ostream& err,
          SolveResult& result);

// The input as replay text: a comment with the level's name and its time,
// then one "ticks red blue bonus" line per frame.
std::string FormatSolution(const SolveResult& result, const std::string& level_name);

}  // namespace zk::lvl
