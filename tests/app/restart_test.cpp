// The game screen's restart keys on the headless game: Backspace, R and a
// game pad's View start the level again from any phase and store nothing; a
// key bound to a game key stays the game key; a completion made in the frame
// of the press stands; Escape in the same frame leaves the level idle.
#include <gtest/gtest.h>

#include "tests/app/game_fixture.h"
#include "world/world_state.h"

namespace zk {
namespace {

using namespace zk::testing;

constexpr int kBackspace = 8, kR = 82, kView = 208;

class RestartTest : public GameTest {
 protected:
  // The first level started from the list, waiting for a game key.
  void OpenFirstLevel() {
    Start();
    Frame({kEnter});
    Frame({kEnter});
    ASSERT_EQ(State, kGame);
  }
  // Red held until the attempt is in phase (or 100 frames), then let go.
  void PlayUntil(int phase) {
    headless_.Press(kRed);
    for (int i = 0; i < 100 && Phase != phase; ++i) Frame();
    headless_.Release(kRed);
    ASSERT_EQ(Phase, phase);
  }
  // The attempt as Ga::Re leaves it: waiting, the clock at 0, a full bonus,
  // the ball at rest on its start and in play, every goal open.
  void ExpectFreshAttempt(double start_x, double start_y) {
    EXPECT_EQ(Phase, kPhaseWaiting);
    EXPECT_EQ(Ga::RunTime, 0);
    EXPECT_EQ(Ga::BonusLeft, kBonusFrames);
    const TB& ball = *Ga::CurLvl->b;
    EXPECT_EQ(ball.s, TB::kInPlay);
    EXPECT_EQ(ball.px, start_x);
    EXPECT_EQ(ball.py, start_y);
    EXPECT_EQ(ball.vx, 0);
    EXPECT_EQ(ball.vy, 0);
    EXPECT_EQ(Ga::CurLvl->gsr, 0);
    for (const TM& m : Ga::CurLvl->ms) EXPECT_EQ(m.s, m.i == 0 ? TM::kAvailable : TM::kUnavailable);
  }
};

// From every phase and with every restart key: the same level again, waiting
// for the first key, no best time stored and no file written, no sound.
TEST_F(RestartTest, RestartsFromEveryPhaseAndStoresNothing) {
  const struct {
    const char* name;
    LevelBytes level;
    int phase, key;
  } cases[] = {
      {"waiting", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(700, 500), kPhaseWaiting, kBackspace},
      // The ball swallows the red mass of group 0 on its way: group 1 is
      // available and group 0 consumed when the key is pressed.
      {"running", LevelBytes().Start(100, 300).Mass(130, 300, 0, 0).Mass(400, 300, 0, 1).Goal(700, 500), kPhaseRunning,
       kBackspace},
      {"running, R", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(700, 500), kPhaseRunning, kR},
      {"running, pad View", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(700, 500), kPhaseRunning, kView},
      {"failed", CrashLevel(), kPhaseFailed, kBackspace},
      {"completed", QuickLevel(), kPhaseCompleted, kBackspace},
      {"completed, R", QuickLevel(), kPhaseCompleted, kR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    AddLevel("a", c.level);
    AddLevel("b", QuickLevel());
    dir_.Write("lvl/best.dat", "a > 0\r\n");
    OpenFirstLevel();
    if (c.phase != kPhaseWaiting) {
      headless_.Press(kRed);
      Frame();
      for (int i = 0; i < 30 && Phase == kPhaseRunning; ++i) Frame();
      if (c.phase == kPhaseRunning) {
        ASSERT_EQ(Phase, kPhaseRunning);
        if (Ga::CurLvl->ms.size() == 2) {
          ASSERT_EQ(Ga::CurLvl->ms[0].s, TM::kConsumed);
        }
      }
      headless_.Release(kRed);
    }
    ASSERT_EQ(Phase, c.phase);
    if (c.phase != kPhaseWaiting) {
      ASSERT_GT(Ga::RunTime, 0);
    }
    Heard();
    Frame({c.key});
    ExpectFreshAttempt(100, 300);
    EXPECT_EQ(Heard(), -1);
    EXPECT_EQ(State, kGame);
    EXPECT_EQ(Le::LvlSel, 0);
    EXPECT_EQ(Ga::CurLvl, Le::Levels[0]);
    EXPECT_EQ(Le::Levels[0]->bt, 0);
    EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 0\r\n");
    EXPECT_FALSE(Shows(u"Geschafft!"));
    EXPECT_TRUE(Shows(u"Zeit: 0.00"));
  }
}

// A restart key bound to a game key is that game key: it powers its masses
// (or slows) and restarts nothing; the other restart keys still restart.
TEST_F(RestartTest, AKeyBoundToAGameKeyDoesNotRestart) {
  const struct {
    const char* name;
    const char* settings;
    int key;
    bool restarts;
  } cases[] = {
      {"R as red", "keys.txt\r\n6\r\n8\r\n82\r\n66\r\n32\r\n", kR, false},
      {"Backspace as blue", "keys.txt\r\n6\r\n8\r\n65\r\n8\r\n32\r\n", kBackspace, false},
      {"pad View as the bonus", "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n208\r\n", kView, false},
      {"R as red, Backspace free", "keys.txt\r\n6\r\n8\r\n82\r\n66\r\n32\r\n", kBackspace, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    dir_.Write("settings.dat", c.settings);
    AddLevel("a", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Mass(500, 300, 1, 0).Goal(700, 500));
    OpenFirstLevel();
    // The attempt runs on the bonus key, or on red when the bonus is the key tested.
    const int run_key = c.key == kView ? kRed : kBonus;
    headless_.Press(run_key);
    Frame();
    Frame();
    ASSERT_EQ(Phase, kPhaseRunning);
    headless_.Press(c.key);
    Frame();
    headless_.Release(c.key);
    headless_.Release(run_key);
    if (c.restarts) {
      ExpectFreshAttempt(100, 300);
    } else {
      EXPECT_EQ(Phase, kPhaseRunning);
      EXPECT_EQ(Ga::RunTime, 2);
      // Held in the frame, the key was its game key.
      EXPECT_EQ(DownRed + DownBlue + DownBonus, 2);
    }
  }
}

// A restart pressed in the frame whose step ends the attempt: a completion
// stands (the panel, and Enter then stores the time); a failure restarts.
TEST_F(RestartTest, ACompletionInTheFrameOfThePressStands) {
  AddLevel("a", QuickLevel());
  AddLevel("b", QuickLevel());
  OpenFirstLevel();
  headless_.Press(kRed);
  Frame();
  Frame({kBackspace});  // the step reaches the goal in this frame
  headless_.Release(kRed);
  EXPECT_EQ(Phase, kPhaseCompleted);
  EXPECT_EQ(Ga::RunTime, 1);
  EXPECT_TRUE(Shows(u"Geschafft!"));
  Frame({kEnter});
  EXPECT_EQ(Le::Levels[0]->bt, 1);
  EXPECT_EQ(Le::LvlSel, 1);
}

TEST_F(RestartTest, AFailureInTheFrameOfThePressRestarts) {
  AddLevel("a", CrashLevel());
  OpenFirstLevel();
  headless_.Press(kRed);
  Frame();
  Frame({kR});  // the step crashes the ball in this frame
  headless_.Release(kRed);
  ExpectFreshAttempt(100, 300);
}

// Escape and a restart key in one frame: back to the list, the level idle
// in its resting layout, not prepared for a new attempt.
TEST_F(RestartTest, EscapeInTheSameFrameLeavesTheLevelIdle) {
  AddLevel("a", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(700, 500));
  OpenFirstLevel();
  PlayUntil(kPhaseRunning);
  Frame({kEsc, kBackspace});
  EXPECT_EQ(State, kLevelList);
  EXPECT_EQ(Ga::CurLvl->b->s, TB::kIdle);
}

}  // namespace
}  // namespace zk
