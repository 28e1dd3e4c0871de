// The leeway of an input: what MeasureLeeway claims is checked against the
// replay of inputs built here by moving a change by hand (each claimed move
// completes, one frame more does not), changes move only between their
// neighbours and never onto the start frame, and the report's words.
#include "tools/level_tool/leeway.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/level_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/level_tool/replay.h"

namespace zk::lvl {
namespace {

using zk::testing::LevelBytes;
using zk::testing::TempDir;

// Held segments (keys as "red blue bonus" bits in a string like "010", frames).
std::vector<ReplayFrame> Input(const std::vector<std::pair<std::string, int>>& segments) {
  std::vector<ReplayFrame> frames;
  for (const auto& [keys, count] : segments) {
    for (int i = 0; i < count; ++i) frames.push_back({1, keys[0] - '0', keys[1] - '0', keys[2] - '0'});
  }
  return frames;
}

bool ReplayCompletes(const std::string& path, const std::vector<ReplayFrame>& frames) {
  std::ostringstream out, err;
  EXPECT_EQ(RunReplay(path, frames, out, err), 0) << err.str();
  return out.str().find("result: completed") != std::string::npos;
}

// Blue lifts the ball off the line for a while, then red pulls it right,
// past a goal above the line: the ball reaches it only after the right
// number of blue frames (a window a few frames wide).
TEST(Leeway, EveryClaimedMoveCompletesAndOneMoreDoesNot) {
  TempDir dir;
  dir.Write("l.mvq", LevelBytes().Start(100, 300).Mass(100, 100, 1, 0).Mass(700, 300, 0, 0).Goal(400, 250).str());
  const std::string path = dir.OsPath("l.mvq");
  const auto input = [](int blue) { return Input({{"010", blue}, {"100", 400}}); };
  ASSERT_TRUE(ReplayCompletes(path, input(10)));
  LeewayResult result;
  std::ostringstream err;
  ASSERT_EQ(MeasureLeeway(path, input(10), 10, result, err), 0) << err.str();
  ASSERT_TRUE(result.completes);
  ASSERT_EQ(result.changes.size(), 1u);
  const KeyChange& c = result.changes[0];
  EXPECT_EQ(c.frame, 11);
  EXPECT_EQ(KeysInWords(c.from), "blue");
  EXPECT_EQ(KeysInWords(c.to), "red");
  EXPECT_EQ(result.decisive, 0);
  EXPECT_GT(c.early, 0);
  EXPECT_GT(c.late, 0);
  EXPECT_FALSE(c.early_open);
  EXPECT_FALSE(c.late_open);
  for (int d = -c.early; d <= c.late; ++d) EXPECT_TRUE(ReplayCompletes(path, input(10 + d))) << d;
  EXPECT_FALSE(ReplayCompletes(path, input(10 - c.early - 1)));
  EXPECT_FALSE(ReplayCompletes(path, input(10 + c.late + 1)));
  EXPECT_EQ(result.Leeway(), std::min(c.early, c.late));
  EXPECT_EQ(FormatLeeway(result).substr(0, 17), "change at frame 1");
}

// On a level whose first step completes it every move completes: a change
// moves until the stretch of colour keys beside it would vanish (that is its
// limit), never onto the first two frames, the last one past the input's end
// up to the limit asked for; the slow-motion key stays where it is.
TEST(Leeway, ChangesMoveOnlyBetweenTheirNeighbours) {
  TempDir dir;
  dir.Write("l.mvq", LevelBytes().Start(100, 300).Goal(100, 300).str());
  const std::string path = dir.OsPath("l.mvq");
  // Frames 1-2 red (the first only starts), 3-5 blue, 6 blue and slow, 7-8
  // slow alone, 9 none.
  const auto input = Input({{"100", 2}, {"010", 3}, {"011", 1}, {"001", 2}, {"000", 1}});
  LeewayResult result;
  std::ostringstream err;
  ASSERT_EQ(MeasureLeeway(path, input, 5, result, err), 0);
  EXPECT_EQ(FormatLeeway(result),
            "change at frame 3, red -> blue, -0 ... +3\n"
            "change at frame 6, blue -> blue+bonus, slow motion only: not moved\n"
            "change at frame 7, blue+bonus -> bonus, -3 ... +5 or more\n"
            "change at frame 9, bonus -> none, slow motion only: not moved\n"
            "leeway: 0 frames (frame 3, red -> blue, -0 ... +3)\n");
  ASSERT_EQ(result.changes.size(), 4u);
  EXPECT_TRUE(result.changes[1].slow_only);
  EXPECT_EQ(result.decisive, 0);
  EXPECT_EQ(result.Leeway(), 0);
}

TEST(Leeway, InputsWithoutAChangeOrACompletion) {
  TempDir dir;
  dir.Write("quick.mvq", LevelBytes().Start(100, 300).Goal(100, 300).str());
  dir.Write("never.mvq", LevelBytes().Start(100, 300).Goal(700, 300).str());
  LeewayResult result;
  std::ostringstream err;
  ASSERT_EQ(MeasureLeeway(dir.OsPath("quick.mvq"), Input({{"110", 5}}), 10, result, err), 0);
  EXPECT_TRUE(result.completes);
  EXPECT_EQ(result.decisive, -1);
  EXPECT_EQ(FormatLeeway(result), "leeway: no change of the red or blue key\n");
  // The start frame's keys only start the attempt: a change into the second
  // frame is no key change.
  ASSERT_EQ(MeasureLeeway(dir.OsPath("quick.mvq"), Input({{"100", 1}, {"011", 4}}), 10, result, err), 0);
  EXPECT_TRUE(result.changes.empty());
  ASSERT_EQ(MeasureLeeway(dir.OsPath("never.mvq"), Input({{"100", 5}, {"010", 5}}), 10, result, err), 0);
  EXPECT_FALSE(result.completes);
  EXPECT_EQ(FormatLeeway(result), "leeway: the input does not complete the level\n");
  EXPECT_EQ(MeasureLeeway(dir.OsPath("missing.mvq"), Input({{"100", 5}}), 10, result, err), 2);
}

}  // namespace
}  // namespace zk::lvl
