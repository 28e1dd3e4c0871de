// Replay through the game screen: tiny levels whose numbers are worked out by
// hand from the force law (pull 6/d towards a powered mass) and the drag
// (|v|^3/800 against the motion), the phases, the time text, the same outcome
// however the ticks fall into frames, and input lines that are refused with
// their line number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/support/level_bytes.h"
#include "tools/level_tool/replay.h"

namespace zk::lvl {
namespace {

using zk::testing::LevelBytes;
using zk::testing::TempDir;

struct Row {
  int phase = -1, runtime = -1, bonus = -1, gsr = -1, ball = -1;
  double px = 0, py = 0, vx = 0, vy = 0;
};

struct ReplayRun {
  int code = -1;
  std::vector<Row> rows;
  std::string result;  // the last line
  std::string out, err;
};

// With ZK_REPLAY_CASES naming a folder, every case replayed here is also
// written there as NNN.mvq and NNN.txt, numbered in the order they run, so
// that another build's replay can run the same cases (the web build's does,
// in tests/web).
void KeepCase(const std::string& level_bytes, const std::string& input) {
  const char* folder = std::getenv("ZK_REPLAY_CASES");
  if (folder == nullptr || *folder == '\0') return;
  static int count = 0;
  char name[16];
  std::snprintf(name, sizeof name, "/%03d", ++count);
  const std::string path = std::string(folder) + name;
  std::ofstream(path + ".mvq", std::ios::binary) << level_bytes;
  std::ofstream(path + ".txt", std::ios::binary) << input;
}

ReplayRun Replay(const std::string& level_bytes, const std::string& input) {
  KeepCase(level_bytes, input);
  TempDir dir;
  dir.Write("level.mvq", level_bytes);
  LineError error;
  const auto frames = ParseReplayInput(input, error);
  EXPECT_TRUE(frames) << "line " << error.line << ": " << error.message;
  ReplayRun run;
  if (!frames) return run;
  std::ostringstream out, err;
  run.code = RunReplay(dir.OsPath("level.mvq"), *frames, out, err);
  run.out = out.str();
  run.err = err.str();
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    Row r;
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %lf %lf %lf %lf", &r.phase, &r.runtime, &r.bonus, &r.gsr,
                    &r.ball, &r.px, &r.py, &r.vx, &r.vy) == 9) {
      // Every number exactly as printf writes it, the doubles with "%.17g".
      char want[256];
      std::snprintf(want, sizeof want, "%d %d %d %d %d %.17g %.17g %.17g %.17g", r.phase, r.runtime, r.bonus, r.gsr,
                    r.ball, r.px, r.py, r.vx, r.vy);
      EXPECT_EQ(line, want);
      run.rows.push_back(r);
    } else {
      run.result = line;
    }
  }
  return run;
}

// One step of the ball on the line x = 400 under a powered mass straight
// below it at y = 360 (when pulled), by hand: a = 6/d towards the mass minus
// vy^3/800, then velocity and position by dt.
void HandStep(double& py, double& vy, bool pulled, double dt) {
  double a = -vy * vy * vy / 800;
  if (pulled) a += 6 / (360 - py);
  vy += a * dt;
  py += vy * dt;
}

TEST(Replay, BallFallsTowardsOnePoweredMass) {
  const ReplayRun run = Replay(LevelBytes().Start(400, 300).Mass(400, 360, 0, 0).str(),
                         "# ticks red blue bonus\n"
                         "0 1 0 0\n"   // the first key starts the attempt; no step
                         "1 1 0 0\n"   // one step pulled from 60 px: a = 6/60
                         "2 1 0 0\n"   // two more
                         "1 1 0 1\n"   // slow motion: a quarter step
                         "1 0 0 0\n");  // key released: drag alone
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.rows.size(), 5u) << run.out;
  const auto& r = run.rows;

  EXPECT_EQ(r[0].phase, 1);
  EXPECT_EQ(r[0].runtime, 0);
  EXPECT_EQ(r[0].bonus, 400);
  EXPECT_EQ(r[0].ball, 1);
  EXPECT_EQ(r[0].py, 300);
  EXPECT_EQ(r[0].vy, 0);

  // At rest there is no drag, and 60 * (6 / 3600) rounds to the double 0.1.
  EXPECT_EQ(r[1].runtime, 1);
  EXPECT_EQ(r[1].vy, 0.1);
  EXPECT_EQ(r[1].py, 300.0 + 0.1);

  double py = 300.0 + 0.1, vy = 0.1;
  HandStep(py, vy, true, 1);
  HandStep(py, vy, true, 1);
  EXPECT_EQ(r[2].runtime, 3);
  EXPECT_NEAR(r[2].vy, vy, 1e-14) << "by hand 0.30065846...";
  EXPECT_NEAR(r[2].py, py, 1e-12) << "by hand 300.60082...";

  HandStep(py, vy, true, 0.25);
  EXPECT_EQ(r[3].runtime, 4);  // slow motion slows the ball, not the clock
  EXPECT_EQ(r[3].bonus, 399);
  EXPECT_NEAR(r[3].vy, vy, 1e-14);
  EXPECT_NEAR(r[3].py, py, 1e-12);

  HandStep(py, vy, false, 1);
  EXPECT_EQ(r[4].runtime, 5);
  EXPECT_NEAR(r[4].vy, vy, 1e-14);
  EXPECT_NEAR(r[4].py, py, 1e-12);

  for (const Row& row : r) {
    EXPECT_EQ(row.px, 400);
    EXPECT_EQ(row.vx, 0);
    EXPECT_EQ(row.phase, 1);
    EXPECT_EQ(row.gsr, 0);
  }
  // 5 ticks are 0.1 s; the float's text 0.100000001 cuts to 0.10.
  EXPECT_EQ(run.result, "result: running ticks=5 time=0.10");
}

TEST(Replay, GoalUnderTheBallCompletesAndThenNothingMoves) {
  // The goal centre 20 px from the ball: a touch (26 or less).
  const ReplayRun run = Replay(LevelBytes().Start(400, 300).Goal(400, 320).str(),
                         "0 0 0 1\n"   // the bonus key alone starts the attempt
                         "1 0 0 1\n"   // and costs one unit from the next frame on
                         "\n"
                         "3 1 0 0\n");  // completed: no Enter, so nothing happens
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.rows.size(), 3u) << run.out;
  EXPECT_EQ(run.rows[0].phase, 1);
  EXPECT_EQ(run.rows[0].bonus, 400);
  EXPECT_EQ(run.rows[1].phase, 3);
  EXPECT_EQ(run.rows[1].gsr, 1);
  EXPECT_EQ(run.rows[1].bonus, 399);
  EXPECT_EQ(run.rows[2].phase, 3);
  EXPECT_EQ(run.rows[2].runtime, 1);
  EXPECT_EQ(run.rows[2].py, 300);
  // 1 tick shows 0.01, as the game's time text does.
  EXPECT_EQ(run.result, "result: completed ticks=1 time=0.01");
}

// A crash ends the frame's ticks: the clock counts only the ticks up to it.
TEST(Replay, CornerTouchFailsAndStopsTheClock) {
  const struct {
    const char* name;
    LevelBytes level;
    const char* input;
    int runtime;
    const char* result;
  } cases[] = {
      // A corner 8 px below the start: the ball touches it without moving,
      // in the first tick of the two.
      {"corner at the start", LevelBytes().Start(400, 300).Poly().Corner(400, 308).Corner(500, 308).Goal(100, 500),
       "1 0 1 0\n2 0 1 0\n", 1, "result: failed ticks=1 time=0.01"},
      // Pulled down by the mass (y 300.1 after tick 1, 300.30017 after tick
      // 2, as in BallFallsTowardsOnePoweredMass), the ball comes within 8 px
      // of the corner 2 px aside in the second tick of the three. 2 ticks
      // show 0.03: the float's text 0.0399999991 is cut after two decimals.
      {"corner on the way", LevelBytes().Start(400, 300).Mass(400, 360, 0, 0).Poly().Corner(402, 308).Goal(100, 500),
       "1 1 0 0\n3 1 0 0\n", 2, "result: failed ticks=2 time=0.03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayRun run = Replay(c.level.str(), c.input);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.rows.size(), 2u) << run.out;
    EXPECT_EQ(run.rows[0].phase, 1);
    EXPECT_EQ(run.rows[0].runtime, 0);  // ticks in the waiting frame do not count
    EXPECT_EQ(run.rows[1].phase, 2);
    EXPECT_EQ(run.rows[1].ball, 3);
    EXPECT_EQ(run.rows[1].runtime, c.runtime);
    EXPECT_EQ(run.result, c.result);
  }
}

// The same keys held at 1, 2, 3 and 10 ticks a frame (as a fast and a busy
// machine would run them) end the same attempt in the same tick: the ticks
// after the one that fails or completes it do not run. The first frame only
// starts the attempt. No level here has a second group: a mass made
// available in a tick is powered from the next frame on, which does depend
// on the frames.
TEST(Replay, TheOutcomeDoesNotDependOnTheTicksOfAFrame) {
  LevelBytes blow_up = LevelBytes().Start(100, 300).Goal(700, 500);
  for (int i = 0; i < 300; ++i) blow_up.Mass(160, 300, 0, 0);
  const struct {
    const char* name;
    LevelBytes level;
    const char* keys;
    const char* result;
  } cases[] = {
      // Pulled right along y 300: a wall just before the goal is touched
      // first; one just after it (8 px from x 284 is 276, 26 px from the
      // goal is 274) only once the goal is reached.
      {"wall before the goal",
       LevelBytes().Start(100, 300).Mass(700, 300, 0, 0).Goal(300, 300).Poly().Corner(280, 200).Corner(280, 400),
       "1 0", "failed"},
      {"wall after the goal",
       LevelBytes().Start(100, 300).Mass(700, 300, 0, 0).Goal(300, 300).Poly().Corner(284, 200).Corner(284, 400),
       "1 0", "completed"},
      {"two goals on the way down", LevelBytes().Start(400, 100).Mass(400, 500, 1, 0).Goal(400, 200).Goal(400, 350),
       "0 1", "completed"},
      {"a corner in the way", LevelBytes().Start(100, 300).Mass(700, 300, 0, 0).Poly().Corner(400, 300).Goal(400, 500),
       "1 1", "failed"},
      {"mass swallowed, then coasting to the goal", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(600, 300),
       "1 0", "completed"},
      {"300 masses on one spot: the motion blows up", blow_up, "1 0", "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string want_result;
    Row want_ball;
    for (int ticks : {1, 2, 3, 10}) {
      SCOPED_TRACE(ticks);
      const std::string frame = std::to_string(ticks) + ' ' + c.keys + " 0\n";
      std::string input;
      for (int run = 0; run <= 2000; run += ticks) input += frame;
      const ReplayRun run = Replay(c.level.str(), input);
      ASSERT_EQ(run.code, 0) << run.err;
      ASSERT_FALSE(run.rows.empty());
      EXPECT_EQ(run.result.rfind(std::string("result: ") + c.result + " ", 0), 0u) << run.result;
      if (ticks == 1) {
        want_result = run.result;
        want_ball = run.rows.back();
        continue;
      }
      // The same time, and the ball stopped in the same place at the same
      // speed, to the bit.
      EXPECT_EQ(run.result, want_result);
      const Row& ball = run.rows.back();
      EXPECT_EQ(ball.runtime, want_ball.runtime);
      EXPECT_EQ(ball.ball, want_ball.ball);
      EXPECT_EQ(ball.gsr, want_ball.gsr);
      for (auto [got, want] : {std::pair{ball.px, want_ball.px}, {ball.py, want_ball.py}, {ball.vx, want_ball.vx},
                               {ball.vy, want_ball.vy}}) {
        EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << got << " against " << want;
      }
    }
  }
}

TEST(Replay, NoFramesStillGivesTheResultLine) {
  const ReplayRun run = Replay(LevelBytes().Start(1, 2).str(), "# nothing\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "result: running ticks=0 time=0.00\n");
}

TEST(Replay, NotALevelPrintsNothing) {
  for (const std::string& bytes : {std::string("MVQ1"), LevelBytes().Goal(1, 2).Cut(1).str()}) {
    const ReplayRun run = Replay(bytes, "1 1 0 0\n");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("level.mvq is not a level file"), std::string::npos) << run.err;
  }
}

TEST(Replay, BadInputLinesAreRefusedWithTheirNumber) {
  const struct {
    const char* input;
    int line;
  } cases[] = {
      {"1 1 0\n", 1},
      {"1 1 0 0 1\n", 1},
      {"11 0 0 0\n", 1},
      {"1 2 0 0\n", 1},
      {"1 0 0 -1\n", 1},
      {"a 0 0 0\n", 1},
      {"1,0,0,0\n", 1},
      {"0 0 0 0\n\n# comment\n1 1 1 1 # held\n10 0 0 0\n  x\n", 6},
      {"1 0 0 0\r\n1 0 0 +1\r\n", 2},
  };
  for (const auto& c : cases) {
    LineError error;
    EXPECT_FALSE(ParseReplayInput(c.input, error)) << c.input;
    EXPECT_EQ(error.line, c.line) << c.input;
    EXPECT_NE(error.message.find("ticks red blue bonus"), std::string::npos) << error.message;
  }
  LineError error;
  const auto frames = ParseReplayInput("10 1 0 1\n0 0 1 0 # comment after a frame\n", error);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->size(), 2u);
  EXPECT_EQ((*frames)[0].ticks, 10);
  EXPECT_EQ((*frames)[0].bonus, 1);
  EXPECT_EQ((*frames)[1].blue, 1);
}

}  // namespace
}  // namespace zk::lvl
