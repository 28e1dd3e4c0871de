// The replay: input parsing, then an attempt (world/attempt.h) driven frame
// by frame with the input's ticks and keys, as the game screen drives its own.
#include "tools/level_tool/replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/game_screen.h"
#include "world/attempt.h"
#include "world/level.h"
#include "world/world_state.h"

namespace zk::lvl {

std::optional<std::vector<ReplayFrame>> ParseReplayInput(std::string_view text, LineError& error) {
  std::vector<ReplayFrame> frames;
  for (const TokenLine& line : TokenLines(text)) {
    const auto& t = line.tokens;
    std::optional<int> ticks, red, blue, bonus;
    if (t.size() == 4) {
      ticks = ParseNumber(t[0], kMaxFrameTicks);
      red = ParseNumber(t[1], 1);
      blue = ParseNumber(t[2], 1);
      bonus = ParseNumber(t[3], 1);
    }
    if (!ticks || !red || !blue || !bonus) {
      error = {line.number, "a frame is \"ticks red blue bonus\": ticks 0-10, each key 0 or 1"};
      return std::nullopt;
    }
    frames.push_back({*ticks, *red, *blue, *bonus});
  }
  return frames;
}

namespace {

// Appends an int, or a double as printf's "%.17g" would write it (to_chars
// in general form with a precision is specified to match it, and is faster).
char* Put(char* at, char* end, int v) { return std::to_chars(at, end, v).ptr; }
#ifdef __EMSCRIPTEN__
// The web build's C++ library has no to_chars for doubles.
char* Put(char* at, char* end, double v) {
  const int n = std::snprintf(at, static_cast<std::size_t>(end - at), "%.17g", v);
  return at + std::min<std::ptrdiff_t>(n, end - at - 1);
}
#else
char* Put(char* at, char* end, double v) { return std::to_chars(at, end, v, std::chars_format::general, 17).ptr; }
#endif

// One frame's state line.
void PrintState(const Attempt& a, std::ostream& out) {
  const TL& level = *a.level;
  const TB& b = *level.b;
  char line[256];
  char* const end = line + sizeof line;
  char* at = line;
  for (int v : {a.step.phase, a.runTime, a.bonusLeft, level.gsr, b.s}) {
    at = Put(at, end, v);
    *at++ = ' ';
  }
  for (double v : {b.px, b.py, b.vx, b.vy}) {
    at = Put(at, end, v);
    *at++ = ' ';
  }
  at[-1] = '\n';
  out.write(line, at - line);
}

}  // namespace

int RunReplay(const std::string& level_path, const std::vector<ReplayFrame>& frames, std::ostream& out,
              std::ostream& err) {
  Attempt a;
  a.level = TL::LdOs(level_path);
  if (!a.level) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  // The attempt as the level list starts it.
  a.Re();
  for (const ReplayFrame& f : frames) {
    a.Frame(f.ticks, f.red, f.blue, f.bonus);
    PrintState(a, out);
  }
  const int phase = a.step.phase;
  const char* result = phase == kPhaseCompleted ? "completed" : phase == kPhaseFailed ? "failed" : "running";
  out << "result: " << result << " ticks=" << a.runTime << " time=" << ToBytes(Ga::TS(a.runTime)) << '\n';
  return 0;
}

}  // namespace zk::lvl
