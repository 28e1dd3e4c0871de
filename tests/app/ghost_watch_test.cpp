// The ghost and watching a run, on the headless backend: the ghost is drawn
// where the best run's ball was after as many ticks, under the real ball,
// never without a usable run or with G off; watching plays the run to the
// stored time with the game keys doing nothing and stores nothing.
#include <gtest/gtest.h>

#include "tests/app/runs_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;

class GhostWatchTest : public RunsTest {
 protected:
  void SetUp() override {
    RunsTest::SetUp();
    // The ball's picture, so that the ball and the ghost are drawn.
    std::filesystem::copy_file(ZK_SOURCE_DIR "/data/gfx/ball.png", dir_.OsPath("gfx/ball.png"));
    AddLevel("a", PullLevel());
  }

  // The ghost's draw call in the last frame: the ball's picture drawn
  // translucent; none when there is none.
  std::optional<DrawCall> GhostDraw() const {
    std::optional<DrawCall> ghost;
    for (const DrawCall& c : BallDraws()) {
      if (c.alpha < 1) {
        EXPECT_FALSE(ghost) << "two ghosts";
        ghost = c;
      }
    }
    return ghost;
  }
};

TEST_F(GhostWatchTest, GhostFollowsTheBestRunTickByTick) {
  ToList();
  std::vector<std::pair<double, double>> best;
  ASSERT_EQ(Play(1, &best), kPhaseCompleted);
  Frame({kEnter});
  Frame();
  // Again at two ticks a frame: at every frame the ghost is where the best
  // run's ball was after as many ticks as this attempt has run.
  Frame({kEnter});
  ASSERT_TRUE(GhostDraw());
  EXPECT_EQ(GhostDraw()->x, static_cast<float>(best[0].first));
  headless_.Press(kBlue);  // another way: the real ball goes elsewhere
  int frames = 0;
  while (Phase == kPhaseWaiting || Phase == kPhaseRunning) {
    Ticks = 2;
    Frame();
    ++frames;
    const auto ghost = GhostDraw();
    ASSERT_TRUE(ghost) << "frame " << frames;
    const std::size_t t = std::min(static_cast<std::size_t>(Ga::RunTime), best.size() - 1);
    EXPECT_EQ(ghost->x, static_cast<float>(best[t].first)) << "time " << Ga::RunTime;
    EXPECT_EQ(ghost->y, static_cast<float>(best[t].second)) << "time " << Ga::RunTime;
    // Under the real ball: drawn before it.
    const auto balls = BallDraws();
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_LT(balls[0].alpha, 1);
    EXPECT_EQ(balls[1].alpha, 1);
    if (Ga::RunTime > static_cast<int>(best.size()) + 20) break;
  }
  headless_.Release(kBlue);
  // After the run's end the ghost stays at its last position.
  EXPECT_GT(Ga::RunTime, static_cast<int>(best.size()));
  EXPECT_EQ(GhostDraw()->x, static_cast<float>(best.back().first));
}

// G switches the ghost off and on, remembered in ghost.dat for the next
// start; a G bound to a game key stays the game's.
TEST_F(GhostWatchTest, GSwitchesTheGhostAndIsRemembered) {
  ToList();
  PlayAndGoOn();
  Frame({kEnter});
  ASSERT_TRUE(GhostDraw());
  Frame({kG});
  EXPECT_FALSE(GhostDraw());
  EXPECT_EQ(dir_.Read("ghost.dat"), "0\r\n");
  EXPECT_EQ(BallDraws().size(), 1u);  // the real ball is still there

  ResetProgramState();
  Start();
  EXPECT_EQ(Ghost::On, 0);
  Frame({kEnter});
  Frame();
  Frame({kEnter});
  EXPECT_FALSE(GhostDraw());
  Frame({kG});
  EXPECT_TRUE(GhostDraw());
  EXPECT_EQ(dir_.Read("ghost.dat"), "1\r\n");

  // G as the bonus key.
  dir_.Write("settings.dat", "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n71\r\n");
  ResetProgramState();
  Start();
  Frame({kEnter});
  Frame();
  Frame({kEnter});
  Frame({kG});
  EXPECT_TRUE(GhostDraw());
  EXPECT_EQ(Ghost::On, 1);
}

TEST_F(GhostWatchTest, NoGhostWithoutARun) {
  ToList();
  Frame({kEnter});
  Frame();
  EXPECT_EQ(BallDraws().size(), 1u);
  EXPECT_FALSE(GhostDraw());
  // best.dat names a time, but no run made it.
  Frame({kEsc});
  dir_.Write("lvl/best.dat", "a > 100\r\n");
  Frame({kEsc});
  Frame({kEnter});
  Frame();
  EXPECT_FALSE(Shows(u"drücke R, um den besten Lauf anzusehen"));
  Frame({kEnter});
  Frame();
  EXPECT_EQ(BallDraws().size(), 1u);
  EXPECT_FALSE(GhostDraw());
}

// R in the list plays the best run in the game screen: the game keys do
// nothing, the markers show the keys of each frame, the time ends equal to
// the best time, Escape or Enter returns, and nothing is stored.
TEST_F(GhostWatchTest, WatchingPlaysTheBestRunToItsTime) {
  AddLevel("b", QuickLevel());
  ToList();
  EXPECT_FALSE(Shows(u"drücke R, um den besten Lauf anzusehen"));
  Frame({kR});  // no run yet: nothing
  EXPECT_EQ(State, kLevelList);
  ASSERT_EQ(Play(1), kPhaseCompleted);
  const int time = Ga::RunTime;
  Frame({kEnter});
  ASSERT_EQ(Le::LvlSel, 1);  // the next level was started, then left
  Frame({kEsc});
  Frame({kLeft});
  EXPECT_TRUE(Shows(u"drücke R, um den besten Lauf anzusehen"));
  const std::string best = dir_.Read("lvl/best.dat"), run = dir_.Read("runs/a.run");

  for (const int leave : {kEnter, kEsc}) {
    SCOPED_TRACE(leave == kEnter ? "Enter" : "Escape");
    Frame({kR});
    ASSERT_EQ(State, kGame);
    ASSERT_TRUE(Watch::Active());
    EXPECT_EQ(Phase, kPhaseRunning);  // the run's first frame started it
    EXPECT_FALSE(GhostDraw());
    headless_.Press(kBlue);  // a game key: does nothing
    headless_.Press(kBonus);
    int frames = 1;
    while (Phase == kPhaseRunning && frames < 1000) {
      Ticks = 7;  // the run's own ticks count, not the frame's
      Frame({kEnter});
      ++frames;
      // Red held in the run: its marker bright, the others dim.
      std::vector<int> bright;
      for (const DrawCall& c : headless_.calls) {
        if (c.image == Font->g.get() && c.y < 40 && (c.frame == 130 || c.frame == 131) && c.alpha == 1) bright.push_back(c.r);
      }
      EXPECT_EQ(bright, std::vector<int>{255}) << "frame " << frames;
    }
    headless_.Release(kBlue);
    headless_.Release(kBonus);
    EXPECT_EQ(Phase, kPhaseCompleted);
    EXPECT_EQ(Ga::RunTime, time);
    EXPECT_EQ(frames, time + 1);  // one tick a frame, as recorded
    EXPECT_EQ(Ga::BonusLeft, kBonusFrames);
    EXPECT_TRUE(Shows(u"Zeit: " + Ga::TS(time)));
    EXPECT_TRUE(Shows(u"Bestzeit: " + Ga::TS(time)));
    Frame();
    EXPECT_EQ(State, kGame);
    Frame({leave});
    EXPECT_EQ(State, kLevelList);
    EXPECT_FALSE(Watch::Active());
    EXPECT_EQ(Le::LvlSel, 0);
    Frame();
    EXPECT_EQ(State, kLevelList);
  }
  EXPECT_EQ(dir_.Read("lvl/best.dat"), best);
  EXPECT_EQ(dir_.Read("runs/a.run"), run);
  // Escape in the middle of a run returns too; a pad's Y watches as R does.
  headless_.Tap(kPadY);
  Frame();
  EXPECT_EQ(State, kGame);
  Frame();
  Frame({kEsc});
  EXPECT_EQ(State, kLevelList);
  EXPECT_FALSE(Watch::Active());
  // The next attempt is the player's own again.
  Frame({kEnter});
  Frame({kBlue});
  EXPECT_EQ(Phase, kPhaseWaiting);  // a tap is not held
  headless_.Press(kBlue);
  Frame();
  EXPECT_EQ(Phase, kPhaseRunning);
  EXPECT_TRUE(GhostDraw());
  headless_.Release(kBlue);
}

}  // namespace
}  // namespace zk
