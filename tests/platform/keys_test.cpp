// The key table and the close request, fed by scripted window events.
#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/headless_backend.h"

namespace zk {
namespace {

TEST(Keys, HitsCountPressesNotRepeatsAndClearOnRead) {
  HeadlessBackend headless;
  headless.Press(65);
  headless.Repeat(65);
  headless.Repeat(65);
  EXPECT_EQ(KeyIsDown(65), 1);
  EXPECT_EQ(KeyHitCount(65), 1);
  EXPECT_EQ(KeyHitCount(65), 0);
  headless.Release(65);
  headless.Tap(65);
  headless.Tap(65);
  EXPECT_EQ(KeyHitCount(65), 2);
  EXPECT_EQ(KeyIsDown(65), 0);
}

TEST(Keys, ReadingOneKeyLeavesOthers) {
  HeadlessBackend headless;
  headless.Tap(13);
  headless.Tap(27);
  EXPECT_EQ(KeyHitCount(13), 1);
  EXPECT_EQ(KeyHitCount(27), 1);
}

TEST(Keys, ClearKeysAndFocusChangeDropEverything) {
  HeadlessBackend headless;
  const std::pair<const char*, std::function<void()>> drops[] = {
      {"focus change", [&] { headless.FocusChange(); }},
      {"ClearKeys", [] { ClearKeys(); }},
  };
  for (const auto& [name, drop] : drops) {
    headless.Press(32);
    headless.Tap(13);
    drop();
    EXPECT_EQ(KeyIsDown(32), 0) << name;
    EXPECT_EQ(KeyHitCount(13), 0) << name;
  }
}

// 0 is no key: a key without a code arrives as 0 and reaches nothing.
TEST(Keys, CodesOutsideTheTableAndZeroAreNeverDown) {
  HeadlessBackend headless;
  for (int code : {0, -1, 256, 100000, -2147483647 - 1}) {
    headless.Press(code);
    EXPECT_EQ(KeyIsDown(code), 0) << code;
    EXPECT_EQ(KeyHitCount(code), 0) << code;
  }
  headless.Press(255);
  headless.Press(1);
  EXPECT_EQ(KeyIsDown(255), 1);
  EXPECT_EQ(KeyIsDown(1), 1);
  EXPECT_EQ(KeyHitCount(1), 1);
}

TEST(Keys, CloseIsReportedOnce) {
  HeadlessBackend headless;
  EXPECT_EQ(CloseRequested(), 0);
  headless.RequestClose();
  EXPECT_EQ(CloseRequested(), 1);
  EXPECT_EQ(CloseRequested(), 0);
}

}  // namespace
}  // namespace zk
