// Writing the solver's solution as a level's first run.
#include "app/editor/first_run.h"

#include <cstdio>

#include "app/player_files.h"
#include "base/crc32.h"
#include "base/os.h"
#include "runs/run_text.h"

namespace zk {

bool EdFirstRun::Save(const std::string& level_path, std::string_view level_bytes, const Solution& solution) {
  if (solution.frames.empty() || solution.ticks <= 0 || solution.ticks > kMaxRunTicks) return false;
  const std::string_view stem = LevelStem(level_path);
  const PlayerFile file = RunFile(stem);
  if (file.own.empty()) return false;
  if (std::FILE* there = FopenOs(file.own, "rb")) {
    std::fclose(there);
    return false;
  }
  Recording run;
  // The name goes into the header line: a control byte must not split it.
  for (const char c : stem) run.name += static_cast<unsigned char>(c) < 32 ? '?' : c;
  run.ticks = solution.ticks;
  run.crc = Crc32(level_bytes);
  run.size = static_cast<long long>(level_bytes.size());
  run.frames = solution.frames;
  return SavePlayerBytes(file, FormatRun(run));
}

}  // namespace zk
