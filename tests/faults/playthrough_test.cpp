// The whole game played through on the headless backend: the shipped game
// folder copied to a scratch folder, the real start-up, the main menu, the
// level list, then every level in the game's order with its solution as the
// held keys of each frame, Enter after each completion, back to the list
// after the last level, and the program's exit from the main menu. The best
// times file must then hold every level with the time the level tool's replay
// gives for the same solution, a second start must read them back, and each
// level's run must be its solution, proved by the level tool's verify.
// The sanitizer build runs this with leak detection, and
// scripts/valgrind-playthrough runs it under valgrind's memcheck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/settings.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/temp_dir.h"
#include "base/str.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/tokens.h"
#include "tools/level_tool/verify.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using lvl::ReplayFrame;

constexpr int kEnter = 13, kEsc = 27;

// One level to play: its name (the file name without ".mvq", as the OS
// spells it: UTF-8), its solution and the completion time in ticks that the
// level tool's replay reports.
struct LevelRun {
  std::string name;
  std::vector<ReplayFrame> frames;
  int ticks = 0;
};

// The .mvq files of a folder, by name.
std::vector<fs::path> LevelFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".mvq") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Reads a solution and replays it with the level tool; the run's ticks are
// the replay's completion time, 0 when the replay does not complete.
LevelRun Prepare(const fs::path& level, const fs::path& solution) {
  LevelRun run;
  run.name = level.stem().string();
  const auto text = lvl::ReadWholeFile(solution.string());
  if (!text) {
    ADD_FAILURE() << "no solution " << solution;
    return run;
  }
  lvl::LineError error;
  const auto frames = lvl::ParseReplayInput(*text, error);
  if (!frames) {
    ADD_FAILURE() << lvl::FormatLineError(solution.string(), error);
    return run;
  }
  run.frames = *frames;
  std::ostringstream out, err;
  EXPECT_EQ(lvl::RunReplay(level.string(), run.frames, out, err), 0) << err.str();
  const std::string result = out.str();
  const std::size_t at = result.rfind("result: completed ticks=");
  if (at == std::string::npos) {
    ADD_FAILURE() << "the level tool's replay of " << solution << " does not complete the level";
    return run;
  }
  run.ticks = std::stoi(result.substr(at + 24));
  return run;
}

class PlaythroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    old_dir_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(old_dir_);
    ResetProgramState();
  }

  // The shipped game folder without its levels and without best times.
  void CopyGameFolder() {
    fs::copy(ZK_SOURCE_DIR "/data", dir_.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(dir_.OsPath("lvl"));
    fs::create_directories(dir_.OsPath("lvl"));
  }

  // One frame: taps first, then the game keys held as in the solution frame,
  // and the frame's ticks in place of what the timer's wait gave (on the
  // headless clock always 1), as the level tool's replay sets them.
  void Frame(std::initializer_list<int> taps = {}, const ReplayFrame* keys = nullptr) {
    for (int code : taps) headless().Tap(code);
    const ReplayFrame none;
    const ReplayFrame& want = keys ? *keys : none;
    Hold(Se::KeyRed, want.red, red_);
    Hold(Se::KeyBlue, want.blue, blue_);
    Hold(Se::KeyBonus, want.bonus, bonus_);
    if (keys) Ticks = keys->ticks;
    A::Frame();
    // Every draw call is recorded; a long play-through must not keep them.
    headless().ClearCalls();
  }
  void Hold(int code, int down, int& is_down) {
    if (down == is_down) return;
    if (down) {
      headless().Press(code);
    } else {
      headless().Release(code);
    }
    is_down = down;
  }

  // Start-up, menu, list, every level in the list's order, list, menu, exit.
  void PlayAll(const std::vector<LevelRun>& runs) {
    NewBackend();
    fs::current_path(dir_.dir());
    A::Start();
    ASSERT_EQ(Se::KeyRed, 160) << "the shipped settings bind red to Shift left";
    Frame();
    ASSERT_EQ(State, kMainMenu);
    Frame({kEnter});  // "spielen": the list opens in the next frame
    Frame();
    ASSERT_EQ(State, kLevelList);
    ASSERT_EQ(Le::Levels.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(ToUtf8(Le::Levels[i]->n), runs[i].name);
    ASSERT_EQ(Le::LvlSel, 0);

    for (std::size_t i = 0; i < runs.size(); ++i) {
      const LevelRun& run = runs[i];
      SCOPED_TRACE(run.name);
      ASSERT_FALSE(run.frames.empty());
      for (std::size_t f = 0; f < run.frames.size(); ++f) {
        // The first level starts with Enter in the list, and its first frame
        // runs in the same frame; the others start with the Enter that
        // continues after the previous completion.
        if (i == 0 && f == 0) {
          Frame({kEnter}, &run.frames[f]);
          ASSERT_EQ(State, kGame);
        } else {
          Frame({}, &run.frames[f]);
        }
        ASSERT_EQ(State, kGame) << "frame " << f;
        ASSERT_EQ(ToUtf8(Ga::CurLvl->n), run.name);
      }
      ASSERT_EQ(Phase, 3) << "not completed; time " << Ga::RunTime;
      EXPECT_EQ(Ga::RunTime, run.ticks) << "the game and the level tool's replay disagree";
      Frame({kEnter});  // best time stored, on to the next level
      if (i + 1 < runs.size()) {
        ASSERT_EQ(State, kGame);
        ASSERT_EQ(Le::LvlSel, static_cast<int>(i + 1));
        ASSERT_EQ(Phase, 0);
      }
    }
    // After the last level the list returns in the next frame, first level selected.
    Frame();
    ASSERT_EQ(State, kLevelList);
    EXPECT_EQ(Le::LvlSel, 0);
    Frame({kEsc});
    ASSERT_EQ(State, kMainMenu);
    try {
      Frame({kEsc});
      ADD_FAILURE() << "Escape in the main menu must end the program";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 0);
    }
  }

  // lvl/best.dat holds every level in order with its time, CR LF lines, the
  // names in Latin-1 as WriteLine writes them; a second start reads the same
  // times back.
  void CheckBestTimes(const std::vector<LevelRun>& runs) {
    std::string expected;
    for (const LevelRun& run : runs) {
      EXPECT_GT(run.ticks, 0) << run.name;
      expected += ToBytes(FromUtf8(run.name)) + " > " + std::to_string(run.ticks) + "\r\n";
    }
    EXPECT_EQ(dir_.Read("lvl/best.dat"), expected);

    ResetProgramState();
    NewBackend();
    fs::current_path(dir_.dir());
    A::Start();
    Frame({kEnter});
    Frame();
    ASSERT_EQ(State, kLevelList);
    ASSERT_EQ(Le::Levels.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(Le::Levels[i]->bt, runs[i].ticks) << runs[i].name;
  }

  // Every level left a run in runs/ that holds exactly the frames it was
  // played with and that the level tool's verify accepts.
  void CheckRuns(const std::vector<LevelRun>& runs) {
    for (const LevelRun& run : runs) {
      SCOPED_TRACE(run.name);
      const std::string path = dir_.OsPath("runs/" + run.name + ".run");
      const auto text = lvl::ReadWholeFile(path);
      ASSERT_TRUE(text) << "no run";
      lvl::LineError error;
      const auto frames = lvl::ParseReplayInput(*text, error);
      ASSERT_TRUE(frames) << error.message;
      EXPECT_TRUE(std::equal(frames->begin(), frames->end(), run.frames.begin(), run.frames.end(),
                             [](const ReplayFrame& a, const ReplayFrame& b) {
                               return a.ticks == b.ticks && a.red == b.red && a.blue == b.blue && a.bonus == b.bonus;
                             }))
          << "the run is not the input played";
      std::ostringstream out, err;
      EXPECT_EQ(lvl::VerifyRun(dir_.OsPath("lvl/" + run.name + ".mvq"), path, out, err), 0) << out.str() << err.str();
    }
  }

  testing::TempDir dir_;
  fs::path old_dir_;
  int red_ = 0, blue_ = 0, bonus_ = 0;
  // Made by NewBackend() once the level tool's replays, which install and
  // drop backends of their own, are done.
  std::unique_ptr<HeadlessBackend> backend_;

  // A fresh backend (and key table) installed as the current one, nothing held.
  void NewBackend() {
    backend_.reset();
    backend_ = std::make_unique<HeadlessBackend>();
    red_ = blue_ = bonus_ = 0;
  }
  HeadlessBackend& headless() { return *backend_; }
};

// Every level of data/lvl/ with its solution levels/NAME.solution. Other
// folders can be given in ZK_PLAYTHROUGH_LEVELS and ZK_PLAYTHROUGH_SOLUTIONS,
// e.g. to play a set of levels before it is shipped.
TEST_F(PlaythroughTest, EveryShippedLevel) {
  const fs::path source = ZK_SOURCE_DIR;
  const char* levels_env = std::getenv("ZK_PLAYTHROUGH_LEVELS");
  const char* solutions_env = std::getenv("ZK_PLAYTHROUGH_SOLUTIONS");
  const fs::path levels = levels_env ? fs::path(levels_env) : source / "data/lvl";
  const fs::path solutions = solutions_env ? fs::path(solutions_env) : source / "levels";
  const std::vector<fs::path> files = LevelFiles(levels);
  if (files.empty()) GTEST_SKIP() << levels << " holds no levels";
  std::vector<LevelRun> runs;
  for (const fs::path& file : files) runs.push_back(Prepare(file, solutions / (file.stem().string() + ".solution")));
  ASSERT_FALSE(HasFailure());

  CopyGameFolder();
  for (const fs::path& file : files) fs::copy_file(file, dir_.OsPath("lvl/" + file.filename().string()));
  PlayAll(runs);
  ASSERT_FALSE(HasFatalFailure());
  CheckBestTimes(runs);
  CheckRuns(runs);
}

// The same road on the end-to-end test's level, played twice under two
// names: it runs whether or not levels are shipped, and covers the step from
// one completed level to the next.
TEST_F(PlaythroughTest, TestLevels) {
  const fs::path source = ZK_SOURCE_DIR;
  const fs::path level = source / "tests/e2e/lvl/01 Zieh.mvq";
  const fs::path solution = source / "tests/faults/01 Zieh.solution";
  CopyGameFolder();
  std::vector<LevelRun> runs;
  for (const char* name : {"01 Zieh", "02 Zieh"}) {
    fs::copy_file(level, dir_.OsPath(std::string("lvl/") + name + ".mvq"));
    runs.push_back(Prepare(level, solution));
    runs.back().name = name;
  }
  ASSERT_FALSE(HasFailure());
  PlayAll(runs);
  ASSERT_FALSE(HasFatalFailure());
  CheckBestTimes(runs);
  CheckRuns(runs);
}

}  // namespace
}  // namespace zk
