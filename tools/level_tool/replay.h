// Replaying one attempt of a level through the runs' replay (runs/run_play.h),
// which plays the game screen's own attempt frame: one input line per frame
// ("ticks red blue bonus"), one line of state printed per frame, and a
// closing result line.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runs/run_frame.h"
#include "tools/level_tool/tokens.h"

namespace zk::lvl {

// One frame's input: ticks, then the red, blue and bonus keys.
using ReplayFrame = zk::RunFrame;

// The frames of a replay input, or nothing with the first bad line. Blank
// lines and "#" comments are skipped.
std::optional<std::vector<ReplayFrame>> ParseReplayInput(std::string_view text, LineError& error);

// Plays the frames on the level file at level_path as the game screen would
// after the level list started it, writing after each frame
//   phase runtime bonusleft gsr ballstate px py vx vy
// (doubles as "%.17g") and at the end
//   result: completed|failed|running ticks=RUNTIME time=SECONDS
// Returns 0, or 2 with a message on err and nothing on out when the file is
// not a level. Leaves the program state reset.
int RunReplay(const std::string& level_path, const std::vector<ReplayFrame>& frames, std::ostream& out,
              std::ostream& err);

}  // namespace zk::lvl
