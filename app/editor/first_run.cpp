// Writing the solver's solution as a level's first run.
#include "app/editor/first_run.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

#include "app/game_screen.h"
#include "app/player_files.h"

namespace zk {

std::uint32_t EdFirstRun::Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string EdFirstRun::PathFor(const std::string& level_path) {
  std::string stem = level_path.substr(level_path.rfind('/') + 1);
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  std::string folder = "runs";
  if (!PortableDataFolder()) {
    const std::string base = XdgBase("XDG_DATA_HOME", ".local/share");
    if (base.empty()) return "";
    folder = base + "/zugkraft/runs";
  }
  return folder + "/" + stem + ".run";
}

std::string EdFirstRun::Text(std::string_view name_utf8, std::string_view level_bytes, const Solution& solution) {
  char level[64];
  std::snprintf(level, sizeof level, "%08" PRIx32 ", %zu bytes\n", Crc32(level_bytes), level_bytes.size());
  std::string text = "# " + std::string(name_utf8) + ": completed in " + std::to_string(solution.ticks) +
                     " ticks, time " + ToBytes(Ga::TS(solution.ticks)) + "\n# level file: crc32 " + level +
                     "# ticks red blue bonus\n";
  for (const ReplayFrame& f : solution.frames) {
    text += std::to_string(f.ticks) + " " + std::to_string(f.red) + " " + std::to_string(f.blue) + " " +
            std::to_string(f.bonus) + "\n";
  }
  return text;
}

bool EdFirstRun::Save(const std::string& level_path, std::string_view level_bytes, const Solution& solution) {
  const std::string path = PathFor(level_path);
  struct stat st {};
  if (path.empty() || solution.frames.empty() || stat(path.c_str(), &st) == 0) return false;
  std::string stem = level_path.substr(level_path.rfind('/') + 1);
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  return SavePlayerBytes(path, Text(stem, level_bytes, solution));
}

}  // namespace zk
