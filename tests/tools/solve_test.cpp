// The solver on tiny levels: what it finds replays to a completion in the
// time it reports; it uses the key a level needs; it gives up with exit code
// 1 and the furthest attempt when no input can complete a level or its time
// is up, and without searching when a level has no goals; and the tool's
// "solve" command writes the input in the replay's form.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/level_bytes.h"
#include "tools/level_tool/leeway.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/solve.h"

namespace zk::lvl {
namespace {

using zk::testing::LevelBytes;
using zk::testing::RunTool;
using zk::testing::TempDir;
using zk::testing::ToolRun;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The replay's result line for frames on a level file.
std::string ReplayResult(const std::string& path, const std::vector<ReplayFrame>& frames) {
  std::ostringstream out, err;
  EXPECT_EQ(RunReplay(path, frames, out, err), 0) << err.str();
  const std::string text = out.str();
  return text.substr(text.rfind("result: "));
}

struct Solved {
  int code = -1;
  SolveResult result;
  std::string progress, err;
};

// One beam of a fixed width: the search ends when that beam is done, so
// the tests take the time of one pass, not of the whole budget.
Solved RunSolve(const std::string& path, SolveOptions options) {
  if (options.width == 0) options.width = 300;
  Solved s;
  std::ostringstream progress, err;
  s.code = Solve(path, options, progress, err, s.result);
  s.progress = progress.str();
  s.err = err.str();
  return s;
}

// Levels the solver must solve, with the keys their input must use.
struct SolvableCase {
  const char* name;
  std::string bytes;
  bool needs_red, needs_blue;
};

class SolvesLevel : public ::testing::TestWithParam<SolvableCase> {};

TEST_P(SolvesLevel, AndTheReplayConfirmsTheTime) {
  TempDir dir;
  dir.Write("level.mvq", GetParam().bytes);
  SolveOptions options;
  options.seconds = 120;
  const Solved s = RunSolve(dir.OsPath("level.mvq"), options);
  ASSERT_EQ(s.code, 0) << s.err << s.result.best_partial;
  ASSERT_TRUE(s.result.found);
  const std::vector<ReplayFrame>& frames = s.result.frames;
  ASSERT_GE(frames.size(), 2u);
  // The first frame holds a colour key: it only starts the attempt.
  EXPECT_TRUE(frames[0].red || frames[0].blue);
  bool red = false, blue = false;
  for (const ReplayFrame& f : frames) {
    EXPECT_EQ(f.ticks, 1);
    red = red || f.red;
    blue = blue || f.blue;
  }
  if (GetParam().needs_red) {
    EXPECT_TRUE(red);
  }
  if (GetParam().needs_blue) {
    EXPECT_TRUE(blue);
  }
  // The frames after the start are exactly the running time.
  EXPECT_EQ(static_cast<int>(frames.size()) - 1, s.result.ticks);
  const std::string result = ReplayResult(dir.OsPath("level.mvq"), frames);
  EXPECT_TRUE(result.starts_with("result: completed ticks=" + std::to_string(s.result.ticks) + " ")) << result;
  EXPECT_LE(s.result.seconds_to_best, s.result.seconds_total);
}

INSTANTIATE_TEST_SUITE_P(
    Tiny, SolvesLevel,
    ::testing::Values(
        // The goal between the ball and a red mass: hold red.
        SolvableCase{"StraightPull", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300).str(), true,
                     false},
        // The goal on the blue side; red pulls away from it.
        SolvableCase{"BlueSide", LevelBytes().Start(400, 300).Mass(700, 300, 0, 0).Mass(100, 300, 1, 0).Goal(250, 300).str(),
                     false, true},
        // A wall straight ahead, open above: the blue mass leads round it.
        SolvableCase{"RoundAWall", LevelBytes()
                                       .Start(150, 400)
                                       .Poly().Corner(300, 250).Corner(300, 550)
                                       .Mass(500, 400, 0, 0).Mass(300, 150, 1, 0).Goal(450, 400)
                                       .str(),
                     false, true},
        // Group 1 only comes into play when group 0 is swallowed.
        SolvableCase{"Groups", LevelBytes().Start(100, 300).Mass(250, 300, 0, 0).Mass(500, 400, 0, 1).Goal(520, 330).str(),
                     true, false}),
    [](const ::testing::TestParamInfo<SolvableCase>& info) { return std::string(info.param.name); });

TEST(Solve, TheStraightPullIsNoSlowerThanHoldingRed) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300).str());
  std::vector<ReplayFrame> hold(400, ReplayFrame{1, 1, 0, 0});
  const std::string held = ReplayResult(dir.OsPath("level.mvq"), hold);
  ASSERT_TRUE(held.starts_with("result: completed ticks=")) << held;
  const int held_ticks = std::stoi(held.substr(held.find('=') + 1));
  SolveOptions options;
  options.seconds = 120;
  const Solved s = RunSolve(dir.OsPath("level.mvq"), options);
  ASSERT_EQ(s.code, 0);
  EXPECT_LE(s.result.ticks, held_ticks);
}

TEST(Solve, SimplePlansComeFirst) {
  // Holding red all the way is the fastest input here, and one a simple
  // plan finds before any beam runs: the input changes keys at most once.
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300).str());
  SolveOptions options;
  options.seconds = 120;
  std::ostringstream progress, err;
  SolveResult result;
  ASSERT_EQ(Solve(dir.OsPath("level.mvq"), options, progress, err, result), 0) << err.str();
  EXPECT_TRUE(Has(progress.str(), "simple plans: best time ")) << progress.str();
  int changes = 0;
  for (std::size_t i = 2; i < result.frames.size(); ++i) {
    const ReplayFrame& a = result.frames[i - 1];
    const ReplayFrame& b = result.frames[i];
    changes += a.red != b.red || a.blue != b.blue || a.bonus != b.bonus;
  }
  EXPECT_LE(changes, 1);
}

TEST(Solve, WithoutTheBonusNoFrameHoldsIt) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes()
                             .Start(150, 400)
                             .Poly().Corner(300, 250).Corner(300, 550)
                             .Mass(500, 400, 0, 0).Mass(300, 150, 1, 0).Goal(450, 400)
                             .str());
  SolveOptions options;
  options.seconds = 120;
  options.bonus = false;
  const Solved s = RunSolve(dir.OsPath("level.mvq"), options);
  ASSERT_EQ(s.code, 0) << s.result.best_partial;
  for (const ReplayFrame& f : s.result.frames) EXPECT_EQ(f.bonus, 0);
}

// Asked for a forgiving input, it hands out one whose every change of the
// colour keys may move that many frames and still complete: blue lifts the
// ball off the line, red pulls it past a goal above the line. Its fastest
// input forgives 5 frames; 8 takes a slower one.
TEST(Solve, AForgivingInputForgivesWhatWasAskedFor) {
  TempDir dir;
  dir.Write("level.mvq",
            LevelBytes().Start(100, 300).Mass(100, 100, 1, 0).Mass(700, 300, 0, 0).Goal(400, 250).str());
  for (int leeway : {2, 8}) {
    // The simple plans too (a beam alone may not hold blue long enough).
    SolveOptions options;
    options.seconds = 10;
    options.leeway = leeway;
    Solved s;
    std::ostringstream progress, err_out;
    s.code = Solve(dir.OsPath("level.mvq"), options, progress, err_out, s.result);
    ASSERT_EQ(s.code, 0) << leeway << err_out.str() << s.result.best_partial;
    LeewayResult measured;
    std::ostringstream err;
    ASSERT_EQ(MeasureLeeway(dir.OsPath("level.mvq"), s.result.frames, leeway, measured, err), 0);
    EXPECT_TRUE(measured.completes) << leeway;
    EXPECT_GE(measured.Leeway(), leeway) << leeway << "\n" << FormatLeeway(measured);
  }
}

TEST(Solve, GivesUpOnAGoalInAClosedBox) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes()
                             .Start(100, 300)
                             .Poly().Corner(400, 250).Corner(500, 250).Corner(500, 350).Corner(400, 350).Corner(400, 250)
                             .Mass(450, 300, 0, 0).Mass(200, 450, 1, 0).Goal(450, 300)
                             .str());
  SolveOptions options;
  options.seconds = 1;
  const Solved s = RunSolve(dir.OsPath("level.mvq"), options);
  EXPECT_EQ(s.code, 1);
  EXPECT_FALSE(s.result.found);
  EXPECT_TRUE(s.result.frames.empty());
  EXPECT_TRUE(Has(s.result.best_partial, "goals 0/1")) << s.result.best_partial;
  EXPECT_FALSE(s.result.partial_frames.empty());
}

TEST(Solve, StopsAtTheDeadline) {
  // Solvable, but not in the first layer of the search, the only one that
  // runs when no time is left.
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300).str());
  SolveOptions options;
  options.seconds = 0;
  const Solved s = RunSolve(dir.OsPath("level.mvq"), options);
  EXPECT_EQ(s.code, 1);
  EXPECT_FALSE(s.result.found);
}

TEST(Solve, GivesUpAtOnceOnALevelWithoutGoals) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).str());
  SolveOptions options;
  options.seconds = 60;
  const Solved s = RunSolve(dir.OsPath("level.mvq"), options);
  EXPECT_EQ(s.code, 1);
  EXPECT_TRUE(Has(s.result.best_partial, "no goals")) << s.result.best_partial;
  EXPECT_TRUE(s.result.partial_frames.empty()) << "it did not search";
}

TEST(Solve, StaysWithinTheLongestAttempt) {
  // Solvable, but not within 30 frames.
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(700, 300, 0, 0).Goal(600, 300).str());
  SolveOptions options;
  options.seconds = 120;
  options.max_frames = 30;
  EXPECT_EQ(RunSolve(dir.OsPath("level.mvq"), options).code, 1);
}

TEST(Solve, NotALevelIsAnError) {
  TempDir dir;
  dir.Write("text.mvq", "start 1 2\n");
  const Solved s = RunSolve(dir.OsPath("text.mvq"), SolveOptions{});
  EXPECT_EQ(s.code, 2);
  EXPECT_TRUE(Has(s.err, "is not a level file")) << s.err;
  EXPECT_EQ(RunSolve(dir.OsPath("missing.mvq"), SolveOptions{}).code, 2);
}

TEST(Solve, FormattedInputReadsBackAsTheSameFrames) {
  SolveResult r;
  r.found = true;
  r.ticks = 3;
  r.frames = {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 1}, {1, 0, 0, 0}};
  const std::string text = FormatSolution(r, "01 Probe");
  // The time as the game shows it: 3 ticks are 0.0599999987 s as a float,
  // cut after the second decimal.
  EXPECT_TRUE(text.starts_with("# 01 Probe: completed in 3 ticks, time 0.05\n")) << text;
  LineError error;
  const auto frames = ParseReplayInput(text, error);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), r.frames.size());
  for (std::size_t i = 0; i < frames->size(); ++i) {
    EXPECT_EQ((*frames)[i].ticks, r.frames[i].ticks);
    EXPECT_EQ((*frames)[i].red, r.frames[i].red);
    EXPECT_EQ((*frames)[i].blue, r.frames[i].blue);
    EXPECT_EQ((*frames)[i].bonus, r.frames[i].bonus);
  }
}

TEST(SolveCommand, WritesTheInputAndExitsZero) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300).str());
  const ToolRun to_file = RunTool(dir.dir(), "solve level.mvq --seconds 120 --width 300 --out level.solution");
  ASSERT_EQ(to_file.code, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  EXPECT_TRUE(Has(to_file.err, "level.mvq completed, time ")) << to_file.err;
  const std::string written = dir.Read("level.solution");
  EXPECT_TRUE(written.starts_with("# level: completed in ")) << written;
  const ToolRun replay = RunTool(dir.dir(), "replay level.mvq level.solution");
  EXPECT_TRUE(Has(replay.out, "result: completed")) << replay.out;

  const ToolRun to_stdout = RunTool(dir.dir(), "solve level.mvq --seconds 120 --width 300");
  ASSERT_EQ(to_stdout.code, 0) << to_stdout.err;
  EXPECT_EQ(to_stdout.out, written);
}

TEST(SolveCommand, NothingFoundExitsOneWithAMessage) {
  TempDir dir;
  dir.Write("boxed.mvq", LevelBytes()
                             .Start(100, 300)
                             .Poly().Corner(400, 250).Corner(500, 250).Corner(500, 350).Corner(400, 350).Corner(400, 250)
                             .Mass(450, 300, 0, 0).Goal(450, 300)
                             .str());
  const ToolRun run = RunTool(dir.dir(), "solve boxed.mvq --seconds 1 --out boxed.solution");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(Has(run.err, "no input completes boxed.mvq within 1 s")) << run.err;
  EXPECT_TRUE(Has(run.err, "solve: ") || Has(run.err, "furthest")) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.OsPath("boxed.solution")));
}

TEST(SolveCommand, BadArgumentsExitTwo) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300).str());
  dir.Write("text.mvq", "start 1 2\n");
  for (const char* args : {"solve", "solve level.mvq level.mvq", "solve level.mvq --seconds",
                           "solve level.mvq --seconds 0", "solve level.mvq --seconds ten", "solve level.mvq --width",
                           "solve level.mvq --frobnicate", "solve --out x.solution", "solve text.mvq",
                           "solve missing.mvq"}) {
    const ToolRun run = RunTool(dir.dir(), args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_FALSE(run.err.empty()) << args;
  }
}

}  // namespace
}  // namespace zk::lvl
