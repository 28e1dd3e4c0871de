// The search's view of an attempt: the few values a frame changes
// (AttemptState), loaded into the search's own level and attempt, run one
// frame of one tick through the game's attempt frame (Attempt::Frame), so
// that a found input replays to the same bits, and stored back. Also the
// keys as bits and the input of held key segments. Depends on world/.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "solver/input.h"
#include "solver/search_control.h"
#include "world/attempt.h"
#include "world/level.h"

namespace zk::solver {

constexpr int kMaxObjects = 64;  // masses or goals the search can keep apart

// Keys of an action, as bits.
constexpr int kRed = 1, kBlue = 2, kBonus = 4;

// Everything of an attempt that a frame can change. The polygons only change
// their colour, which the step never reads.
struct AttemptState {
  double px, py, vx, vy;
  std::uint64_t goals;  // bit g: goal g reached
  int gsr;
  int bonus;     // frames of slow motion left
  int time;      // running time in ticks (one per frame)
  int switches;  // key changes so far: fewer make an input easier to play
  std::array<std::uint8_t, kMaxObjects> ms;
};

// An attempt on the search's level, loaded from an AttemptState and stored
// back. Every frame passes the search's checkpoint.
class Sim {
 public:
  Sim(std::shared_ptr<TL> level, SearchControl& control) : level_(std::move(level)), control_(control) {
    a_.level = level_;
  }

  // The attempt as the level list starts it, after the frame whose key
  // starts it (that frame moves nothing, whichever key it is).
  void Start() {
    a_.Re();
    a_.Frame(1, 1, 0, 0);
  }

  void Load(const AttemptState& s) {
    TB& b = *level_->b;
    b.px = s.px;
    b.py = s.py;
    b.vx = s.vx;
    b.vy = s.vy;
    b.ax = b.ay = 0;
    b.s = TB::kInPlay;
    for (std::size_t i = 0; i < level_->ms.size(); ++i) level_->ms[i].s = s.ms[i];
    for (std::size_t g = 0; g < level_->gs.size(); ++g) level_->gs[g].s = (s.goals >> g) & 1 ? TG::kReached : TG::kOpen;
    level_->gsr = s.gsr;
    a_.bonusLeft = s.bonus;
    a_.runTime = s.time;
    a_.step.phase = kPhaseRunning;  // only running attempts are kept
  }

  void Store(AttemptState& s) const {
    const TB& b = *level_->b;
    s.px = b.px;
    s.py = b.py;
    s.vx = b.vx;
    s.vy = b.vy;
    for (std::size_t i = 0; i < level_->ms.size(); ++i) s.ms[i] = static_cast<std::uint8_t>(level_->ms[i].s);
    s.goals = 0;
    for (std::size_t g = 0; g < level_->gs.size(); ++g) {
      if (level_->gs[g].s == TG::kReached) s.goals |= std::uint64_t{1} << g;
    }
    s.gsr = level_->gsr;
    s.bonus = a_.bonusLeft;
    s.time = a_.runTime;
  }

  // One frame of one tick with the keys held; bonus and time are kept in s
  // as well. Returns the phase after it.
  int Frame(AttemptState& s, int keys) {
    control_.Check();
    const int phase = a_.Frame(1, keys & kRed ? 1 : 0, keys & kBlue ? 1 : 0, keys & kBonus ? 1 : 0);
    s.bonus = a_.bonusLeft;
    s.time = a_.runTime;
    return phase;
  }

  double Px() const { return level_->b->px; }
  double Py() const { return level_->b->py; }

 private:
  std::shared_ptr<TL> level_;
  SearchControl& control_;
  Attempt a_;
};

// The frame of an action's keys, one tick long.
inline ReplayFrame FrameOf(int keys) { return {1, keys & kRed ? 1 : 0, keys & kBlue ? 1 : 0, keys & kBonus ? 1 : 0}; }

// The input of held segments (keys, frames): the start frame, which only
// starts the attempt, with the first segment's colour keys, then the rest.
inline std::vector<ReplayFrame> InputOf(const std::vector<std::pair<int, int>>& segments) {
  std::vector<ReplayFrame> frames = {FrameOf(segments.front().first & (kRed | kBlue))};
  for (const auto& [keys, count] : segments) frames.insert(frames.end(), count, FrameOf(keys));
  return frames;
}

// Where a kept attempt's ball may be: below the header band (80 pixels) and
// at least 8 pixels above the bottom edge.
inline bool InField(double px, double py) { return px >= 0 && px <= kFieldW && py >= kHeaderH && py <= kFieldH - 8; }

}  // namespace zk::solver
