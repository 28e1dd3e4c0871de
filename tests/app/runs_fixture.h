// The whole game on the headless backend (GameTest) with a level that takes
// a couple of seconds: a red mass pulls the ball from its start to the goal.
// Helpers play it to the end with red held and read what was saved.
#pragma once

#include <string>
#include <vector>

#include "app/ghost.h"
#include "app/runs.h"
#include "app/watch.h"
#include "tests/app/game_fixture.h"
#include "world/ball.h"

namespace zk::testing {

// Keys of the runs: R watches the best run in the level list, G switches the
// ghost.
constexpr int kR = 82, kG = 71;

class RunsTest : public GameTest {
 protected:
  // Completed with red held in some 110 ticks, however they fall into frames.
  static LevelBytes PullLevel() { return LevelBytes().Start(100, 300).Mass(400, 300, 0, 0).Goal(250, 300); }

  // Start-up and "spielen": the level list is shown.
  void ToList() {
    Start();
    Frame({kEnter});
    Frame();
  }
  // Enter in the list, then red held with ticks a frame until the attempt
  // ends (at most 2000 frames); the ball's position after each frame is
  // kept by the attempt's clock in track (x, y at RunTime t). Returns Phase.
  int Play(int ticks, std::vector<std::pair<double, double>>* track = nullptr) {
    Frame({kEnter});
    headless_.Press(kRed);
    for (int i = 0; i < 2000 && (Phase == kPhaseWaiting || Phase == kPhaseRunning); ++i) {
      Ticks = ticks;
      Frame();
      if (track) {
        track->resize(static_cast<std::size_t>(Ga::RunTime) + 1);
        (*track)[static_cast<std::size_t>(Ga::RunTime)] = {Ga::CurLvl->b->px, Ga::CurLvl->b->py};
      }
    }
    headless_.Release(kRed);
    return Phase;
  }
  // Plays the first level as Play does and goes on with Enter; back in the
  // list afterwards. Returns the attempt's time.
  int PlayAndGoOn(int ticks = 1) {
    EXPECT_EQ(Play(ticks), kPhaseCompleted);
    const int time = Ga::RunTime;
    Frame({kEnter});
    Frame();
    EXPECT_EQ(State, kLevelList);
    return time;
  }

  bool HasRun(const std::string& name = "a") const { return std::filesystem::exists(dir_.OsPath("runs/" + name + ".run")); }

  // The draw calls of the ball's picture in the last frame, in order.
  std::vector<DrawCall> BallDraws() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : headless_.calls) {
      if (TB::img && c.image == TB::img.get()) out.push_back(c);
    }
    return out;
  }
};

}  // namespace zk::testing
