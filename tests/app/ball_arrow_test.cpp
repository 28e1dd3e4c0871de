// The arrow that shows a ball outside the field, as the headless game draws
// it: on every side and beyond every corner it sits at the edge of the play
// area below the header band, turned towards the ball, in the ball's colour,
// with the distance beside it; inside the field (the header band and the
// very edges included) there is none.
#include "app/ball_arrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/game_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;

class BallArrowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::filesystem::copy_file(ZK_SOURCE_DIR "/data/gfx/arrow.png", dir_.OsPath("gfx/arrow.png"));
    AddLevel("a", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(700, 500));
    Start();
    Frame({kEnter});
    Frame({kEnter});  // the level waits for its first key: nothing moves
  }
  // The arrow's draw calls in the last frame.
  std::vector<DrawCall> Arrows() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : headless_.calls) {
      if (c.kind == DrawCall::kImage && c.image == Ar::img.get()) out.push_back(c);
    }
    return out;
  }
  void PutBall(double x, double y, int state = TB::kInPlay) {
    TB& ball = *Ga::CurLvl->b;
    ball.px = x;
    ball.py = y;
    ball.s = state;
  }
};

TEST_F(BallArrowTest, PointsAtABallOutsideOnEverySideAndCorner) {
  ASSERT_TRUE(Ar::img);
  // Arrows sit 16 px inside the play area: x 16-784, y 96-584 (the header
  // band ends at 80). Angles in degrees, 0 right, 90 down.
  const struct {
    const char* name;
    double x, y;
    float ax, ay, degrees;
    const char16_t* distance;
  } cases[] = {
      {"right", 900, 300, 784, 300, 0, u"100"},
      {"left", -50, 250, 16, 250, 180, u"50"},
      {"above", 400, -30, 400, 96, -90, u"30"},
      {"below", 420, 700, 420, 584, 90, u"100"},
      {"above left", -30, -40, 16, 96, -108.6874f, u"50"},
      {"above right", 830, -40, 784, 96, -71.3126f, u"50"},
      {"below left", -30, 640, 16, 584, 129.4007f, u"50"},
      {"below right", 830, 640, 784, 584, 50.5993f, u"50"},
      // Beside the header band: the arrow stays below it.
      {"right of the band", 1000, 40, 784, 96, -14.5345f, u"200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutBall(c.x, c.y);
    Frame();
    const std::vector<DrawCall> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    const DrawCall& a = arrows[0];
    EXPECT_FLOAT_EQ(a.x, c.ax);
    EXPECT_FLOAT_EQ(a.y, c.ay);
    EXPECT_NEAR(a.rotation, c.degrees, 0.001);
    EXPECT_EQ(a.r, 255);
    EXPECT_EQ(a.g, 255);
    EXPECT_EQ(a.b, 255);
    EXPECT_TRUE(Shows(c.distance));
    // Scale and rotation are back at 1 and 0 for what comes next.
    EXPECT_EQ(GetRotation(), 0);
    EXPECT_EQ(GetScaleX(), 1);
    // Drawing changed nothing of the attempt.
    EXPECT_EQ(Ga::CurLvl->b->px, c.x);
    EXPECT_EQ(Ga::CurLvl->b->py, c.y);
    EXPECT_EQ(Phase, kPhaseWaiting);
  }
}

TEST_F(BallArrowTest, TakesTheBallsColour) {
  const struct {
    int state, r, g, b;
  } cases[] = {{TB::kInPlay, 255, 255, 255}, {TB::kCrashed, 204, 0, 0}, {TB::kIdle, 160, 160, 160}};
  for (const auto& c : cases) {
    PutBall(-100, 300, c.state);
    Frame();
    const std::vector<DrawCall> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u) << c.state;
    EXPECT_EQ(arrows[0].r, c.r) << c.state;
    EXPECT_EQ(arrows[0].g, c.g) << c.state;
    EXPECT_EQ(arrows[0].b, c.b) << c.state;
  }
}

TEST_F(BallArrowTest, NoneWhileTheBallIsInsideTheField) {
  const struct {
    const char* name;
    double x, y;
  } cases[] = {
      {"start", 100, 300},
      {"in the header band", 400, 40},
      {"left edge", 0, 300},
      {"right edge", 800, 300},
      {"top edge", 400, 0},
      {"bottom edge", 400, 600},
      {"bottom right corner", 800, 600},
      {"not finite", std::nan(""), 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutBall(c.x, c.y);
    Frame();
    EXPECT_TRUE(Arrows().empty());
  }
}

}  // namespace
}  // namespace zk
