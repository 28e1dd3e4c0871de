// The screens end to end on the headless backend with scripted keys: menu,
// level list, game, settings; the deferred switches and the files they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/ball_arrow.h"
#include "tests/app/game_fixture.h"
#include "text/draw_helpers.h"
#include "text/key_names.h"
#include "world/world_state.h"

namespace zk {
namespace {

using namespace zk::testing;

class ScreensTest : public GameTest {
 protected:
  // Start-up, "spielen", the first level started, then the red key held
  // (it stays held) for the frame that starts the attempt and one step.
  void PlayFirstLevel() {
    Start();
    Frame({kEnter});
    Frame({kEnter});
    headless_.Press(kRed);
    Frame();
    Frame();
  }
};

TEST_F(ScreensTest, PlayEveryLevelThroughToTheListAgain) {
  AddLevel("01 Eins", QuickLevel());
  // Crashes and reaches its only goal in the same tick.
  AddLevel("02 Zwei", LevelBytes().Start(100, 300).Poly().Corner(100, 300).Goal(100, 300));
  AddLevel("03 Drei", QuickLevel());
  dir_.Write("lvl/best.dat", "01 Eins > 7\r\nWeg > 3\r\n");
  dir_.Write("lvl/notes.txt", "not a level");
  Start();
  Frame();
  EXPECT_TRUE(Shows(u"Hallo"));

  Frame({kEnter});  // "spielen": the list opens next frame
  EXPECT_EQ(State, -kLevelList);
  EXPECT_EQ(Heard(), 0);
  ASSERT_EQ(Le::Levels.size(), 3u);
  EXPECT_EQ(Le::Levels[0]->bt, 7);
  Frame();
  EXPECT_EQ(State, kLevelList);
  EXPECT_TRUE(Shows(u"01 Eins"));
  EXPECT_TRUE(Shows(u"Bestzeit: 0.14"));
  EXPECT_TRUE(Shows(u"wähle ein Level"));

  Frame({kEnter});  // starts level 1 in this frame, waiting for a key
  EXPECT_EQ(State, kGame);
  EXPECT_EQ(Phase, 0);
  EXPECT_EQ(Heard(), 0);
  headless_.Press(kRed);
  Frame();  // the first key starts the attempt; no step yet
  EXPECT_EQ(Phase, 1);
  EXPECT_EQ(Ga::RunTime, 0);
  Frame();  // one tick: the ball is on its goal
  EXPECT_EQ(Phase, 3);
  EXPECT_EQ(Heard(), 1);
  EXPECT_EQ(Ga::RunTime, 1);
  EXPECT_TRUE(Shows(u"Geschafft!"));
  headless_.Release(kRed);
  Frame({kEnter});  // better than 7: stored and written; on to level 2
  EXPECT_EQ(Heard(), -1);  // continuing plays nothing
  EXPECT_EQ(Le::Levels[0]->bt, 1);
  // "Weg" names no level: its line is kept after the levels' lines.
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "01 Eins > 1\r\n02 Zwei > 0\r\n03 Drei > 0\r\nWeg > 3\r\n");
  EXPECT_EQ(Le::LvlSel, 1);
  EXPECT_EQ(Phase, 0);

  headless_.Press(kBonus);
  Frame();
  Frame();  // crash and goal in the same tick: the goal test comes last
  EXPECT_EQ(Phase, 3);
  EXPECT_EQ(Heard(), 1);  // wall, then goal: the goal cuts the wall sound off
  EXPECT_EQ(Ga::BonusLeft, 399);
  headless_.Release(kBonus);
  Frame({kEnter});
  EXPECT_EQ(Le::LvlSel, 2);

  headless_.Press(kBlue);
  Frame();
  Frame();
  headless_.Release(kBlue);
  Frame({kEnter});  // after the last level: the list, first level selected
  EXPECT_EQ(State, -kLevelList);
  EXPECT_EQ(Le::LvlSel, 0);
  Frame();
  EXPECT_EQ(State, kLevelList);
  EXPECT_TRUE(Shows(u"01 Eins"));
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "01 Eins > 1\r\n02 Zwei > 1\r\n03 Drei > 1\r\nWeg > 3\r\n");
}

TEST_F(ScreensTest, FailedAttemptRestartsWithEnter) {
  AddLevel("a", CrashLevel());
  Start();
  Frame({kEnter});
  Frame({kEnter});
  headless_.Press(kRed);
  Frame();
  Heard();
  Frame();
  EXPECT_EQ(Phase, 2);
  EXPECT_EQ(Heard(), 4);
  EXPECT_EQ(Ga::CurLvl->b->s, 3);
  EXPECT_TRUE(Shows(u"Enter drücken, um Level neu zu starten"));
  headless_.Release(kRed);
  Frame({kEnter});
  EXPECT_EQ(Heard(), -1);  // restarting plays nothing
  EXPECT_EQ(Phase, 0);
  EXPECT_EQ(Ga::CurLvl->b->s, 1);
  EXPECT_EQ(Ga::RunTime, 0);
  EXPECT_EQ(Ga::BonusLeft, 400);
}

// Enter answers the phase a frame begins in: pressed in the frame whose step
// ends the attempt, it neither restarts the level nor stores a time and moves
// on; the next press does.
TEST_F(ScreensTest, EnterInTheFrameThatEndsTheAttemptWaitsForTheNextPress) {
  const struct {
    const char* name;
    LevelBytes level;
    int phase, next_sel;
  } cases[] = {{"completed", QuickLevel(), 3, 1}, {"failed", CrashLevel(), 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    AddLevel("a", c.level);
    AddLevel("b", QuickLevel());
    dir_.Write("lvl/best.dat", "");  // no time left from the case before
    Start();
    Frame({kEnter});
    Frame({kEnter});
    headless_.Press(kRed);
    Frame();
    Frame({kEnter});  // the step ends the attempt in this frame
    headless_.Release(kRed);
    EXPECT_EQ(Phase, c.phase);
    EXPECT_EQ(Le::LvlSel, 0);
    EXPECT_EQ(Le::Levels[0]->bt, 0);
    Frame({kEnter});
    EXPECT_EQ(Phase, 0);
    EXPECT_EQ(Le::LvlSel, c.next_sel);
    EXPECT_EQ(Le::Levels[0]->bt, c.phase == 3 ? 1 : 0);
  }
}

// A frame of ten ticks (a busy machine) in which the first tick ends the
// attempt adds one tick to the time; while the attempt goes on, all ten.
TEST_F(ScreensTest, RunningTimeCountsTheTicksTheStepRan) {
  const struct {
    const char* name;
    LevelBytes level;
    int phase, runtime;
    const char16_t* time;
  } cases[] = {
      {"completed", QuickLevel(), 3, 1, u"Zeit: 0.01"},
      {"failed", CrashLevel(), 2, 1, u"Zeit: 0.01"},
      {"running", LevelBytes().Start(100, 300).Goal(700, 500), 1, 10, u"Zeit: 0.20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    AddLevel("a", c.level);
    Start();
    Frame({kEnter});
    Frame({kEnter});
    headless_.Press(kRed);
    Frame();
    ASSERT_EQ(Phase, 1);
    Ticks = 10;
    Frame();
    headless_.Release(kRed);
    EXPECT_EQ(Phase, c.phase);
    EXPECT_EQ(Ga::RunTime, c.runtime);
    EXPECT_TRUE(Shows(c.time));
  }
}

TEST_F(ScreensTest, TieDoesNotReplaceTheBestTimeNorWriteTheFile) {
  AddLevel("a", QuickLevel());
  AddLevel("b", QuickLevel());
  dir_.Write("lvl/best.dat", "a > 1\r\n");
  PlayFirstLevel();
  ASSERT_EQ(Phase, 3);
  // Not green: the run ties the best time.
  Frame({kEnter});
  EXPECT_EQ(Le::Levels[0]->bt, 1);
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 1\r\n");
}

TEST_F(ScreensTest, RunningTimeTurnsGreenOnlyWhenBeatingABestTime) {
  AddLevel("a", QuickLevel());
  struct Case {
    const char* best;
    bool green;
  } cases[] = {{"a > 0\r\n", false}, {"a > 5\r\n", true}, {"a > 1\r\n", false}};
  for (const Case& c : cases) {
    dir_.Write("lvl/best.dat", c.best);
    ResetProgramState();
    PlayFirstLevel();
    headless_.Release(kRed);
    ASSERT_EQ(Phase, 3) << c.best;
    const DrawCall& last = headless_.calls.back();  // the last glyph of "Zeit: 0.02"
    EXPECT_EQ(last.g == 255 && last.r == 64, c.green) << c.best;
  }
}

TEST_F(ScreensTest, BonusBarWidthIsAQuarterTruncated) {
  AddLevel("a", LevelBytes().Start(100, 300).Goal(700, 500));
  Start();
  Frame({kEnter});
  Frame({kEnter});
  struct Case {
    int left;
    float width;
  } cases[] = {{400, 100}, {5, 1}, {4, 1}, {3, 0}, {0, 0}};
  for (const Case& c : cases) {
    Ga::BonusLeft = c.left;
    Frame();
    bool found = false;
    for (const DrawCall& call : headless_.calls) {
      if (call.kind == DrawCall::kRect && call.x == 750 && call.y == 70) {
        EXPECT_FLOAT_EQ(call.cx[0] - call.cx[1], c.width) << c.left;
        EXPECT_FLOAT_EQ(call.cy[0] - call.cy[2], 20) << c.left;
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.left;
  }
}

TEST_F(ScreensTest, BonusSlowsFromTheNextFrameAndRunsOut) {
  AddLevel("a", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(700, 500));
  Start();
  Frame({kEnter});
  Frame({kEnter});
  headless_.Press(kBonus);
  Frame();  // the bonus key alone starts the attempt
  EXPECT_EQ(Phase, 1);
  EXPECT_EQ(Ga::BonusLeft, 400);
  Frame();
  EXPECT_EQ(Ga::BonusLeft, 399);
  EXPECT_EQ(Dt, 0.25);
  Ga::BonusLeft = 0;
  Frame();
  EXPECT_EQ(Dt, 1.0);
  EXPECT_EQ(Ga::BonusLeft, 0);
}

// A settings file of two lines binds the three game keys to 0, and a key
// the platform has no code for (Mute, the volume keys ...) arrives as 0:
// held, it must neither start the attempt nor power a mass nor spend the
// bonus.
TEST_F(ScreensTest, AKeyWithoutACodeReachesNoBindingOfZero) {
  dir_.Write("settings.dat", "keys.txt\r\n6\r\n");
  AddLevel("a", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Mass(500, 300, 1, 0).Goal(700, 500));
  Start();
  ASSERT_EQ(Se::KeyRed + Se::KeyBlue + Se::KeyBonus, 0);
  Frame({kEnter});
  Frame({kEnter});
  ASSERT_EQ(State, kGame);
  headless_.Press(0);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(DownRed + DownBlue + DownBonus, 0);
  EXPECT_EQ(Phase, 0);
  EXPECT_EQ(Ga::BonusLeft, 400);
  EXPECT_EQ(Ga::RunTime, 0);
}

TEST_F(ScreensTest, EscapeFromGameAndList) {
  AddLevel("a", LevelBytes().Start(100, 300).Goal(700, 500));
  PlayFirstLevel();
  Heard();
  Frame({kEsc});  // back to the list; the level idle again, nothing stored
  EXPECT_EQ(Heard(), 4);
  EXPECT_EQ(State, kLevelList);
  EXPECT_EQ(Ga::CurLvl->b->s, 0);
  EXPECT_EQ(Ga::CurLvl->bt, 0);
  Frame({kEsc});
  EXPECT_EQ(State, kMainMenu);
  EXPECT_EQ(Heard(), 4);
  EXPECT_THROW(Frame({kEsc}), ProgramExit);  // the menu ends the program
}

// Escape and Enter in one frame on a completed attempt: Escape leaves for
// the list, and Enter still stores the time and moves on, without taking the
// game screen back; after the last level Enter's deferred switch wins.
TEST_F(ScreensTest, EscapeAndEnterOnACompletedAttempt) {
  const struct {
    const char* name;
    int levels;
    int state, sel;
    const char* best;
  } cases[] = {
      {"more levels", 2, kLevelList, 1, "a > 1\r\nb > 0\r\n"},
      {"last level", 1, -kLevelList, 0, "a > 1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    std::filesystem::remove_all(dir_.OsPath("lvl"));
    std::filesystem::create_directories(dir_.OsPath("lvl"));
    AddLevel("a", QuickLevel());
    if (c.levels == 2) AddLevel("b", QuickLevel());
    PlayFirstLevel();
    headless_.Release(kRed);
    ASSERT_EQ(Phase, 3);
    Frame({kEsc, kEnter});
    EXPECT_EQ(State, c.state);
    EXPECT_EQ(Le::LvlSel, c.sel);
    EXPECT_EQ(Le::Levels[0]->bt, 1);
    EXPECT_EQ(dir_.Read("lvl/best.dat"), c.best);
    EXPECT_EQ(Ga::CurLvl, Le::Levels[static_cast<std::size_t>(c.levels - 1)]);
    EXPECT_EQ(Ga::BackState, kLevelList);
  }
}

TEST_F(ScreensTest, MenuSelectionWrapsAndEndsTheProgram) {
  Start();
  Frame({kLeft});
  EXPECT_EQ(Mn::MenuSel, 2);
  EXPECT_EQ(Heard(), 3);
  Frame({kRight, kRight});
  EXPECT_EQ(Mn::MenuSel, 1);
  Frame({kEnter});
  EXPECT_EQ(State, -kSettings);
  Frame();
  EXPECT_EQ(State, kSettings);
  EXPECT_EQ(Se::SetEdit, 0);  // the same Enter did not open a row
  Frame({kEsc});
  EXPECT_EQ(Mn::MenuSel, 1);  // kept
  Frame({kRight});
  Heard();
  try {
    Frame({kEnter});
    FAIL() << "beenden did not end the program";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(Heard(), -1);  // ending plays no sound
}

TEST_F(ScreensTest, MainRunsUntilTheWindowCloses) {
  headless_.RequestClose();
  EXPECT_EQ(A::Main(), 0);
  EXPECT_TRUE(headless_.graphics_open);
  ASSERT_TRUE(Timer);
  EXPECT_EQ(Timer->period_ms(), 20);
  EXPECT_TRUE(Font);
  EXPECT_EQ(Se::KeyRed, kRed);
}

TEST_F(ScreensTest, ListIndexBeyondAShorterListBecomesZero) {
  AddLevel("a", QuickLevel());
  Start();
  Le::LvlSel = 5;
  Frame({kEnter});
  EXPECT_EQ(Le::LvlSel, 0);
}

TEST_F(ScreensTest, EmptyListShowsOnlyThePrompt) {
  Start();
  Frame({kEnter});
  Frame({kEnter, kRight});
  EXPECT_EQ(State, kLevelList);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"wähle ein Level", u"drücke Enter, um zu starten"}));
}

// One call puts the whole program back to its start, whatever a run left in
// the screens, the world, the text layer, the audio and the platform.
TEST_F(ScreensTest, ResetProgramStateLeavesNothingOfARun) {
  std::filesystem::copy(ZK_SOURCE_DIR "/data/gfx", dir_.OsPath("gfx"),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  AddLevel("a", LevelBytes().Start(100, 300).Goal(700, 500));
  RegisterAudioDriver("FreeAudio", [](Mixer&) { return std::make_unique<AudioOutput>(); });
  PlayFirstLevel();
  SetCol(1, 2, 3, 0.5, 2);

  const struct {
    const char* what;
    std::function<bool()> at_start;
  } checks[] = {
      {"State", [] { return State == 0; }},
      {"Timer", [] { return Timer == nullptr; }},
      {"Ticks", [] { return Ticks == 0; }},
      {"Dt", [] { return Dt == 0; }},
      {"Phase", [] { return Phase == 0; }},
      {"sound hook", [] { return Ga::Run.step.effects == nullptr; }},
      {"pictures", [] { return !TB::img && !TM::img && !TC::img && !TW::img && !TG::img && !Ar::img; }},
      {"Font", [] { return !Font; }},
      {"KeyNames", [] { return std::all_of(KeyNames.begin(), KeyNames.end(), [](const auto& k) { return !k; }); }},
      {"settings", [] { return Se::KeyRed == 0 && Se::KeyFile.empty(); }},
      {"level list", [] { return Le::Levels.empty(); }},
      {"game screen", [] { return !Ga::CurLvl && Ga::BonusLeft == 0; }},
      {"sounds", [] { return !Sd::ChanFx && !Sd::Music; }},
      {"menu", [] { return !Mn::BtnImg && Mn::MenuText.empty(); }},
      {"audio output", [] { return CurrentAudioDriver() == "Null"; }},
      {"held keys", [] { return KeyIsDown(kRed) == 0; }},
      {"draw state", [] { return GetColor().r == 255 && GetAlpha() == 1 && GetScaleX() == 1; }},
  };
  ASSERT_EQ(Phase, 1);
  for (const auto& c : checks) EXPECT_FALSE(c.at_start()) << c.what << " was not changed by the run";
  ResetProgramState();
  for (const auto& c : checks) EXPECT_TRUE(c.at_start()) << c.what;
}

}  // namespace
}  // namespace zk
