// The run file: the frames of one completed attempt, the time they make and
// the level file they were made on. Its text is the level tool's replay input
// (zugkraft-lvl replay plays it as it is): a header comment, a comment naming
// the level file's CRC-32 and size, then one "ticks red blue bonus" line a
// frame. Depends on the tick rate (world/world_state.h) and Ga::TS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/world_state.h"

namespace zk {

// One frame of an attempt as the attempt frame takes it (Attempt::Frame).
struct RunFrame {
  std::uint8_t ticks = 0;  // timer ticks of the frame, 0-10
  std::uint8_t red = 0;    // keys held, 0 or 1
  std::uint8_t blue = 0;
  std::uint8_t bonus = 0;
  bool operator==(const RunFrame&) const = default;
};

// Limits that keep a damaged or foreign file from taking the memory of a
// ghost: two hours of play at most, and a file that size can hold.
constexpr int kMaxRunTicks = kTickRate * 60 * 60 * 2;
constexpr std::size_t kMaxRunFrames = 600000;
constexpr std::size_t kMaxRunBytes = 8 << 20;

// A run as its file holds it.
struct Recording {
  std::string name;      // the level's name as its file name gives it (UTF-8)
  int ticks = 0;         // the completion time it claims, in ticks
  std::uint32_t crc = 0; // CRC-32 and size of the level file it was made on
  long long size = -1;
  std::vector<RunFrame> frames;  // from the frame that started the attempt to the one that ended it
};

// The run's text:
//   # NAME: completed in TICKS ticks, time SECONDS
//   # level file: crc32 HHHHHHHH, SIZE bytes
//   # ticks red blue bonus
//   1 1 0 0
//   ...
std::string FormatRun(const Recording& run);

// The run in text, or none when the text is not a whole run: no header or no
// level line, a frame line that is not four numbers in range, no frame, or
// more than the limits allow. Other comment lines and blank lines are
// skipped, "#" ends a frame line, CR and tabs count as blanks (as the level
// tool reads it). why, when given, says what is wrong.
std::optional<Recording> ParseRun(std::string_view text, std::string* why = nullptr);

// The level name in a level file's OS path: the file name without folder and
// extension, in the path's own bytes ("lvl/26 K\xC3\xA4fig.mvq" -> "26 K\xC3\xA4fig").
std::string_view LevelStem(std::string_view os_path);

}  // namespace zk
