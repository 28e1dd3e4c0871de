// The run's text: a header comment with the time it claims, a comment naming
// the level file's CRC-32 and size, then one "ticks red blue bonus" line a
// frame; also what the level tool's replay reads (the frame lines alone).
// The one reader and writer of that text, with the limits that keep a
// damaged or foreign file from taking a ghost's memory. Depends on the tick
// rate (world/world_state.h), the time text (world/time_text.h) and streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "runs/run_frame.h"
#include "world/world_state.h"

namespace zk {

// Two hours of play at most, and a file that size can hold.
constexpr int kMaxRunTicks = kTickRate * 60 * 60 * 2;
constexpr std::size_t kMaxRunFrames = 600000;
constexpr std::size_t kMaxRunBytes = 8 << 20;

// A run as its file holds it.
struct Recording {
  std::string name;      // the level's name as its file name gives it (UTF-8)
  int ticks = 0;         // the completion time it claims, in ticks, 1-kMaxRunTicks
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
// skipped, "#" ends a frame line, CR and tabs count as blanks. why, when
// given, says what is wrong.
std::optional<Recording> ParseRun(std::string_view text, std::string* why = nullptr);

// What every frame line must be, as the messages about a bad one say it.
inline constexpr std::string_view kFrameRule = "a frame is \"ticks red blue bonus\": ticks 0-10, each key 0 or 1";

// One frame line without its comment: four numbers in range, separated and
// surrounded by blanks (space, tab, CR, VT, FF). false for anything else.
bool ReadFrameLine(std::string_view line, RunFrame& frame);

// Every frame of a text of frame lines (a replay input, a solution, a run):
// blank lines and "#" comments are skipped. None at the first other line,
// whose number (1 for the first) goes to bad_line.
std::optional<std::vector<RunFrame>> ParseFrames(std::string_view text, int& bad_line);

// The text of an opened run file, refused before a byte is read when the
// file is larger than a run can be (why: "longer than a run can be"), and
// never read past kMaxRunBytes + 1 bytes should it grow meanwhile.
std::optional<std::string> ReadRunText(Stream& in, std::string* why = nullptr);

// The level name in a level file's OS path: the file name without folder and
// extension, in the path's own bytes ("lvl/26 K\xC3\xA4fig.mvq" -> "26 K\xC3\xA4fig").
std::string_view LevelStem(std::string_view os_path);

}  // namespace zk
