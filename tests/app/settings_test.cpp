// The settings file and the settings screen: rows, volume edits, key binding
// by pressing the key, Escape reloading and "Zurück" saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "app/sound.h"
#include "tests/app/game_fixture.h"
#include "text/key_names.h"

namespace zk {
namespace {

using namespace zk::testing;

class SettingsTest : public GameTest {
 protected:
  // Start-up and into the settings screen.
  void OpenSettings() {
    Start();
    Frame({kRight});
    Frame({kEnter});  // "optionen"
    Frame();
    ASSERT_EQ(State, kSettings);
  }
};

TEST_F(SettingsTest, FileLinesAndMissingNumbers) {
  struct Case {
    const char* name;
    std::string file;
    std::u16string key_file;
    int music, fx, red, blue, bonus;
  } cases[] = {
      {"six lines", "k.txt\r\n7\r\n3\r\n65\r\n66\r\n32\r\n", u"k.txt", 7, 3, 65, 66, 32},
      {"LF only, trailing blanks kept", "k.txt  \n1\n2\n3\n4\n5", u"k.txt  ", 1, 2, 3, 4, 5},
      {"fewer lines give 0", "k.txt\r\n7\r\n", u"k.txt", 7, 0, 0, 0, 0},
      {"no range checks", "\r\n-3\r\n99\r\n300\r\n-1\r\n$1F\r\n", u"", -3, 99, 300, -1, 31},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    dir_.Write("settings.dat", c.file);
    Se::Ld();
    EXPECT_EQ(Se::KeyFile, c.key_file) << c.name;
    EXPECT_EQ(Se::VolMusic, c.music) << c.name;
    EXPECT_EQ(Se::VolFx, c.fx) << c.name;
    EXPECT_EQ(Se::KeyRed, c.red) << c.name;
    EXPECT_EQ(Se::KeyBlue, c.blue) << c.name;
    EXPECT_EQ(Se::KeyBonus, c.bonus) << c.name;
  }
}

TEST_F(SettingsTest, MissingFileGivesTheShippedDefaultsAndKeyNames) {
  std::filesystem::remove(dir_.OsPath("settings.dat"));
  dir_.Write("tasten.txt", "160\tUmschalt links\r\n");
  Se::Ld();
  EXPECT_EQ(Se::KeyFile, u"tasten.txt");
  EXPECT_EQ(Se::VolMusic, 6);
  EXPECT_EQ(Se::VolFx, 8);
  EXPECT_EQ(Se::KeyRed, 160);
  EXPECT_EQ(Se::KeyBlue, 161);
  EXPECT_EQ(Se::KeyBonus, 32);
  EXPECT_EQ(TK::Get(160), u"Umschalt links");
}

// The built-in values stand in for the shipped file; they must not drift
// apart when one of them changes.
TEST_F(SettingsTest, BuiltInDefaultsEqualTheShippedFile) {
  std::filesystem::copy_file(ZK_SOURCE_DIR "/data/settings.dat", dir_.OsPath("settings.dat"),
                             std::filesystem::copy_options::overwrite_existing);
  Se::Ld();
  const auto shipped = std::make_tuple(Se::KeyFile, Se::VolMusic, Se::VolFx, Se::KeyRed, Se::KeyBlue, Se::KeyBonus);
  std::filesystem::remove(dir_.OsPath("settings.dat"));
  ResetProgramState();
  Se::Ld();
  EXPECT_EQ(std::make_tuple(Se::KeyFile, Se::VolMusic, Se::VolFx, Se::KeyRed, Se::KeyBlue, Se::KeyBonus), shipped);
}

TEST_F(SettingsTest, SaveWritesSixLinesWithCrLf) {
  Se::Ld();
  Se::VolMusic = 10;
  Se::KeyBonus = 13;
  Se::Sv();
  EXPECT_EQ(dir_.Read("settings.dat"), "keys.txt\r\n10\r\n8\r\n65\r\n66\r\n13\r\n");
  ResetProgramState();
  Se::Ld();
  EXPECT_EQ(Se::VolMusic, 10);
  EXPECT_EQ(Se::KeyBonus, 13);
}

TEST_F(SettingsTest, RowsWrapAndShowTheirValues) {
  OpenSettings();
  EXPECT_EQ(Se::SetRow, 0);
  Frame({kUp});
  EXPECT_EQ(Se::SetRow, 5);
  EXPECT_EQ(Heard(), 3);
  Frame({kDown, kDown, kDown});
  EXPECT_EQ(Se::SetRow, 2);
  const auto texts = Texts();
  // Label and value of each row; the mass icon sits inside the label.
  EXPECT_TRUE(Shows(u"Masse \x82")) << texts.size();
  EXPECT_TRUE(Shows(u"A"));
  EXPECT_TRUE(Shows(u"Leertaste"));
  EXPECT_TRUE(Shows(u"Lautstärke"));
  EXPECT_TRUE(Shows(u"Zurück"));
}

TEST_F(SettingsTest, VolumeEditClampsAndActsAtOnce) {
  OpenSettings();
  Frame({kDown});
  Frame({kEnter});  // effects row: editing from the next frame
  EXPECT_EQ(Se::SetEdit, 1);
  Frame({kRight, kRight, kRight});
  EXPECT_EQ(Se::VolFx, 10);  // 8 + 3, limited to 10
  EXPECT_EQ(Heard(), 3);     // heard at the new volume
  EXPECT_FLOAT_EQ(Sd::ChanFx->volume(), 1.0f);
  Frame({kRight});           // already at 10: no change, no sound
  EXPECT_EQ(Heard(), -1);
  Frame({kUp, kEsc});        // ignored while editing
  EXPECT_EQ(Se::SetRow, 1);
  EXPECT_EQ(Se::SetEdit, 1);
  EXPECT_EQ(State, kSettings);
  Frame({kLeft, kEnter});
  EXPECT_EQ(Se::VolFx, 9);
  EXPECT_EQ(Se::SetEdit, 0);
  EXPECT_EQ(Heard(), 0);  // the change's tick is cut off by the accept of Enter
}

TEST_F(SettingsTest, MusicRowChangesTheMusicChannelSilently) {
  OpenSettings();
  Frame({kEnter});
  Heard();
  Frame({kLeft, kLeft});
  EXPECT_EQ(Se::VolMusic, 4);
  EXPECT_FLOAT_EQ(Sd::ChanMusic->volume(), 0.4f);
  EXPECT_EQ(Heard(), -1);
}

TEST_F(SettingsTest, BindingTakesTheLowestKeyAndEscapeCancels) {
  OpenSettings();
  Frame({kDown, kDown});
  Frame({kEnter});  // red mass row: waiting
  EXPECT_EQ(KeyCapture, 1);
  Frame({70, 13});  // Enter (13) is lower than F (70): Enter is bound
  EXPECT_EQ(Se::KeyRed, 13);
  EXPECT_EQ(Heard(), 0);
  EXPECT_EQ(KeyCapture, 0);
  EXPECT_EQ(KeyHitCount(70), 1);  // the other press stays for later
  Frame({kDown});
  Frame({kEnter});                // blue row
  Frame({kEsc});
  EXPECT_EQ(Heard(), 4);
  EXPECT_EQ(Se::KeyBlue, 66);     // unchanged
  EXPECT_EQ(Se::SetEdit, 0);
  EXPECT_EQ(State, kSettings);
  Frame({kEnter});                // blue row again
  Frame({kRed});                  // the red key bound to blue as well: accepted
  EXPECT_EQ(Se::KeyBlue, kRed);
}

TEST_F(SettingsTest, EscapeReloadsAndZurueckSaves) {
  OpenSettings();
  Frame({kEnter});
  Frame({kLeft, kLeft, kEnter});
  EXPECT_EQ(Se::VolMusic, 4);
  Frame({kEsc});
  EXPECT_EQ(State, kMainMenu);
  EXPECT_EQ(Heard(), 4);
  EXPECT_EQ(Se::VolMusic, 6);  // read again from the file
  EXPECT_FLOAT_EQ(Sd::ChanMusic->volume(), 0.4f);  // the channel keeps the edited volume
  EXPECT_EQ(Se::SetRow, 0);
  Frame({kEnter});  // "optionen" is still selected
  Frame();
  Frame({kEnter});
  Frame({kRight});
  Frame({kEnter});
  Frame({kUp});
  Frame({kEnter});  // "Zurück"
  EXPECT_EQ(State, kMainMenu);
  EXPECT_EQ(dir_.Read("settings.dat"), "keys.txt\r\n7\r\n8\r\n65\r\n66\r\n32\r\n");
}

}  // namespace
}  // namespace zk
