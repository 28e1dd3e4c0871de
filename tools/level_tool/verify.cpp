// verify and verify-best: the run files read by the runs' reader
// (runs/run_text.h) and played by their replay (runs/run_play.h), as the
// game reads and plays them, so the tool and the game agree on what a run
// proves.
#include "tools/level_tool/verify.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/paths.h"
#include "runs/run_play.h"
#include "runs/run_proof.h"
#include "runs/run_text.h"
#include "tools/level_tool/tokens.h"
#include "world/level.h"
#include "world/time_text.h"
#include "world/world_state.h"

namespace zk::lvl {
namespace {

namespace fs = std::filesystem;

std::string Time(int ticks) { return ToBytes(TimeText(ticks)); }

// The best times of a best.dat as the game reads them: by the name before
// the last " > ", the last line naming it winning; a time of 0 or less is none.
std::map<Str, int> ReadBestTimes(const std::string& text) {
  std::map<Str, int> times;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of(std::string_view("\n\0", 2), pos);
    if (end == std::string::npos) end = text.size();
    std::string bytes = text.substr(pos, end - pos);
    pos = end + 1;
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    const Str line = FromBytes(bytes);
    const std::size_t at = line.rfind(u" > ");
    const Str name = at == Str::npos ? Str() : line.substr(0, at);
    const std::size_t from = at == Str::npos ? 2 : at + 3;
    times[name] = std::max(0, StrToInt(from < line.size() ? line.substr(from) : Str()));
  }
  return times;
}

// The levels of the folders, by name, a later folder's level replacing an
// earlier one's of the same name (the player's own replace the shipped).
std::map<Str, std::shared_ptr<TL>> LoadLevels(const std::vector<std::string>& folders) {
  std::map<Str, std::shared_ptr<TL>> levels;
  for (const std::string& folder : folders) {
    for (const std::string& entry : ListDirOsPath(folder)) {
      if (std::shared_ptr<TL> level = TL::LdOs(folder + "/" + entry)) levels[level->n] = level;
    }
  }
  return levels;
}

}  // namespace

int VerifyRun(const std::string& level_path, const std::string& run_path, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<TL> level = TL::LdOs(level_path);
  if (!level) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  const auto text = ReadWholeFile(run_path);
  if (!text) {
    err << "zugkraft-lvl: cannot read " << run_path << '\n';
    return 2;
  }
  std::string why;
  const auto run = ParseRun(*text, &why);
  if (!run) {
    err << "zugkraft-lvl: " << run_path << " is not a run: " << why << '\n';
    return 2;
  }
  const RunResult result = PlayRun(*level, run->frames);
  const std::string differs = RunDifferences(level->src, *run, result);
  out << ToUtf8(level->n) << ": " << Outcome(result.phase, result.ticks) << ": "
      << (differs.empty() ? "as the run claims" : "differs: " + differs) << '\n';
  return differs.empty() ? 0 : 1;
}

int VerifyBest(const std::string& folder_arg, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  const fs::path folder = fs::absolute(folder_arg, ec);
  const std::string best_path = (folder / "lvl" / "best.dat").string();
  const auto best_text = ReadWholeFile(best_path);
  if (ec || !best_text) {
    err << "zugkraft-lvl: cannot read " << best_path << '\n';
    return 2;
  }
  std::vector<std::string> level_folders;
  if (!fs::is_directory(folder / "gfx", ec)) {
    // The XDG layout: the shipped levels are in the game's data folder.
    const DataFolder data = EnterDataFolder();
    if (!data.path.empty() && data.error == 0) level_folders.push_back(data.path + "/lvl");
  }
  level_folders.push_back((folder / "lvl").string());
  const std::map<Str, int> times = ReadBestTimes(*best_text);
  int checked = 0, failed = 0;
  for (const auto& [name, level] : LoadLevels(level_folders)) {
    // A name is matched in the form a line of best.dat stores it.
    const std::string stored = ToBytes(name);
    if (stored.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) continue;
    const auto time = times.find(FromBytes(stored));
    if (time == times.end() || time->second <= 0) continue;
    const fs::path run_path = folder / "runs" / (std::string(LevelStem(level->src.path)) + ".run");
    if (!fs::is_regular_file(run_path, ec)) continue;
    ++checked;
    const int bt = time->second;
    std::string why;
    const auto text = ReadWholeFile(run_path.string());
    const auto run = text ? ParseRun(*text, &why) : std::nullopt;
    if (!text) why = "cannot be read";
    std::string problem;
    if (!run) {
      problem = "the run is not whole: " + why;
    } else {
      const RunResult result = PlayRun(*level, run->frames);
      problem = RunDifferences(level->src, *run, result);
      if (problem.empty() && run->ticks != bt) problem = "the run proves " + Outcome(kPhaseCompleted, run->ticks);
    }
    if (!problem.empty()) ++failed;
    out << ToUtf8(name) << ": best time " << Time(bt) << " (" << bt << " ticks): "
        << (problem.empty() ? "proved by its run" : "not proved: " + problem) << '\n';
  }
  if (checked == 0) out << "no best time in " << folder.string() << " has a run\n";
  return failed ? 1 : 0;
}

}  // namespace zk::lvl
