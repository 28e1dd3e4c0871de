// The solver's background job, in both of its modes (a thread of its own,
// and slices that run only inside Work): it finds what the level tool's
// solve finds for the same level and beam width, and the replay completes
// that input in that time; it says none for a level no input completes and
// for one too big to search; Cancel and the destructor stop a running
// search, whatever it is doing, and free all it held (the sanitizer build
// checks the leaks).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "solver/input.h"
#include "solver/solve_job.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "world/level_file.h"

namespace zk {
namespace {

using level_file::Record;
using Mode = SolveJob::Mode;
using zk::testing::RunTool;
using zk::testing::TempDir;

constexpr Mode kModes[] = {Mode::kThread, Mode::kSlices};

const char* Name(Mode mode) { return mode == Mode::kThread ? "thread" : "slices"; }

Record Start(int x, int y) { return {level_file::kStart, x, y}; }
Record Poly() { return {level_file::kPolygon}; }
Record Corner(int x, int y) { return {level_file::kCorner, x, y}; }
Record Mass(int x, int y, int colour, int group) { return {level_file::kMass, x, y, colour, group}; }
Record Goal(int x, int y) { return {level_file::kGoal, x, y}; }

// The goal inside a closed box: no input reaches it.
std::vector<Record> Boxed() {
  return {Start(100, 300), Poly(),          Corner(400, 250), Corner(500, 250), Corner(500, 350),
          Corner(400, 350), Corner(400, 250), Mass(450, 300, 0, 0), Mass(200, 450, 1, 0), Goal(450, 300)};
}

// One beam of a fixed width with time to spare: the search's course does
// not depend on the clock then, so the job and the tool must agree.
SolveOptions OneBeam() {
  SolveOptions options;
  options.seconds = 120;
  options.width = 300;
  return options;
}

// Runs a started job to its end: slices of a millisecond, or waiting for
// its thread. Returns how many slices it took.
int Finish(SolveJob& job) {
  int slices = 0;
  while (job.Status().phase == SolveStatus::kRunning) {
    if (job.mode() == Mode::kSlices) {
      job.Work(0.001);
      ++slices;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return slices;
}

// The frames of the tool's solution text: "ticks red blue bonus" lines
// after the comments.
std::vector<ReplayFrame> FramesOf(const std::string& text) {
  std::vector<ReplayFrame> frames;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    ReplayFrame f;
    if (!line.empty() && line[0] != '#' &&
        std::sscanf(line.c_str(), "%hhu %hhu %hhu %hhu", &f.ticks, &f.red, &f.blue, &f.bonus) == 4) {
      frames.push_back(f);
    }
  }
  return frames;
}

struct LevelCase {
  const char* name;
  std::vector<Record> records;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class JobSolves : public ::testing::TestWithParam<LevelCase> {};

TEST_P(JobSolves, AsTheLevelToolDoesInBothModes) {
  const std::vector<Record>& records = GetParam().records;
  TempDir dir;
  dir.Write("level.mvq", level_file::EncodeLevel(records));
  const auto tool = RunTool(dir.dir(), "solve level.mvq --seconds 120 --width 300");
  ASSERT_EQ(tool.code, 0) << tool.err;
  const std::vector<ReplayFrame> tool_frames = FramesOf(tool.out);
  ASSERT_FALSE(tool_frames.empty()) << tool.out;

  for (Mode mode : kModes) {
    SCOPED_TRACE(Name(mode));
    SolveJob job(records, OneBeam(), mode);
    EXPECT_EQ(job.Status().phase, SolveStatus::kWaiting);
    job.Start();
    const int slices = Finish(job);
    const SolveStatus status = job.Status();
    ASSERT_EQ(status.phase, SolveStatus::kDone);
    const std::optional<Solution> found = job.Result();
    ASSERT_TRUE(found);
    EXPECT_TRUE(status.found);
    EXPECT_FALSE(status.too_big);
    EXPECT_EQ(status.best_ticks, found->ticks);
    EXPECT_EQ(status.fraction, 1);
    EXPECT_GT(status.attempts, 0);
    EXPECT_LT(status.seconds, 120);
    EXPECT_EQ(found->frames, tool_frames);
    EXPECT_TRUE(tool.out.starts_with("# level: completed in " + std::to_string(found->ticks) + " ticks")) << tool.out;
    EXPECT_EQ(ReplayTicks(records, found->frames), found->ticks);
    if (mode == Mode::kThread) {
      EXPECT_EQ(slices, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tiny, JobSolves,
    ::testing::Values(
        // The goal between the ball and a red mass: hold red.
        LevelCase{"StraightPull", {Start(100, 300), Mass(400, 300, 0, 0), Goal(250, 300)}},
        // The goal on the blue side; red pulls away from it.
        LevelCase{"BlueSide", {Start(400, 300), Mass(700, 300, 0, 0), Mass(100, 300, 1, 0), Goal(250, 300)}},
        // Group 1 only comes into play when group 0 is swallowed.
        LevelCase{"Groups", {Start(100, 300), Mass(250, 300, 0, 0), Mass(500, 400, 0, 1), Goal(520, 330)}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(SolveJob, WithItsDefaultsFindsTheParOfASimpleLevel) {
  // Plans, then widening beams, within the editor's 30 s: holding red all
  // the way completes, and nothing is slower than that.
  const std::vector<Record> records = {Start(100, 300), Mass(400, 300, 0, 0), Goal(250, 300)};
  const int held = ReplayTicks(records, std::vector<ReplayFrame>(400, ReplayFrame{1, 1, 0, 0}));
  ASSERT_GT(held, 0);
  for (Mode mode : kModes) {
    SCOPED_TRACE(Name(mode));
    SolveJob job(records, {.seconds = SolveJob::kDefaultSeconds}, mode);
    job.Start();
    Finish(job);
    const std::optional<Solution> found = job.Result();
    ASSERT_TRUE(found);
    EXPECT_LE(found->ticks, held);
    EXPECT_EQ(ReplayTicks(records, found->frames), found->ticks);
  }
}

TEST(SolveJob, SaysNoneWhenNothingCompletes) {
  struct Case {
    const char* name;
    std::vector<Record> records;
    bool too_big;
  };
  std::vector<Record> crowded = {Start(100, 300), Goal(700, 300)};
  for (int i = 0; i <= kSolverMaxObjects; ++i) crowded.push_back(Mass(100 + i * 9, 500, i % 2, 0));
  const Case cases[] = {
      {"boxed", Boxed(), false},
      {"no goals", {Start(100, 300), Mass(400, 300, 0, 0)}, false},
      {"too many masses", crowded, true},
  };
  for (const Case& c : cases) {
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(c.name) + ", " + Name(mode));
      // Half a second of search time, which slices of a millisecond
      // add up to.
      SolveJob job(c.records, {.seconds = 0.5}, mode);
      job.Start();
      const int slices = Finish(job);
      const SolveStatus status = job.Status();
      EXPECT_EQ(status.phase, SolveStatus::kDone);
      EXPECT_FALSE(job.Result());
      EXPECT_FALSE(status.found);
      EXPECT_EQ(status.best_ticks, 0);
      EXPECT_EQ(status.too_big, c.too_big);
      if (c.records == Boxed()) {
        EXPECT_GE(status.seconds, 0.5);  // it searched until its time was up
        if (mode == Mode::kSlices) {
          EXPECT_GT(slices, 1);
        }
      }
    }
  }
}

TEST(SolveJob, SlicesRunOnlyInsideWork) {
  SolveJob job(Boxed(), {.seconds = 3600}, Mode::kSlices);
  job.Start();
  job.Work(0.002);
  const SolveStatus first = job.Status();
  EXPECT_EQ(first.phase, SolveStatus::kRunning);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const SolveStatus paused = job.Status();
  EXPECT_EQ(paused.attempts, first.attempts);  // nothing ran between the slices
  EXPECT_EQ(paused.seconds, first.seconds);
  // The pause is not search time: the next slice adds about its own length.
  job.Work(0.002);
  EXPECT_LT(job.Status().seconds - paused.seconds, 0.2);
  double seconds = job.Status().seconds;
  for (int i = 0; i < 20; ++i) {
    job.Work(0.002);
    const SolveStatus s = job.Status();
    EXPECT_GE(s.seconds, seconds);
    seconds = s.seconds;
  }
  EXPECT_GT(job.Status().seconds, first.seconds);
  EXPECT_GT(job.Status().fraction, 0);
  EXPECT_LT(job.Status().fraction, 1);
}

// Cancelling a search of an hour: it must stop long before that, in the
// middle of whatever it does.
TEST(SolveJob, CancelStopsARunningSearch) {
  for (Mode mode : kModes) {
    SCOPED_TRACE(Name(mode));
    SolveJob job(Boxed(), {.seconds = 3600}, mode);
    job.Start();
    while (job.Status().attempts < 1000) {
      if (mode == Mode::kSlices) {
        job.Work(0.001);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    job.Cancel();
    const SolveStatus status = job.Status();
    EXPECT_EQ(status.phase, SolveStatus::kCancelled);
    EXPECT_FALSE(job.Result());
    const std::int64_t attempts = status.attempts;
    job.Work(0.01);  // nothing runs after a cancel
    EXPECT_EQ(job.Status().attempts, attempts);
    EXPECT_EQ(job.Status().phase, SolveStatus::kCancelled);
  }
}

TEST(SolveJob, TheDestructorCancelsWhateverStateTheJobIsIn) {
  for (Mode mode : kModes) {
    SCOPED_TRACE(Name(mode));
    {
      SolveJob never_started(Boxed(), {.seconds = 3600}, mode);
    }
    {
      SolveJob started_only(Boxed(), {.seconds = 3600}, mode);
      started_only.Start();
    }
    {
      SolveJob running(Boxed(), {.seconds = 3600}, mode);
      running.Start();
      running.Work(0.005);
      if (mode == Mode::kThread) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

TEST(SolveJob, CancelBeforeStartOrAfterTheEnd) {
  SolveJob early(Boxed(), {.seconds = 3600});
  early.Cancel();
  early.Start();  // too late: nothing runs
  EXPECT_EQ(early.Status().phase, SolveStatus::kCancelled);
  EXPECT_EQ(early.Status().attempts, 0);

  const std::vector<Record> records = {Start(100, 300), Mass(400, 300, 0, 0), Goal(250, 300)};
  SolveJob done(records, OneBeam());
  done.Start();
  Finish(done);
  done.Cancel();  // the result stays
  EXPECT_EQ(done.Status().phase, SolveStatus::kDone);
  EXPECT_TRUE(done.Result());
}

}  // namespace
}  // namespace zk
