// The main loop on the headless backend, with recording screens in place of
// the real ones: frame order, the Ticks cap, key sampling, KeyCapture and the
// deferred screen switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/headless/headless_backend.h"

namespace zk {
namespace {

struct Seen {
  char screen;  // B, M, L, S, G
  int state;
  int ticks;
};
std::vector<Seen> g_seen;
// What the recording main menu does when it sees Enter in State 0.
int g_menu_switch_to = 0;

template <char kName>
int Record() {
  g_seen.push_back({kName, State, Ticks});
  return 0;
}

int RecordMenu() {
  Record<'M'>();
  if (State == kMainMenu && HitEnter) State = g_menu_switch_to;
  return 0;
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    g_seen.clear();
    g_menu_switch_to = 0;
    A::Screens = {Record<'B'>, RecordMenu, Record<'L'>, Record<'S'>, Record<'G'>, Record<'E'>};
    OpenGraphics(800, 600);
    Timer = TTimer::Create(50.0);
  }
  void TearDown() override { ResetProgramState(); }

  std::string Order() const {
    std::string s;
    for (const Seen& seen : g_seen) s += seen.screen;
    return s;
  }

  HeadlessBackend headless;
};

TEST_F(MainLoopTest, ScreensRunInFixedOrderThenWaitAndFlip) {
  A::Frame();
  A::Frame();
  EXPECT_EQ(Order(), "BMLSGEBMLSGE");
  EXPECT_EQ(headless.flips, 2);
  EXPECT_EQ(headless.now_ns, 40'000'000);  // each frame waited for its tick
}

TEST_F(MainLoopTest, TicksAreZeroFirstAndCappedAboveTen) {
  // Frame 1 sees 0; the waits after frames 1, 2 and 3 take 1, 10 and 11 ticks.
  const int extra_ms[] = {0, 200, 220, 0};
  int frame = 0;
  headless.on_wait = [&](HeadlessBackend& h) { h.AdvanceMs(extra_ms[frame++]); };
  for (int i = 0; i < 4; ++i) A::Frame();
  std::vector<int> ticks;
  for (const Seen& seen : g_seen) {
    if (seen.screen == 'B') ticks.push_back(seen.ticks);
  }
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 10, 0}));
}

TEST_F(MainLoopTest, KeysAreSampledOncePerFrame) {
  Se::KeyRed = 65;
  Se::KeyBlue = 66;
  Se::KeyBonus = 32;
  headless.Press(65);
  headless.Press(32);
  headless.Tap(13);
  headless.Tap(13);
  headless.Tap(27);
  headless.Tap(37);
  headless.Tap(39);
  headless.Tap(39);
  headless.Tap(38);
  headless.Tap(40);
  A::Frame();
  EXPECT_EQ(DownRed, 1);
  EXPECT_EQ(DownBlue, 0);
  EXPECT_EQ(DownBonus, 1);
  EXPECT_EQ(HitEnter, 2);
  EXPECT_EQ(HitEsc, 1);
  EXPECT_EQ(HitRight - HitLeft, 1);
  EXPECT_EQ(HitDown - HitUp, 0);
  A::Frame();  // the hits were consumed, the held keys stay
  EXPECT_EQ(HitEnter, 0);
  EXPECT_EQ(HitEsc, 0);
  EXPECT_EQ(DownRed, 1);
}

TEST_F(MainLoopTest, KeyCaptureLeavesKeyVariablesAndHitCountsAlone) {
  Se::KeyRed = 65;
  headless.Press(65);
  headless.Tap(13);
  A::Frame();
  ASSERT_EQ(HitEnter, 1);
  KeyCapture = 1;
  headless.Release(65);
  headless.Tap(13);
  headless.Tap(70);
  A::Frame();
  EXPECT_EQ(HitEnter, 1);  // still the value of the frame that set KeyCapture
  EXPECT_EQ(DownRed, 1);
  // The capture's own scan sees every press the loop left alone.
  EXPECT_EQ(KeyHitCount(13), 1);
  EXPECT_EQ(KeyHitCount(70), 1);
}

TEST_F(MainLoopTest, NegativeStateSwitchesAtTheNextFrame) {
  g_menu_switch_to = -kLevelList;
  headless.Tap(13);
  A::Frame();
  A::Frame();
  // In the frame of the press the later screens see -2 and do not react;
  // the next frame makes 2 current for all of them.
  ASSERT_EQ(g_seen.size(), 12u);
  EXPECT_EQ(g_seen[1].state, kMainMenu);
  EXPECT_EQ(g_seen[2].state, -kLevelList);
  EXPECT_EQ(g_seen[5].state, -kLevelList);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(g_seen[i].state, kLevelList) << g_seen[i].screen;
}

TEST_F(MainLoopTest, LoopEndsWhenTheWindowCloses) {
  int frames = 0;
  headless.on_wait = [&](HeadlessBackend& h) {
    if (++frames == 3) h.RequestClose();
  };
  EXPECT_EQ(A::Loop(), 0);
  EXPECT_EQ(headless.flips, 3);
}

}  // namespace
}  // namespace zk
