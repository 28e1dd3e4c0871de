// The leeway of a recorded input: every change of the colour keys moved
// earlier and later, one frame at a time, each variant played through the
// attempt frame the game runs (Attempt::Frame) on the level loaded once.
#include "tools/level_tool/leeway.h"

#include <cstdio>
#include <memory>

#include "world/attempt.h"
#include "world/level.h"
#include "world/world_state.h"

namespace zk::lvl {
namespace {

// Frames the input is played on past its end, its last keys held: 10 s.
constexpr int kPlayOn = 500;

bool SameColours(const ReplayFrame& a, const ReplayFrame& b) { return a.red == b.red && a.blue == b.blue; }

// Plays frames, then the last frame's keys on, and says whether the attempt
// completes.
bool Completes(Attempt& a, const std::vector<ReplayFrame>& frames) {
  a.Re();
  for (const ReplayFrame& f : frames) {
    if (a.Frame(f.ticks, f.red, f.blue, f.bonus) >= kPhaseFailed) break;
  }
  const ReplayFrame last = frames.empty() ? ReplayFrame{1, 0, 0, 0} : frames.back();
  for (int i = 0; i < kPlayOn && a.step.phase < kPhaseFailed; ++i) a.Frame(1, last.red, last.blue, last.bonus);
  return a.step.phase == kPhaseCompleted;
}

// How far the colour change at index i may move by step (-1 earlier, +1
// later), up to limit frames (the neighbour), max_shift at most; open when
// the largest move tried still completed and the neighbour was not reached.
int Reach(Attempt& a, const std::vector<ReplayFrame>& frames, int i, int step, int limit, int max_shift, bool& open) {
  const ReplayFrame keys = frames[static_cast<std::size_t>(step < 0 ? i : i - 1)];
  int reach = 0;
  open = false;
  for (int d = 1; d <= max_shift; ++d) {
    if (d > limit) return reach;
    std::vector<ReplayFrame> moved = frames;
    // Moved past the input's end, the change comes after its last frame.
    while (static_cast<int>(moved.size()) < i + d + 1) moved.push_back(moved.back());
    const int first = step < 0 ? i - d : i, end = step < 0 ? i : i + d;
    for (int k = first; k < end; ++k) {
      moved[static_cast<std::size_t>(k)].red = keys.red;
      moved[static_cast<std::size_t>(k)].blue = keys.blue;
    }
    if (!Completes(a, moved)) return reach;
    reach = d;
  }
  open = true;
  return reach;
}

}  // namespace

std::string KeysInWords(const ReplayFrame& frame) {
  std::string words;
  for (const auto& [held, name] : {std::pair{frame.red, "red"}, {frame.blue, "blue"}, {frame.bonus, "bonus"}}) {
    if (!held) continue;
    if (!words.empty()) words += '+';
    words += name;
  }
  return words.empty() ? "none" : words;
}

int MeasureLeeway(const std::string& level_path, const std::vector<ReplayFrame>& frames, int max_shift,
                  LeewayResult& result, std::ostream& err) {
  result = LeewayResult{};
  const std::shared_ptr<TL> level = TL::LdOs(level_path);
  if (!level) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  MeasureLeeway(level, frames, max_shift, result);
  return 0;
}

void MeasureLeeway(const std::shared_ptr<TL>& level, const std::vector<ReplayFrame>& frames, int max_shift,
                   LeewayResult& result) {
  result = LeewayResult{};
  Attempt a;
  a.level = level;
  result.completes = Completes(a, frames);
  // Index 0 only starts the attempt: changes are counted from index 2 on.
  std::vector<int> colour_changes;
  for (std::size_t i = 2; i < frames.size(); ++i) {
    const ReplayFrame &before = frames[i - 1], &now = frames[i];
    KeyChange change;
    change.frame = static_cast<int>(i) + 1;
    change.from = before;
    change.to = now;
    if (!SameColours(before, now)) {
      colour_changes.push_back(static_cast<int>(result.changes.size()));
    } else if (before.bonus != now.bonus) {
      change.slow_only = true;
    } else {
      continue;
    }
    result.changes.push_back(change);
  }
  if (!result.completes) return;
  const int n = static_cast<int>(frames.size());
  for (std::size_t j = 0; j < colour_changes.size(); ++j) {
    KeyChange& change = result.changes[static_cast<std::size_t>(colour_changes[j])];
    const int i = change.frame - 1;
    // A move ends where it would take the last frame of a neighbouring
    // stretch of colour keys (or frame index 1, the first that runs).
    const int prev = j == 0 ? 1 : result.changes[static_cast<std::size_t>(colour_changes[j - 1])].frame - 1;
    const int next = j + 1 < colour_changes.size()
                         ? result.changes[static_cast<std::size_t>(colour_changes[j + 1])].frame - 1
                         : n + max_shift + 1;
    change.early = Reach(a, frames, i, -1, i - prev - 1, max_shift, change.early_open);
    change.late = Reach(a, frames, i, +1, next - i - 1, max_shift, change.late_open);
    if (result.decisive < 0 || change.Leeway() < result.Leeway()) result.decisive = colour_changes[j];
  }
}

std::string FormatLeeway(const LeewayResult& result) {
  if (!result.completes) return "leeway: the input does not complete the level\n";
  std::string text;
  char line[200];
  auto describe = [&](const KeyChange& c) {
    if (c.slow_only) {
      std::snprintf(line, sizeof line, "frame %d, %s -> %s, slow motion only: not moved", c.frame,
                    KeysInWords(c.from).c_str(), KeysInWords(c.to).c_str());
    } else {
      std::snprintf(line, sizeof line, "frame %d, %s -> %s, -%d%s ... +%d%s", c.frame, KeysInWords(c.from).c_str(),
                    KeysInWords(c.to).c_str(), c.early, c.early_open ? " or more" : "", c.late,
                    c.late_open ? " or more" : "");
    }
    return std::string(line);
  };
  for (const KeyChange& c : result.changes) text += "change at " + describe(c) + '\n';
  if (result.decisive < 0) return text + "leeway: no change of the red or blue key\n";
  const KeyChange& d = result.changes[static_cast<std::size_t>(result.decisive)];
  std::snprintf(line, sizeof line, "leeway: %d frames (%s)\n", d.Leeway(), describe(d).c_str());
  return text + line;
}

}  // namespace zk::lvl
