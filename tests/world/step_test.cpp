// The ball's motion and the level step: force law and drag against hand
// numbers, group unlocking, the order of events in one tick, calls of several
// ticks that end with the tick that fails or completes, and a ball whose
// motion is no longer finite.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/attempt.h"
#include "world/level_step.h"
#include "world/world_state.h"

namespace zk {
namespace {

std::vector<int> g_effects;
int Record(int index) {
  g_effects.push_back(index);
  return 0;
}

class StepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_effects.clear();
    step.effects = Record;
    step.dt = 1.0;
    step.phase = 1;
    step.ticks = 1;
  }
  void TearDown() override { ResetWorldState(); }
  Step step;  // the step's own state, as an attempt holds it
};

TEST_F(StepTest, ForceLawIsSixOverDistance) {
  TM m(3, 4, 0, 0);
  m.s = 2;
  const TM::Force f = m.Fo(0, 0);  // d = 5: pull 1.2 towards the mass
  EXPECT_DOUBLE_EQ(f.fx, -3 * 0.24);
  EXPECT_DOUBLE_EQ(f.fy, -4 * 0.24);
  EXPECT_EQ(m.Fo(3, 4).fx, 0);  // on the centre: nothing
  for (int s : {0, 1, 3}) {
    m.s = s;
    EXPECT_EQ(m.Fo(0, 0).fx, 0) << "state " << s;
  }
}

TEST_F(StepTest, DragAndSemiImplicitEuler) {
  TB b(0, 0);
  b.vx = 20;
  b.vy = 0;
  b.FF({});
  EXPECT_DOUBLE_EQ(b.ax, -10);  // k = 400 / 800
  b.Up(step.dt);
  EXPECT_DOUBLE_EQ(b.vx, 10);
  EXPECT_DOUBLE_EQ(b.px, 10);  // moved with the new velocity
  step.dt = 0.25;
  b.FF({});
  EXPECT_DOUBLE_EQ(b.ax, -1.25);
  b.Up(step.dt);
  EXPECT_DOUBLE_EQ(b.vx, 10 - 1.25 * 0.25);
  EXPECT_DOUBLE_EQ(b.px, 10 + (10 - 1.25 * 0.25) * 0.25);
  // Two equal masses on opposite sides cancel; the drag still acts.
  std::vector<TM> ms = {TM(-10, 0, 0, 0), TM(10, 0, 1, 0)};
  ms[0].s = ms[1].s = 2;
  TB c(0, 0);
  c.vy = 4;
  c.FF(ms);
  EXPECT_DOUBLE_EQ(c.ax, 0);
  EXPECT_DOUBLE_EQ(c.ay, -4 * (16 / 800.0));
}

TEST_F(StepTest, PoweringFollowsTheKeysOfEachColour) {
  TL l;
  l.AM(0, 0, 0, 0);
  l.AM(0, 0, 1, 0);
  l.AM(0, 0, 0, 1);
  l.AM(0, 0, 2, 0);  // an odd colour never becomes available
  l.Re();
  EXPECT_EQ(l.ms[0].s, 1);
  EXPECT_EQ(l.ms[1].s, 1);
  EXPECT_EQ(l.ms[2].s, 0);
  EXPECT_EQ(l.ms[3].s, 0);
  l.AcM(1, 0);
  EXPECT_EQ(l.ms[0].s, 2);
  EXPECT_EQ(l.ms[1].s, 1);
  l.AcM(0, 1);
  EXPECT_EQ(l.ms[0].s, 1);
  EXPECT_EQ(l.ms[1].s, 2);
  EXPECT_EQ(l.ms[3].s, 0);
  EXPECT_EQ(l.CM(0, 0), 1);
  EXPECT_EQ(l.CM(1, 0), 1);
  EXPECT_EQ(l.CM(0, 1), 0);
}

// Ball at (100, 100) at rest; two red group-0 masses right on it (consumed in
// the first tick) and a red group-1 mass far away.
TEST_F(StepTest, TwoMassesOfAGroupConsumedInOneTickUnlockOnce) {
  TL l;
  l.sx = l.sy = 100;
  l.AM(100, 110, 0, 0);
  l.AM(110, 100, 0, 0);
  l.AM(700, 500, 0, 1);
  l.AM(600, 500, 1, 1);  // blue group 1 stays locked
  l.Re();
  l.AcM(1, 0);
  l.Up(step);
  EXPECT_EQ(l.ms[0].s, 3);
  EXPECT_EQ(l.ms[1].s, 3);
  EXPECT_EQ(l.ms[2].s, 1);  // available, not yet powered in this frame
  EXPECT_EQ(l.ms[3].s, 0);
  EXPECT_EQ(g_effects, (std::vector<int>{2, 2}));
}

TEST_F(StepTest, AvailableButUnpoweredMassesNeitherPullNorGetConsumed) {
  TL l;
  l.sx = l.sy = 100;
  l.AM(100, 105, 0, 0);
  l.Re();
  l.AcM(0, 0);
  step.ticks = 5;
  l.Up(step);
  EXPECT_EQ(l.ms[0].s, 1);
  EXPECT_EQ(l.b->py, 100);
  EXPECT_TRUE(g_effects.empty());
}

TEST_F(StepTest, ZeroTicksChangeNothing) {
  TL l;
  l.sx = l.sy = 100;
  l.AG(100, 100);
  l.Re();
  step.ticks = 0;
  l.Up(step);
  EXPECT_EQ(l.gsr, 0);
  EXPECT_EQ(step.phase, 1);
}

TEST_F(StepTest, AllGoalsInOneTickCompleteWithOneSoundEach) {
  TL l;
  l.sx = l.sy = 100;
  l.AG(100, 120);
  l.AG(120, 100);
  l.Re();
  l.Up(step);
  EXPECT_EQ(l.gsr, 2);
  EXPECT_EQ(step.phase, 3);
  EXPECT_EQ(g_effects, (std::vector<int>{1, 1}));
  l.Up(step);  // touching them again counts nothing
  EXPECT_EQ(l.gsr, 2);
  EXPECT_EQ(g_effects.size(), 2u);
}

TEST_F(StepTest, ALevelWithoutGoalsNeverCompletes) {
  TL l;
  l.sx = l.sy = 100;
  l.Re();
  step.ticks = 10;
  l.Up(step);
  EXPECT_EQ(step.phase, 1);
}

TEST_F(StepTest, ObstacleBeforeGoalInOneTickEndsCompleted) {
  TL l;
  l.sx = l.sy = 100;
  l.AC(100, 104, 0);  // two polygons touched at once: two wall sounds
  l.AC(104, 100, 1);
  l.AG(100, 100);
  l.Re();
  l.Up(step);
  EXPECT_EQ(l.b->s, 3);
  EXPECT_EQ(step.phase, 3);
  EXPECT_EQ(g_effects, (std::vector<int>{4, 4, 1}));
}

// The ball starts at (0, 0) flying right at 10 pixels per tick. With the
// drag it is at x 8.75 after tick 1, 6.25 from the corner at 15: a crash.
// Had it flown on, tick 2 would have put it at about 16.7, within 26 of the
// goal at 40. The ticks after the one that ends the attempt do not run, in
// a running attempt and outside one (Phase 0, as tools call the step).
TEST_F(StepTest, TheTickThatEndsTheAttemptIsTheLastOfTheCall) {
  for (int phase : {1, 0}) {
    SCOPED_TRACE(phase);
    g_effects.clear();
    step.phase = phase;
    TL l;
    l.AC(15, 0, 0);
    l.AG(40, 0);
    l.Re();
    l.b->vx = 10;
    step.ticks = 10;
    EXPECT_EQ(l.Up(step), 1);
    EXPECT_EQ(l.b->s, 3);
    EXPECT_EQ(step.phase, 2);
    EXPECT_EQ(g_effects, (std::vector<int>{4}));
    EXPECT_EQ(l.gsr, 0);
    EXPECT_DOUBLE_EQ(l.b->px, 8.75);
    // The step itself never looks at Phase: called again, it runs on, and
    // its next event is the one Phase shows.
    EXPECT_EQ(l.Up(step), 1);
    EXPECT_EQ(step.phase, 3);
    EXPECT_EQ(l.gsr, 1);
    EXPECT_EQ(g_effects, (std::vector<int>{4, 4, 1}));
  }
  // Without an event every tick runs.
  TL l;
  l.sx = l.sy = 100;
  l.Re();
  step.phase = 0;
  step.ticks = 7;
  EXPECT_EQ(l.Up(step), 7);
  EXPECT_EQ(step.phase, 0);
}

// 300 red masses on one spot 60 px from the start: the explicit pull and
// drag overshoot further every tick until the numbers leave the doubles. The
// first tick whose motion is not finite fails the attempt with one wall
// sound, and the tick before it is still a finite attempt going on.
TEST_F(StepTest, ABallWhoseMotionIsNoLongerFiniteCrashes) {
  auto attempt = [] {
    auto l = std::make_unique<TL>();
    l->sx = 100;
    l->sy = 300;
    for (int i = 0; i < 300; ++i) l->AM(160, 300, 0, 0);
    l->Re();
    l->AcM(1, 0);
    return l;
  };
  const auto l = attempt();
  step.ticks = 10;
  const int ran = l->Up(step);
  ASSERT_LT(ran, 10) << "still finite at " << l->b->px << ", " << l->b->vx;
  EXPECT_FALSE(l->b->Finite());
  EXPECT_EQ(l->b->s, 3);
  EXPECT_EQ(step.phase, 2);
  EXPECT_EQ(g_effects, (std::vector<int>{4}));

  g_effects.clear();
  step.phase = 1;
  const auto before = attempt();
  step.ticks = ran - 1;
  EXPECT_EQ(before->Up(step), ran - 1);
  EXPECT_TRUE(before->b->Finite()) << before->b->px << ", " << before->b->vx;
  EXPECT_EQ(before->b->s, 1);
  EXPECT_EQ(step.phase, 1);
  EXPECT_TRUE(g_effects.empty());
}

}  // namespace
}  // namespace zk
