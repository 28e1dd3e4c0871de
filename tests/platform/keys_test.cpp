// The key table with its sources (keyboard and pads), the window's shortcuts
// and mode, and the close request, fed by scripted window events.
#include <gtest/gtest.h>

#include <csignal>

#include <functional>
#include <vector>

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
    KeyEvent(201, true, false, 5);  // a pad's trigger
    drop();
    EXPECT_EQ(KeyIsDown(32), 0) << name;
    EXPECT_EQ(KeyHitCount(13), 0) << name;
    EXPECT_EQ(KeyIsDown(201), 0) << name;
    EXPECT_EQ(KeyHitCount(201), 0) << name;
  }
}

// The keyboard and two pads hold Enter in turn: it stays down until the last
// lets go, in whichever order they let go, and each press is a hit.
TEST(Keys, AKeyIsDownWhileAnySourceHoldsIt) {
  const std::vector<int> orders[] = {{0, 1, 31}, {31, 1, 0}, {1, 0, 31}};
  for (const std::vector<int>& order : orders) {
    HeadlessBackend headless;
    for (int source : {0, 1, 31}) KeyEvent(kKeyEnter, true, false, source);
    EXPECT_EQ(KeyHitCount(kKeyEnter), 3);
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(KeyIsDown(kKeyEnter), 1) << "before source " << order[i] << " lets go";
      KeyEvent(kKeyEnter, false, false, order[i]);
    }
    EXPECT_EQ(KeyIsDown(kKeyEnter), 0);
    // A source letting go of a key it does not hold changes nothing.
    KeyEvent(kKeyEnter, true, false, 2);
    KeyEvent(kKeyEnter, false, false, 7);
    EXPECT_EQ(KeyIsDown(kKeyEnter), 1);
  }
}

// A pad pulled out lets go of its keys, and only of its own.
TEST(Keys, ReleasingASourceLeavesTheOthers) {
  HeadlessBackend headless;
  KeyEvent(201, true, false, 3);
  KeyEvent(kKeyLeft, true, false, 3);
  KeyEvent(kKeyLeft, true, false, 4);
  headless.Press(160);
  ReleaseKeysOf(3);
  EXPECT_EQ(KeyIsDown(201), 0);
  EXPECT_EQ(KeyIsDown(kKeyLeft), 1);  // pad 4 still holds it
  EXPECT_EQ(KeyIsDown(160), 1);
  EXPECT_EQ(KeyHitCount(201), 1);  // the press before stays counted
  ReleaseKeysOf(4);
  EXPECT_EQ(KeyIsDown(kKeyLeft), 0);
  for (int source : {-1, 32, 1000}) {
    KeyEvent(65, true, false, source);
    ReleaseKeysOf(source);
    EXPECT_EQ(KeyIsDown(65), 0) << "source " << source;
    EXPECT_EQ(KeyHitCount(65), 0) << "source " << source;
  }
}

// The window's shortcuts against the game's keys: a keyboard event sequence,
// the game keys and whether the game captures a key, and what comes of it.
struct ShortcutCase {
  const char* name;
  int red, blue, bonus, capturing;
  std::vector<std::vector<int>> events;  // code, down, repeat, source
  int switches;                          // window mode changes
  int enter_hits, f11_hits;
};

const int kAltL = kKeyAltLeft, kAltR = kKeyAltRight, kEnter = kKeyEnter, kF11 = kKeyF11;

const ShortcutCase kShortcuts[] = {
    {"F11 switches and is swallowed", 160, 161, 32, 0, {{kF11, 1, 0, 0}, {kF11, 0, 0, 0}}, 1, 0, 0},
    {"F11 twice switches back", 160, 161, 32, 0,
     {{kF11, 1, 0, 0}, {kF11, 0, 0, 0}, {kF11, 1, 0, 0}, {kF11, 0, 0, 0}}, 2, 0, 0},
    {"F11 held switches once", 160, 161, 32, 0,
     {{kF11, 1, 0, 0}, {kF11, 1, 1, 0}, {kF11, 1, 1, 0}, {kF11, 0, 0, 0}}, 1, 0, 0},
    {"F11 bound to red is the red key", kF11, 161, 32, 0, {{kF11, 1, 0, 0}}, 0, 0, 1},
    {"F11 bound to the bonus is the bonus key", 160, 161, kF11, 0, {{kF11, 1, 0, 0}}, 0, 0, 1},
    {"F11 while a key is captured can be bound", 160, 161, 32, 1, {{kF11, 1, 0, 0}}, 0, 0, 1},
    {"Alt left and Enter switch, Enter swallowed", 160, 161, 32, 0,
     {{kAltL, 1, 0, 0}, {kEnter, 1, 0, 0}, {kEnter, 0, 0, 0}, {kAltL, 0, 0, 0}}, 1, 0, 0},
    {"Alt Gr and Enter switch", 160, 161, 32, 0, {{kAltR, 1, 0, 0}, {kEnter, 1, 0, 0}}, 1, 0, 0},
    {"Alt and Enter held switch once", 160, 161, 32, 0,
     {{kAltL, 1, 0, 0}, {kEnter, 1, 0, 0}, {kEnter, 1, 1, 0}, {kEnter, 1, 1, 0}}, 1, 0, 0},
    {"Enter alone is Enter", 160, 161, 32, 0, {{kEnter, 1, 0, 0}}, 0, 1, 0},
    {"Enter after Alt let go is Enter", 160, 161, 32, 0,
     {{kAltL, 1, 0, 0}, {kAltL, 0, 0, 0}, {kEnter, 1, 0, 0}}, 0, 1, 0},
    {"Alt bound to blue: Alt and Enter is Enter", 160, kAltL, 32, 0,
     {{kAltL, 1, 0, 0}, {kEnter, 1, 0, 0}}, 0, 1, 0},
    {"Alt Gr free while Alt left is bound", kAltL, 161, 32, 0,
     {{kAltL, 1, 0, 0}, {kAltR, 1, 0, 0}, {kEnter, 1, 0, 0}}, 1, 0, 0},
    {"Enter bound to red: Alt and Enter is Enter", kEnter, 161, 32, 0,
     {{kAltL, 1, 0, 0}, {kEnter, 1, 0, 0}}, 0, 1, 0},
    {"Alt and Enter while a key is captured is Enter", 160, 161, 32, 1,
     {{kAltL, 1, 0, 0}, {kEnter, 1, 0, 0}}, 0, 1, 0},
    {"a pad's Enter while Alt is held is Enter", 160, 161, 32, 0,
     {{kAltL, 1, 0, 0}, {kEnter, 1, 0, 1}}, 0, 1, 0},
    {"a pad holding Alt makes no shortcut", 160, 161, 32, 0,
     {{kAltL, 1, 0, 2}, {kEnter, 1, 0, 0}}, 0, 1, 0},
};

TEST(Keys, WindowShortcutsLeaveTheGameItsKeys) {
  for (const ShortcutCase& c : kShortcuts) {
    HeadlessBackend headless;
    SetGameKeys(c.red, c.blue, c.bonus, c.capturing);
    for (const std::vector<int>& e : c.events) KeyEvent(e[0], e[1] != 0, e[2] != 0, e[3]);
    EXPECT_EQ(headless.mode_switches, c.switches) << c.name;
    EXPECT_EQ(IsFullscreen(), c.switches % 2) << c.name;
    EXPECT_EQ(KeyHitCount(kEnter), c.enter_hits) << c.name;
    EXPECT_EQ(KeyHitCount(kF11), c.f11_hits) << c.name;
  }
}

// The player's switch is reported once; the game's own choice at start is
// not reported (nothing to save).
TEST(Keys, OnlyThePlayersSwitchIsReported) {
  HeadlessBackend headless;
  SetFullscreen(1);
  EXPECT_TRUE(headless.fullscreen);
  EXPECT_EQ(IsFullscreen(), 1);
  EXPECT_EQ(FullscreenToggled(), 0);
  headless.Tap(kKeyF11);
  EXPECT_EQ(FullscreenToggled(), 1);
  EXPECT_EQ(FullscreenToggled(), 0);
  EXPECT_FALSE(headless.fullscreen);
  EXPECT_EQ(IsFullscreen(), 0);
  SetFullscreen(0);
  EXPECT_EQ(FullscreenToggled(), 0);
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
  EXPECT_EQ(CloseRequested(), kCloseAsked);
  EXPECT_EQ(CloseRequested(), 0);
}

// The signals that end a program arrive as one forced close, which a close
// of the window in the same moment does not weaken; each signal once.
TEST(Keys, EndSignalsArriveAsAForcedClose) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    HeadlessBackend headless;
    CatchEndSignals();
    headless.RequestClose();
    std::raise(signal);
    headless.RequestClose();
    EXPECT_EQ(CloseRequested(), kCloseForced) << signal;
    EXPECT_EQ(CloseRequested(), 0) << signal;
    // The handler went with the first one: the next would end the program.
    EXPECT_EQ(std::signal(signal, SIG_DFL), SIG_DFL) << signal;
  }
}

}  // namespace
}  // namespace zk
