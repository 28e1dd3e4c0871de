// The 50 Hz timer on the headless clock: the period, what a wait returns,
// and that ticks are counted from creation without drift.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace zk {
namespace {

TEST(Timer, PeriodIsTruncatedMilliseconds) {
  HeadlessBackend headless;
  struct { double hz; int ms; } cases[] = {{50, 20}, {60, 16}, {30, 33}, {1000, 1}, {3000, 1}};
  for (const auto& c : cases) EXPECT_EQ(TTimer::Create(c.hz)->period_ms(), c.ms) << c.hz;
}

TEST(Timer, WaitSleepsToTheNextTickAndCountsFromCreation) {
  HeadlessBackend headless;
  headless.now_ns = 5'000'000'000;  // the clock does not start at 0
  auto timer = TTimer::Create(50);
  headless.AdvanceMs(7);
  EXPECT_EQ(timer->Wait(), 1);                    // sleeps to 20 ms after creation
  EXPECT_EQ(headless.now_ns, 5'020'000'000);
  headless.AdvanceMs(45);                         // at 65 ms: ticks 2 and 3 have passed
  EXPECT_EQ(timer->Wait(), 2);
  EXPECT_EQ(headless.now_ns, 5'065'000'000);      // no sleep needed
  EXPECT_EQ(timer->Wait(), 1);                    // sleeps to 80 ms, not to 85
  EXPECT_EQ(headless.now_ns, 5'080'000'000);
  headless.AdvanceMs(220);                        // a stall of 11 ticks
  EXPECT_EQ(timer->Wait(), 11);
}

TEST(Timer, LongRunsDoNotDrift) {
  HeadlessBackend headless;
  auto timer = TTimer::Create(50);
  long long total = 0;
  for (int frame = 0; frame < 50 * 3600; ++frame) {
    headless.now_ns += 3'000'000;  // each frame's own work takes 3 ms
    total += timer->Wait();
  }
  EXPECT_EQ(total, 50 * 3600);
  EXPECT_EQ(headless.now_ns, 3600LL * 1'000'000'000);
}

TEST(Timer, WaitHandlesEventsWhileSleeping) {
  HeadlessBackend headless;
  auto timer = TTimer::Create(50);
  headless.on_wait = [](HeadlessBackend& h) { h.Tap(13); };
  timer->Wait();
  EXPECT_EQ(KeyHitCount(13), 1);
}

}  // namespace
}  // namespace zk
