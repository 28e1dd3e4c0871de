// How forgiving a recorded input is: each change of the colour keys moved a
// frame at a time earlier and later, the rest of the input as it is, until
// the attempt no longer completes. The change that forgives the least is the
// decisive one; its leeway is what a player's timing needs.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/level_tool/replay.h"
#include "world/level.h"

namespace zk::lvl {

// One key change: the frame (1-based, as the input's lines count) from which
// the new keys are held, and how far it may move and still complete.
struct KeyChange {
  int frame = 0;
  ReplayFrame from, to;     // the keys before and from the change
  int early = 0, late = 0;  // frames it may move each way, every move completing
  // No move up to the limit failed that way: the leeway is at least that.
  bool early_open = false, late_open = false;
  // Only the slow-motion key changes: not moved. Moving it would move the
  // moment of every later frame, and a player times the keys by the ball.
  bool slow_only = false;
  static constexpr int kSlowOnly = 1 << 30;
  int Leeway() const { return slow_only ? kSlowOnly : (early < late ? early : late); }
};

struct LeewayResult {
  bool completes = false;          // the input as it is completes the level
  std::vector<KeyChange> changes;  // in input order
  int decisive = -1;               // index of the change with the least leeway; -1: no red or blue change
  int Leeway() const {
    return decisive < 0 ? KeyChange::kSlowOnly : changes[static_cast<std::size_t>(decisive)].Leeway();
  }
};

// Measures every key change of frames on the level file at level_path. A
// change of the red or blue key moves up to max_shift frames each way: the
// frames it passes take the colour keys of its other side and keep their
// slow-motion key. It moves only between its neighbouring colour changes
// (reaching one is as far as it goes: that limits its leeway) and never onto
// the first two frames (the first only starts the attempt). The input is
// played on past its end with its last frame's keys held, for up to 10 s,
// so that a later completion counts. Changes of the slow-motion key alone
// are listed, not moved. Returns 0, or 2 with a message on err when the
// file is not a level.
int MeasureLeeway(const std::string& level_path, const std::vector<ReplayFrame>& frames, int max_shift,
                  LeewayResult& result, std::ostream& err);
// The same on a level already loaded; its objects are left in some
// attempt's state.
void MeasureLeeway(const std::shared_ptr<TL>& level, const std::vector<ReplayFrame>& frames, int max_shift,
                   LeewayResult& result);

// The report: one line per change, then "leeway: ..." naming the decisive
// change, or saying that there is no change of the red or blue key.
std::string FormatLeeway(const LeewayResult& result);

// The keys of a frame in words: "red+blue", "blue+bonus", "none".
std::string KeysInWords(const ReplayFrame& frame);

}  // namespace zk::lvl
