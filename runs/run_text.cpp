// Writing and reading the run's text. The reader is strict about the two
// comment lines a run needs and about every frame, and says no to anything
// else rather than guess: a run that is not whole is not used.
#include "runs/run_text.h"

#include <cinttypes>
#include <cstdio>

#include "world/time_text.h"

namespace zk {
namespace {

constexpr std::string_view kCompleted = ": completed in ";
constexpr std::string_view kTicksTime = " ticks, time ";
constexpr std::string_view kLevelFile = "# level file: crc32 ";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Leading decimal digits of s as a number up to max, taken off s; none for
// no digit or a larger value.
std::optional<long long> TakeNumber(std::string_view& s, long long max) {
  std::size_t i = 0;
  long long value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    if (value > max) return std::nullopt;
    ++i;
  }
  if (i == 0) return std::nullopt;
  s.remove_prefix(i);
  return value;
}

bool TakeText(std::string_view& s, std::string_view text) {
  if (s.substr(0, text.size()) != text) return false;
  s.remove_prefix(text.size());
  return true;
}

// "# NAME: completed in TICKS ticks, time ...": the name and the ticks.
bool ReadHeader(std::string_view line, Recording& run) {
  if (line.substr(0, 2) != "# ") return false;
  const std::size_t at = line.rfind(kCompleted);
  if (at == std::string_view::npos || at < 2) return false;
  std::string_view rest = line.substr(at + kCompleted.size());
  const auto ticks = TakeNumber(rest, kMaxRunTicks);
  if (!ticks || *ticks == 0 || !TakeText(rest, kTicksTime)) return false;
  run.name = std::string(line.substr(2, at - 2));
  run.ticks = static_cast<int>(*ticks);
  return true;
}

// "# level file: crc32 HHHHHHHH, SIZE bytes".
bool ReadLevelLine(std::string_view line, Recording& run) {
  if (!TakeText(line, kLevelFile) || line.size() < 8) return false;
  std::uint32_t crc = 0;
  for (int i = 0; i < 8; ++i) {
    const char c = line[static_cast<std::size_t>(i)];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    crc = crc << 4 | static_cast<std::uint32_t>(digit);
  }
  line.remove_prefix(8);
  if (!TakeText(line, ", ")) return false;
  const auto size = TakeNumber(line, 1LL << 40);
  if (!size || line != " bytes") return false;
  run.crc = crc;
  run.size = *size;
  return true;
}

// The line without its comment, when anything but blanks is left of it.
std::optional<std::string_view> Content(std::string_view line) {
  line = TrimEnd(line.substr(0, line.find('#')));
  if (line.find_first_not_of(" \t\r\v\f") == std::string_view::npos) return std::nullopt;
  return line;
}

// Takes the next line (without its LF) off text.
std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

std::optional<Recording> Fail(std::string* why, const std::string& what) {
  if (why) *why = what;
  return std::nullopt;
}

}  // namespace

bool ReadFrameLine(std::string_view line, RunFrame& frame) {
  const int max[4] = {kMaxFrameTicks, 1, 1, 1};
  std::uint8_t* fields[4] = {&frame.ticks, &frame.red, &frame.blue, &frame.bonus};
  for (int i = 0; i < 4; ++i) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    const auto value = TakeNumber(line, max[i]);
    if (!value || (!line.empty() && !IsBlank(line.front()))) return false;
    *fields[i] = static_cast<std::uint8_t>(*value);
  }
  return TrimEnd(line).empty();
}

std::string FormatRun(const Recording& run) {
  char level[64];
  std::snprintf(level, sizeof level, "%08" PRIx32 ", %lld bytes\n", run.crc, run.size);
  std::string text = "# " + run.name + std::string(kCompleted) + std::to_string(run.ticks) + std::string(kTicksTime) +
                     ToBytes(TimeText(run.ticks)) + "\n" + std::string(kLevelFile) + level + "# ticks red blue bonus\n";
  text.reserve(text.size() + run.frames.size() * 9);
  for (const RunFrame& f : run.frames) {
    if (f.ticks >= 10) text += static_cast<char>('0' + f.ticks / 10 % 10);
    text += static_cast<char>('0' + f.ticks % 10);
    text += ' ';
    text += static_cast<char>('0' + f.red);
    text += ' ';
    text += static_cast<char>('0' + f.blue);
    text += ' ';
    text += static_cast<char>('0' + f.bonus);
    text += '\n';
  }
  return text;
}

std::optional<Recording> ParseRun(std::string_view text, std::string* why) {
  if (text.size() > kMaxRunBytes) return Fail(why, "longer than a run can be");
  Recording run;
  bool header = false, level = false;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::string_view line = TrimEnd(TakeLine(text));
    // The first header and level lines count; other comments are notes.
    if (!header && ReadHeader(line, run)) {
      header = true;
      continue;
    }
    if (!level && ReadLevelLine(line, run)) {
      level = true;
      continue;
    }
    const auto content = Content(line);
    if (!content) continue;
    RunFrame frame;
    if (!ReadFrameLine(*content, frame)) return Fail(why, "line " + std::to_string(number) + ": " + std::string(kFrameRule));
    if (run.frames.size() == kMaxRunFrames) return Fail(why, "more frames than a run can have");
    run.frames.push_back(frame);
  }
  if (!header) return Fail(why, "no line \"# NAME: completed in TICKS ticks, time SECONDS\"");
  if (!level) return Fail(why, "no line \"# level file: crc32 HHHHHHHH, SIZE bytes\"");
  if (run.frames.empty()) return Fail(why, "no frame");
  return run;
}

std::optional<std::vector<RunFrame>> ParseFrames(std::string_view text, int& bad_line) {
  std::vector<RunFrame> frames;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const auto content = Content(TakeLine(text));
    if (!content) continue;
    RunFrame frame;
    if (!ReadFrameLine(*content, frame)) {
      bad_line = number;
      return std::nullopt;
    }
    frames.push_back(frame);
  }
  return frames;
}

std::optional<std::string> ReadRunText(Stream& in, std::string* why) {
  // The size first: a file of gigabytes is refused without reading it, and
  // the stream never reads past the size it had when it was opened.
  if (in.Size() > static_cast<long long>(kMaxRunBytes)) {
    if (why) *why = "longer than a run can be";
    return std::nullopt;
  }
  return in.ReadRest();
}

std::string_view LevelStem(std::string_view os_path) {
  const std::size_t slash = os_path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? os_path : os_path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace zk
