// The replay: the input read by the runs' reader of frame lines, then played
// by the runs' replay loop frame by frame with the input's ticks and keys,
// as the game screen drives its own attempt.
#include "tools/level_tool/replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "runs/run_play.h"
#include "runs/run_text.h"
#include "world/attempt.h"
#include "world/level.h"
#include "world/time_text.h"
#include "world/world_state.h"

namespace zk::lvl {

std::optional<std::vector<ReplayFrame>> ParseReplayInput(std::string_view text, LineError& error) {
  int bad_line = 0;
  auto frames = ParseFrames(text, bad_line);
  if (!frames) error = {bad_line, std::string(kFrameRule)};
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
  const std::unique_ptr<TL> level = TL::LdOs(level_path);
  if (!level) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  // The attempt as the level list starts it, played to its end. Each frame
  // after the end would change nothing: its line repeats the last one.
  RunPlay play(*level, frames);
  const RunResult& played = play.PlayOn({.ticks = std::numeric_limits<int>::max()},
                                        [&out](const Attempt& a) { PrintState(a, out); });
  for (std::size_t i = played.frames; i < frames.size(); ++i) PrintState(play.attempt(), out);
  const int phase = played.phase;
  const char* result = phase == kPhaseCompleted ? "completed" : phase == kPhaseFailed ? "failed" : "running";
  out << "result: " << result << " ticks=" << played.ticks << " time=" << ToBytes(TimeText(played.ticks)) << '\n';
  return 0;
}

}  // namespace zk::lvl
