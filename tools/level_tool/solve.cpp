// The level tool's solve: reads the level file as the game reads it, runs
// the solver's search on its records with the wall clock, and writes what
// it found in the replay's form.
#include "tools/level_tool/solve.h"

#include "base/str.h"
#include "base/stream.h"
#include "tools/level_tool/leeway.h"
#include "world/level.h"
#include "world/level_file.h"
#include "world/time_text.h"

namespace zk::lvl {

int Solve(const std::string& level_path, const SolveOptions& options, std::ostream& progress, std::ostream& err,
          SolveResult& result) {
  SearchControl control;  // the search's time runs from here
  result = SolveResult{};
  // The game's reader decides what a level is, and names a file cut short.
  std::optional<std::vector<level_file::Record>> records;
  if (TL::LdOs(level_path)) {
    if (const auto file = Stream::OpenReadOs(level_path)) records = level_file::DecodeLevel(file->ReadRest()).records;
  }
  if (!records) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  // A forgiving input only, when asked: measured on a copy of the level of
  // its own, which the search's attempts never touch.
  zk::SolveOptions search = options;
  const std::shared_ptr<TL> check_level = options.leeway > 0 ? TL::LdOs(level_path) : nullptr;
  if (check_level) {
    search.accept = [&check_level, &options](const std::vector<ReplayFrame>& frames) {
      LeewayResult leeway;
      MeasureLeeway(check_level, frames, options.leeway, leeway);
      return leeway.completes && leeway.Leeway() >= options.leeway;
    };
  }
  const int code = Search(*records, search, control, progress, result);
  if (code == 2) {
    err << "zugkraft-lvl: " << level_path << " has more than " << kSolverMaxObjects
        << " masses or goals, more than the solver handles\n";
  }
  return code;
}

std::string FormatSolution(const SolveResult& result, const std::string& level_name) {
  std::string text = "# " + level_name + ": completed in " + std::to_string(result.ticks) + " ticks, time " +
                     ToBytes(TimeText(result.ticks)) + "\n# ticks red blue bonus\n";
  for (const ReplayFrame& f : result.frames) {
    text += std::to_string(f.ticks) + ' ' + std::to_string(f.red) + ' ' + std::to_string(f.blue) + ' ' +
            std::to_string(f.bonus) + '\n';
  }
  return text;
}

}  // namespace zk::lvl
