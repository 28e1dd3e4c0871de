// The search's course: the root attempt, the grid and its distance fields,
// the simple plans with two fifths of the time, then beams of width 250,
// 1000 and 4000 (or the one width asked for) while time is left, each
// bounded by the best time found so far.
#include "solver/search.h"

#include <limits>
#include <optional>

#include "base/str.h"
#include "solver/beam.h"
#include "solver/grid.h"
#include "solver/plans.h"
#include "solver/sim.h"
#include "world/level.h"
#include "world/time_text.h"
#include "world/world_state.h"

namespace zk {

using namespace solver;

int Search(const std::vector<level_file::Record>& records, const SolveOptions& options, SearchControl& control,
           std::ostream& progress, SolveResult& result) {
  const double seconds = std::max(0.0, options.seconds);
  result = SolveResult{};
  const std::shared_ptr<TL> level = TL::FromRecords(records, Str());
  if (level->ms.size() > kMaxObjects || level->gs.size() > kMaxObjects) return 2;
  if (level->gs.empty()) {
    // The last goal reached completes an attempt: without goals none ends so.
    result.best_partial = "nothing, the level has no goals";
    return 1;
  }
  AttemptState root{};
  {
    Sim sim(level, control);
    sim.Start();
    sim.Store(root);
  }
  const Grid grid(*level, control);
  std::vector<std::vector<float>> goal_fields, mass_fields;
  for (const TG& g : level->gs) goal_fields.push_back(grid.FieldTo(g.px, g.py, kGoalReach));
  for (const TM& m : level->ms) mass_fields.push_back(grid.FieldTo(m.px, m.py, kMassReach));

  // The replay has the last word: only what it completes is handed out.
  auto take = [&](const std::optional<Solution>& found) {
    if (!found || (result.found && found->ticks >= result.ticks)) return false;
    const int ticks = ReplayTicks(records, found->frames);
    if (ticks != found->ticks) {
      ++result.unconfirmed;
      progress << "solve: the replay does not confirm a found input (" << ticks << " against " << found->ticks
               << " ticks); the search and the game disagree\n";
      return false;
    }
    result.found = true;
    result.frames = found->frames;
    result.ticks = found->ticks;
    result.seconds_to_best = control.Elapsed();
    return true;
  };

  // Simple plans first, with at most two fifths of the time.
  if (options.width == 0) {
    Plans plans(level, root, options, seconds * 2 / 5, control);
    take(plans.Run());
    progress << "solve: " << static_cast<int>(control.Elapsed()) << " s, simple plans: "
             << (result.found ? "best time " + ToBytes(TimeText(result.ticks)) : std::string("none completes")) << '\n';
    progress.flush();
  }

  std::vector<int> widths = {250, 1000, 4000};
  if (options.width > 0) widths = {options.width};
  double next_report = control.Elapsed() + 2;
  Furthest furthest{-std::numeric_limits<double>::infinity(), {}, {}};
  for (int width : widths) {
    Beam beam(level, root, grid, goal_fields, mass_fields, options, width, control);
    take(beam.Run(seconds, result.found ? result.ticks : 0, progress, next_report, furthest));
    if (beam.TimedOut() || control.Elapsed() >= seconds) break;
  }
  result.best_partial = std::move(furthest.words);
  result.partial_frames = std::move(furthest.frames);
  result.seconds_total = control.Elapsed();
  return result.found ? 0 : 1;
}

}  // namespace zk
