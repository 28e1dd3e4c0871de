// The solver's search for an input that completes a level: first the simple
// plans a player would try (solver/plans.h), then beam searches of growing
// width (solver/beam.h). Every candidate frame runs through the attempt frame
// the game runs, and the replay (solver/input.h) confirms what was found
// before it is handed out. The search keeps its own level and attempts and
// touches nothing program-wide, so it can run beside the game. Depends on
// world/.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "solver/input.h"
#include "solver/search_control.h"
#include "world/level_file.h"

namespace zk {

// Masses or goals the search can keep apart; a bigger level is not searched.
inline constexpr int kSolverMaxObjects = 64;

struct SolveOptions {
  double seconds = 60;       // search time of the whole search
  int width = 0;             // beam width; 0 tries the simple plans, then widening beams until the time is up
  int max_frames = 6000;     // longest attempt searched, in frames of one tick (120 s)
  bool bonus = true;         // also tries the slow-motion key
  bool keep_in_view = true;  // drops attempts whose ball leaves the field (x 0-800, y 80-592)
  // Whether a completing input may be handed out (the level tool asks for
  // forgiving ones); empty: any may. Called on the search's thread.
  std::function<bool(const std::vector<ReplayFrame>&)> accept{};
};

struct SolveResult {
  bool found = false;
  std::vector<ReplayFrame> frames;          // ticks 1 each; the first one only starts the attempt
  int ticks = 0;                            // the completion time (running time) the replay confirms
  double seconds_to_best = 0;               // search time until the returned input was found
  double seconds_total = 0;                 // search time in all
  std::string best_partial;                 // the furthest attempt seen, in words
  std::vector<ReplayFrame> partial_frames;  // and its input
  int unconfirmed = 0;                      // found inputs the replay did not complete in their time
};

// Searches for a completing input for the level of records, timed and
// checked through control (which may end it by throwing SearchCancelled).
// Writes a progress line on progress every couple of seconds. Returns 0 when
// an input was found and the replay completes with it, 1 when none was found
// within options.seconds, 2 when the level has more than kSolverMaxObjects
// masses or goals (nothing searched).
int Search(const std::vector<level_file::Record>& records, const SolveOptions& options, SearchControl& control,
           std::ostream& progress, SolveResult& result);

}  // namespace zk
