// The solver's solution saved as a level's first run: runs/NAME.run in the
// player's folder (beside settings.dat in a portable data folder, else
// $XDG_DATA_HOME/zugkraft/runs), in the run file's text, the level tool's
// replay input with the level file's CRC-32 and size. A run already there
// is the player's and stays. Depends on the solver's Solution and
// app/player_files.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "solver/input.h"

namespace zk {

class EdFirstRun {
 public:
  // The run file of the level file at level_path; "" without a folder.
  static std::string PathFor(const std::string& level_path);
  // The run's text: a header with the level's name and time, the level
  // file's CRC-32 and size, then a "ticks red blue bonus" line a frame.
  static std::string Text(std::string_view name_utf8, std::string_view level_bytes, const Solution& solution);
  // Saves the solution as the run of the level file at level_path (whose
  // bytes are level_bytes) unless it has one. true when it was saved.
  static bool Save(const std::string& level_path, std::string_view level_bytes, const Solution& solution);
  // CRC-32 (zlib's, reflected polynomial 0xEDB88320).
  static std::uint32_t Crc32(std::string_view bytes);
};

}  // namespace zk
