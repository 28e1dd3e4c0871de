// Runs saved by the game: a completed attempt that becomes the best time
// leaves a run that the level tool accepts and that replays to the time, at
// any ticks a frame; slower completions, ties and times another copy of the
// game beat leave none; a run of a changed level, or a damaged run file, is
// not used, costs nothing, says nothing and is never deleted.
#include <gtest/gtest.h>

#include <sstream>

#include "app/player_files.h"
#include "tests/app/runs_fixture.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/tokens.h"
#include "tools/level_tool/verify.h"

namespace zk {
namespace {

using namespace zk::testing;

class RunSaveTest : public RunsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunSaveTest, CompletedBestAttemptSavesARunThatProvesItsTime) {
  const int ticks = GetParam();
  AddLevel("a", PullLevel());
  ToList();
  const int time = PlayAndGoOn(ticks);
  ASSERT_GT(time, 50);
  ASSERT_EQ(dir_.Read("lvl/best.dat"), "a > " + std::to_string(time) + "\r\n");
  const std::string run = dir_.Read("runs/a.run");
  EXPECT_TRUE(run.starts_with("# a: completed in " + std::to_string(time) + " ticks, time " + ToBytes(Ga::TS(time)) +
                              "\n# level file: crc32 "))
      << run;
  // Every frame has the ticks it ran with; the first one starts the attempt.
  lvl::LineError error;
  const auto frames = lvl::ParseReplayInput(run, error);
  ASSERT_TRUE(frames) << error.message;
  for (const lvl::ReplayFrame& f : *frames) ASSERT_EQ(f.ticks, ticks);
  EXPECT_EQ(frames->size(), static_cast<std::size_t>(1 + (time + ticks - 1) / ticks));

  std::ostringstream out, err;
  EXPECT_EQ(lvl::VerifyRun(dir_.OsPath("lvl/a.mvq"), dir_.OsPath("runs/a.run"), out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "a: completed in " + std::to_string(time) + " ticks, time " + ToBytes(Ga::TS(time)) +
                           ": as the run claims\n");
  std::ostringstream replay;
  ASSERT_EQ(lvl::RunReplay(dir_.OsPath("lvl/a.mvq"), *frames, replay, err), 0);
  EXPECT_TRUE(replay.str().ends_with("result: completed ticks=" + std::to_string(time) + " time=" +
                                     ToBytes(Ga::TS(time)) + "\n"));
}

INSTANTIATE_TEST_SUITE_P(TicksAFrame, RunSaveTest, ::testing::Values(1, 2, 3, 10));

// What a completion leaves, by the best time before it: only a new best
// time that best.dat keeps brings a run.
TEST_F(RunsTest, OnlyATimeThatIsKeptBringsARun) {
  AddLevel("a", PullLevel());
  ToList();
  const int time = PlayAndGoOn();  // the first time: a run
  ASSERT_TRUE(HasRun());
  const std::string first = dir_.Read("runs/a.run");

  struct Case {
    const char* what;
    int stored;  // the time in best.dat before the completion, 0 none
    bool run;    // a run is written
  } cases[] = {
      {"slower than the best time", time - 10, false},
      {"a tie", time, false},
      {"faster", time + 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_.OsPath("runs/a.run"));
    dir_.Write("lvl/best.dat", "a > " + std::to_string(c.stored) + "\r\n");
    Frame({kEsc});
    Frame({kEnter});  // "spielen" reads best.dat again
    Frame();
    PlayAndGoOn();
    EXPECT_EQ(HasRun(), c.run);
    if (c.run) {
      EXPECT_EQ(dir_.Read("runs/a.run"), first);
    }
  }
}

// Another copy of the game saved a better time after this one read best.dat:
// the completion keeps that time, shows it, and writes no run over the
// other copy's.
TEST_F(RunsTest, ATimeAnotherCopySavedMeanwhileWins) {
  AddLevel("a", PullLevel());
  ToList();
  ASSERT_EQ(Le::Levels[0]->bt, 0);
  dir_.Write("lvl/best.dat", "a > 20\r\n");
  std::filesystem::create_directories(dir_.OsPath("runs"));
  dir_.Write("runs/a.run", "the other copy's run\n");
  PlayAndGoOn();
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 20\r\n");
  EXPECT_EQ(dir_.Read("runs/a.run"), "the other copy's run\n");
  EXPECT_EQ(Le::Levels[0]->bt, 20);
  EXPECT_TRUE(Shows(u"Bestzeit: 0.40"));
}

// The level file changed after the run was made (one byte the game skips is
// enough): the run is not used, and stays.
TEST_F(RunsTest, RunOfAChangedLevelIsNotUsed) {
  AddLevel("a", PullLevel());
  ToList();
  PlayAndGoOn();
  ASSERT_TRUE(Shows(u"drücke R, um den besten Lauf anzusehen"));
  const std::string run = dir_.Read("runs/a.run");
  AddLevel("a", PullLevel().Op(200));
  Frame({kEsc});
  Frame({kEnter});
  Frame();
  EXPECT_EQ(Runs::Best(*Le::Levels[0]), nullptr);
  EXPECT_FALSE(Shows(u"drücke R, um den besten Lauf anzusehen"));
  Frame({kR});
  EXPECT_EQ(State, kLevelList);
  EXPECT_EQ(dir_.Read("runs/a.run"), run);
}

// Damaged run files, each in place of a good one: no hint, no watching, no
// ghost, no message, no crash, and the file stays as it is.
TEST_F(RunsTest, DamagedRunFilesCostNothing) {
  AddLevel("a", PullLevel());
  ToList();
  const int time = PlayAndGoOn();
  const std::string good = dir_.Read("runs/a.run");
  const std::size_t body = good.find("# ticks");
  const std::string header = good.substr(0, body);
  const std::string frames = good.substr(good.find('\n', body) + 1);
  auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut after the header", header},
      {"no header line", good.substr(good.find('\n') + 1)},
      {"no level line", replaced(good, "# level file", "# level")},
      {"another time claimed", replaced(good, "in " + std::to_string(time) + " ticks", "in " + std::to_string(time - 1) + " ticks")},
      {"another level's CRC", replaced(good, "crc32 ", "crc32 0")},
      {"another size", replaced(good, " bytes", "0 bytes")},
      {"a key flipped", replaced(good, "\n1 1 0 0\n1 1 0 0\n", "\n1 1 0 0\n1 0 0 0\n")},
      {"ticks out of range", replaced(good, "\n1 1 0 0\n", "\n11 1 0 0\n")},
      {"a key of 2", replaced(good, "\n1 1 0 0\n", "\n1 2 0 0\n")},
      {"five numbers", replaced(good, "\n1 1 0 0\n", "\n1 1 0 0 0\n")},
      {"frames after the end", good + "1 1 0 0\n"},
      {"a frame twice", header + "# ticks red blue bonus\n" + frames + frames},
      {"binary", std::string("\0\xff\x01MVQ2\n\n", 8)},
      {"one long line", std::string(1 << 20, '1')},
      {"larger than a run can be", good + std::string(9 << 20, '#')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("runs/a.run", c.text);
    ::testing::internal::CaptureStderr();
    Frame({kEsc});
    Frame({kEnter});
    Frame();
    EXPECT_FALSE(Shows(u"drücke R, um den besten Lauf anzusehen"));
    Frame({kR});
    EXPECT_EQ(State, kLevelList);
    ASSERT_EQ(Play(1), kPhaseCompleted);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dir_.Read("runs/a.run"), c.text);
    Frame({kEsc});
  }
  // A folder in the run's place.
  std::filesystem::remove(dir_.OsPath("runs/a.run"));
  std::filesystem::create_directories(dir_.OsPath("runs/a.run"));
  Frame({kEsc});
  Frame({kEnter});
  Frame();
  EXPECT_EQ(Runs::Best(*Le::Levels[0]), nullptr);
}

// A run is kept beside settings.dat in a portable folder and below
// XDG_DATA_HOME for an installed game; both folders are made when missing.
TEST_F(RunsTest, RunsGoToThePlayersFolder) {
  AddLevel("a", PullLevel());
  ToList();
  PlayAndGoOn();
  EXPECT_TRUE(HasRun());
  const std::string xdg = dir_.OsPath("xdg");
  const char* old = getenv("XDG_DATA_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  InstalledData = true;
  std::filesystem::remove_all(dir_.OsPath("runs"));
  std::filesystem::remove(dir_.OsPath("lvl/best.dat"));
  Frame({kEsc});
  Frame({kEnter});
  Frame();
  PlayAndGoOn();
  if (old) {
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_FALSE(HasRun());
  EXPECT_TRUE(std::filesystem::exists(xdg + "/zugkraft/runs/a.run"));
  EXPECT_TRUE(std::filesystem::exists(xdg + "/zugkraft/lvl/best.dat"));
}

// The recorder keeps exactly the frames from the one that starts the
// attempt to the one that ends it, and its buffer stays from attempt to
// attempt: a second attempt as long as the first takes no memory.
TEST(RunRecorder, KeepsTheAttemptsFramesInOneBuffer) {
  RunRecorder recorder;
  recorder.Start();
  recorder.Frame(kPhaseWaiting, kPhaseWaiting, 1, 0, 0, 0);  // no key yet: not part of the run
  recorder.Frame(kPhaseWaiting, kPhaseRunning, 2, 0, 0, 1);  // the bonus key starts it
  for (int i = 0; i < 9998; ++i) recorder.Frame(kPhaseRunning, kPhaseRunning, i % 11, i & 1, 1, 0);
  recorder.Frame(kPhaseRunning, kPhaseCompleted, 3, 1, 1, 1);
  recorder.Frame(kPhaseCompleted, kPhaseCompleted, 1, 1, 1, 1);  // after the end
  ASSERT_EQ(recorder.frames().size(), 10000u);
  EXPECT_EQ(recorder.frames().front(), (RunFrame{2, 0, 0, 1}));
  EXPECT_EQ(recorder.frames()[11], (RunFrame{10, 0, 1, 0}));  // i = 10
  EXPECT_EQ(recorder.frames().back(), (RunFrame{3, 1, 1, 1}));
  const RunFrame* buffer = recorder.frames().data();
  const std::size_t capacity = recorder.frames().capacity();
  recorder.Start();
  EXPECT_TRUE(recorder.frames().empty());
  recorder.Frame(kPhaseWaiting, kPhaseRunning, 1, 1, 0, 0);
  for (int i = 0; i < 9999; ++i) recorder.Frame(kPhaseRunning, kPhaseRunning, 1, 1, 0, 0);
  EXPECT_EQ(recorder.frames().data(), buffer);
  EXPECT_EQ(recorder.frames().capacity(), capacity);
  EXPECT_FALSE(recorder.full());
}

}  // namespace
}  // namespace zk
