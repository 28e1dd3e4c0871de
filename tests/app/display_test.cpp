// The window mode across starts: fullscreen.dat read at start-up, the
// player's switch (F11, Alt+Enter) saved at once, and the game keys and the
// settings screen's key capture keeping F11 and Enter for the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/game_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;

constexpr int kF11 = 122, kAlt = 164;

class DisplayTest : public GameTest {
 protected:
  // A fresh start of the game in the same folder.
  void Restart() {
    ResetProgramState();
    headless_.fullscreen = false;
    Start();
  }
  bool Exists(const char* name) { return std::filesystem::exists(dir_.OsPath(name)); }
};

TEST_F(DisplayTest, StartsInTheModeItsFileNames) {
  const struct {
    const char* name;
    bool present;
    std::string file;
    bool fullscreen;
  } cases[] = {
      {"no file", false, "", false},
      {"1 with CR LF", true, "1\r\n", true},
      {"1 without a line end", true, "1", true},
      {"1 with LF, more lines after it", true, "1\nxyz\n", true},
      {"0", true, "0\r\n", false},
      {"empty", true, "", false},
      {"not a number", true, "ja\r\n", false},
      {"another number", true, "2\r\n", false},
      {"11", true, "11\r\n", false},
      {"blank before 1", true, " 1\r\n", false},
      {"a zero byte before 1", true, std::string("\0" "1", 2), false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir_.OsPath("fullscreen.dat"));
    if (c.present) dir_.Write("fullscreen.dat", c.file);
    Restart();
    EXPECT_EQ(headless_.fullscreen, c.fullscreen) << c.name;
    EXPECT_EQ(IsFullscreen(), c.fullscreen ? 1 : 0) << c.name;
    Frame();
    EXPECT_EQ(FullscreenToggled(), 0) << c.name << ": the start is no switch of the player's";
  }
  // A folder of that name is no file either.
  std::filesystem::remove(dir_.OsPath("fullscreen.dat"));
  dir_.MakeDir("fullscreen.dat");
  Restart();
  EXPECT_FALSE(headless_.fullscreen);
}

// F11 and Alt+Enter switch and the file follows at once; the next start
// opens in the mode chosen last. Alt+Enter on the main menu does not also
// choose "spielen".
TEST_F(DisplayTest, ThePlayersSwitchIsSavedForTheNextStart) {
  AddLevel("01 Eins", QuickLevel());
  Start();
  Frame();
  EXPECT_FALSE(Exists("fullscreen.dat")) << "nothing switched, nothing written";
  Frame({kF11});
  EXPECT_TRUE(headless_.fullscreen);
  EXPECT_EQ(dir_.Read("fullscreen.dat"), "1\r\n");
  Restart();
  EXPECT_TRUE(headless_.fullscreen);

  Frame();
  headless_.Press(kAlt);
  Frame({kEnter});
  EXPECT_FALSE(headless_.fullscreen);
  EXPECT_EQ(dir_.Read("fullscreen.dat"), "0\r\n");
  EXPECT_EQ(State, kMainMenu) << "the Enter of Alt+Enter chose a menu entry";
  headless_.Release(kAlt);
  Frame({kEnter});
  EXPECT_EQ(State, -kLevelList) << "Enter alone chooses again";
  Restart();
  EXPECT_FALSE(headless_.fullscreen);
}

// F11 bound to the red masses is the red key and switches nothing; bound
// in the settings screen it can be, and once bound elsewhere it switches
// again.
TEST_F(DisplayTest, F11BoundAsAGameKeyStaysThatKey) {
  dir_.Write("settings.dat", "keys.txt\r\n6\r\n8\r\n122\r\n66\r\n32\r\n");
  Start();
  Frame();
  headless_.Press(kF11);
  Frame();
  EXPECT_EQ(DownRed, 1);
  EXPECT_EQ(headless_.mode_switches, 0);
  headless_.Release(kF11);
  dir_.Write("settings.dat", "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n32\r\n");
  Restart();

  Frame({kRight});
  Frame({kEnter});  // "optionen"
  Frame({kDown});
  Frame({kDown});
  Frame({kEnter});  // red row: waits for a key
  ASSERT_EQ(KeyCapture, 1);
  Frame({kF11});
  EXPECT_EQ(Se::KeyRed, kF11);
  EXPECT_EQ(KeyCapture, 0);
  Frame({kF11});
  EXPECT_EQ(headless_.mode_switches, 0);
  Frame({kEnter});  // red row again, now bound to A
  Frame({kRed});
  EXPECT_EQ(Se::KeyRed, kRed);
  Frame({kF11});
  EXPECT_EQ(headless_.mode_switches, 1);
  EXPECT_EQ(dir_.Read("fullscreen.dat"), "1\r\n");
}

}  // namespace
}  // namespace zk
