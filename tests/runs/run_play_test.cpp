// The replay loop on levels built here: its one stopping rule (the frame that
// ends the attempt, the last frame, the budget of ticks or of work) and the
// work it counts, worked out by hand from the level's objects; a replay
// stopped and played on goes as one played at once; and the proof of a run
// from bytes alone, as a server would ask for it.
#include <gtest/gtest.h>

#include <vector>

#include "base/crc32.h"
#include "runs/run_play.h"
#include "runs/run_proof.h"
#include "tests/support/level_bytes.h"
#include "world/level_file.h"

namespace zk {
namespace {

using zk::testing::LevelBytes;

std::unique_ptr<TL> LevelOf(const LevelBytes& bytes) {
  const auto records = level_file::DecodeLevel(bytes.str()).records;
  return records ? TL::FromRecords(*records, u"test") : nullptr;
}

// Nothing pulls the ball while no key is held: it stays where it starts. Its
// tick costs 1 (the ball) + 2 corners + 1 mass + 1 goal = 5 work units.
LevelBytes StillLevel() {
  return LevelBytes().Start(400, 300).Poly().Corner(100, 100).Corner(700, 100).Mass(400, 500, 0, 0).Goal(600, 300);
}

// Red pulls the ball from its start into the goal in some 110 ticks; a tick
// costs 1 + 1 mass + 1 goal = 3.
LevelBytes PullLevel() { return LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300); }

// The bonus key starts the attempt (no step in that frame), then frames of
// ten ticks without a key.
std::vector<RunFrame> StillFrames(int tens) {
  std::vector<RunFrame> frames = {{1, 0, 0, 1}};
  for (int i = 0; i < tens; ++i) frames.push_back({10, 0, 0, 0});
  return frames;
}

TEST(RunPlay, StopsByTheBudgetBeforeAFrame) {
  const auto level = LevelOf(StillLevel());
  ASSERT_TRUE(level);
  ASSERT_EQ(TickCost(*level), 5);
  const std::vector<RunFrame> frames = StillFrames(4);
  // Work: the starting frame 1 x 5, each frame of ten ticks (10 + 1) x 5.
  const struct {
    const char* what;
    PlayBudget budget;
    std::size_t frames;
    int ticks;
    long long work;
    bool stopped;
  } cases[] = {
      {"no limit", {}, 5, 40, 5 + 4 * 55, false},
      {"25 ticks: the clock at 20 plays one more frame", {.ticks = 25}, 4, 30, 5 + 3 * 55, true},
      {"30 ticks", {.ticks = 30}, 5, 40, 5 + 4 * 55, false},
      {"100 work units", {.work = 100}, 3, 20, 5 + 2 * 55, true},
      {"5 work units: the first frame", {.work = 5}, 1, 0, 5, true},
      {"no work at all", {.work = 0}, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    const RunResult r = PlayRun(*level, frames, c.budget);
    EXPECT_EQ(r.frames, c.frames) << c.what;
    EXPECT_EQ(r.ticks, c.ticks) << c.what;
    EXPECT_EQ(r.work, c.work) << c.what;
    EXPECT_EQ(r.stopped, c.stopped) << c.what;
    EXPECT_EQ(r.phase, c.frames == 0 ? kPhaseWaiting : kPhaseRunning) << c.what;
  }
}

// Played a part at a time, a replay ends where one played at once ends, with
// the same ball to the last bit.
TEST(RunPlay, PlayedOnInPartsAsAtOnce) {
  const auto level = LevelOf(PullLevel());
  std::vector<RunFrame> frames(400, RunFrame{2, 1, 0, 0});
  frames[37].bonus = 1;
  RunPlay whole(*level, frames);
  whole.PlayOn({});
  RunPlay parts(*level, frames);
  int calls = 0;
  for (long long work = 0; !parts.Over(); work += 7) {
    parts.PlayOn({.work = work});
    ++calls;
  }
  EXPECT_GT(calls, 20);
  EXPECT_EQ(parts.Result().frames, whole.Result().frames);
  EXPECT_EQ(parts.Result().ticks, whole.Result().ticks);
  EXPECT_EQ(parts.Result().phase, kPhaseCompleted);
  const TB& a = *parts.attempt().level->b;
  const TB& b = *whole.attempt().level->b;
  EXPECT_EQ(a.px, b.px);
  EXPECT_EQ(a.py, b.py);
  EXPECT_EQ(a.vx, b.vx);
  EXPECT_EQ(a.vy, b.vy);
}

// The frame that completes the attempt is the last one played, however the
// ticks fall into frames; the level given is never touched.
TEST(RunPlay, EndsWithTheFrameThatEndsTheAttempt) {
  const auto level = LevelOf(PullLevel());
  // The completion time, from an attempt driven by hand at one tick a frame.
  Attempt by_hand;
  by_hand.level = LevelOf(PullLevel());
  by_hand.Re();
  int frames_by_hand = 0;
  while (by_hand.step.phase < kPhaseFailed && frames_by_hand < 1000) {
    by_hand.Frame(1, 1, 0, 0);
    ++frames_by_hand;
  }
  ASSERT_EQ(by_hand.step.phase, kPhaseCompleted);
  const int time = by_hand.runTime;
  ASSERT_GT(time, 50);
  for (const int ticks : {1, 3, 10}) {
    const std::vector<RunFrame> frames(1000, RunFrame{ticks, 1, 0, 0});
    const RunResult r = PlayRun(*level, frames);
    EXPECT_EQ(r.phase, kPhaseCompleted) << ticks;
    EXPECT_EQ(r.ticks, time) << ticks;
    // The starting frame, then as many frames as the ticks need.
    EXPECT_EQ(r.frames, static_cast<std::size_t>(1 + (time + ticks - 1) / ticks)) << ticks;
    EXPECT_FALSE(r.stopped) << ticks;
  }
  EXPECT_EQ(level->b->s, TB::kIdle);
  EXPECT_EQ(level->ms[0].s, TM::kUnavailable);
}

// A run's text proved against level bytes, as a server gets both.
TEST(ProveRunText, ProvedOrWhyNot) {
  const std::string level = PullLevel().str();
  const auto tl = LevelOf(PullLevel());
  std::vector<RunFrame> frames(1000, RunFrame{1, 1, 0, 0});
  const RunResult played = PlayRun(*tl, frames);
  frames.resize(played.frames);
  Recording run;
  run.name = "test";
  run.ticks = played.ticks;
  run.crc = Crc32(level);
  run.size = static_cast<long long>(level.size());
  run.frames = frames;
  const std::string good = FormatRun(run);
  Recording slower = run;
  slower.ticks = run.ticks + 1;
  const std::string other = PullLevel().Op(200).str();  // one byte the game skips
  // Played as claimed: (ticks + one a frame) x 3 work units.
  const long long cost = (run.ticks + static_cast<long long>(frames.size())) * 3;
  const struct {
    const char* what;
    std::string level, run;
    PlayBudget budget;
    bool proved;
    std::string reason;
    std::size_t played;
  } cases[] = {
      {"as claimed", level, good, {}, true, "", frames.size()},
      {"within a budget of exactly its cost", level, good, {.work = cost}, true, "", frames.size()},
      {"over the budget: refused unplayed", level, good, {.work = cost - 1}, false,
       "the run would cost " + std::to_string(cost) + " work units, more than the " + std::to_string(cost - 1) +
           " allowed",
       0},
      {"another level file", other, good, {}, false,
       "the run was made on another level file (crc32 ", frames.size()},
      {"a slower time claimed", level, FormatRun(slower), {}, false,
       "the run claims completed in " + std::to_string(run.ticks + 1) + " ticks, time ", frames.size()},
      {"frames after the end", level, good + "1 1 0 0\n1 0 0 0\n", {}, false,
       "2 frames follow the end of the attempt", frames.size()},
      {"not a level", "MVQ", good, {}, false, "the level is not a level file: ", 0},
      {"not a run", level, "1 1 0 0\n", {}, false, "the run is not whole: no line \"# NAME: completed in", 0},
  };
  for (const auto& c : cases) {
    const RunProof proof = ProveRunText(c.level, c.run, c.budget);
    EXPECT_EQ(proof.proved, c.proved) << c.what << ": " << proof.reason;
    EXPECT_TRUE(proof.reason.starts_with(c.reason)) << c.what << ": " << proof.reason;
    EXPECT_EQ(proof.result.frames, c.played) << c.what;
  }
}

}  // namespace
}  // namespace zk
