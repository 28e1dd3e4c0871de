// The editor's files: a level of the game is edited as a copy under a new
// name, the player's own levels are saved in place, replaced only after a
// question and deleted from the list after one, their best times go with a
// changed layout, and an installed game keeps them in the XDG folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/player_files.h"
#include "tests/app/editor/editor_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;

// A level of the game: completed by the first step.
LevelBytes Eins() { return LevelBytes().Start(100, 300).Goal(100, 300).Mass(500, 300, 0, 0); }

class EditorFilesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    AddLevel("01 Eins", Eins());
    AddLevel("Mein", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(100, 300));
    dir_.Write("lvl/shipped.dat", "01 Eins.mvq\r\n");
    dir_.Write("lvl/best.dat", "01 Eins > 9\r\nMein > 5\r\n");
  }
  // Start-up and "spielen": the level list, its first level selected.
  void OpenList() {
    Start();
    Frame({kEnter});
    Frame();
    ASSERT_EQ(Le::Levels.size(), 2u);
  }
  bool Listed(const Str& name) const {
    for (const auto& level : Le::Levels) {
      if (level->n == name) return true;
    }
    return false;
  }
};

// A level whose file went away after the list was made: E says so and
// stays in the list.
TEST_F(EditorFilesTest, ALevelThatCannotBeReadIsNotOpened) {
  OpenList();
  std::filesystem::remove(dir_.OsPath("lvl/01 Eins.mvq"));
  Key('E');
  Frame();
  EXPECT_EQ(State, kLevelList);
  EXPECT_TRUE(Shows(u"Das Level lässt sich nicht öffnen."));
}

TEST_F(EditorFilesTest, ALevelOfTheGameIsEditedAsACopy) {
  OpenList();
  Key('E');
  Frame();
  ASSERT_EQ(State, kEditor);
  EXPECT_EQ(Ed::Session.Model.Now().name, u"01 Eins Kopie");
  EXPECT_FALSE(Ed::Session.Model.Dirty());
  Key(kEsc);  // unchanged: no question
  EXPECT_EQ(State, kLevelList);
  Frame();
  Key('E');
  Frame();
  CtrlKey('S');
  ASSERT_TRUE(Ed::Session.Typing());
  EXPECT_TRUE(Shows(u"01 Eins Kopie_"));
  for (int i = 0; i < 6; ++i) Key(kBackspace);
  Key(kEnter);  // "01 Eins": the game's
  EXPECT_TRUE(Shows(u"Diesen Namen trägt schon ein Level des Spiels."));
  CtrlKey('S');  // the name was chosen: no second asking
  EXPECT_FALSE(Ed::Session.Typing());
  EXPECT_TRUE(Shows(u"Diesen Namen trägt schon ein Level des Spiels."));
  Frame({kBackspace});  // nothing while the header is not typed into
  headless_.MoveMouse(400, 30);
  headless_.Click();
  Frame();  // a click on the header band: the name again
  ASSERT_TRUE(Ed::Session.Typing());
  Type(u" Zwei");
  Key(kEnter);
  CtrlKey('S');
  EXPECT_EQ(dir_.Read("lvl/01 Eins Zwei.mvq"), Eins().str());
  EXPECT_EQ(dir_.Read("lvl/01 Eins.mvq"), Eins().str());
  EXPECT_TRUE(Listed(u"01 Eins Zwei"));
}

TEST_F(EditorFilesTest, OwnLevelsSaveInPlaceAndLoseTheirBestTimeWhenChanged) {
  OpenList();
  Frame({kRight});
  Key('E');
  Frame();
  EXPECT_EQ(Ed::Session.Model.Now().name, u"Mein");
  CtrlKey('S');  // saved as it was: the best time stays
  EXPECT_FALSE(Ed::Session.Typing());
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "01 Eins > 9\r\nMein > 5\r\n");
  Key('Z');
  Click(700, 500);
  CtrlKey('S');
  EXPECT_EQ(dir_.Read("lvl/Mein.mvq"),
            LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(100, 300).Goal(700, 500).str());
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "01 Eins > 9\r\nMein > 0\r\n");
}

TEST_F(EditorFilesTest, AnotherOwnLevelOfTheNameIsReplacedOnlyWhenThePlayerSaysSo) {
  OpenList();
  Frame({'N'});
  Frame();
  Key('Z');
  Click(600, 300);
  Key('B');
  Click(700, 300);
  CtrlKey('S');
  Type(u"Mein");
  Key(kEnter);
  EXPECT_TRUE(Shows(u"Ein eigenes Level heißt schon so. Ersetzen? (J/N)"));
  Key('N');
  EXPECT_EQ(dir_.Read("lvl/Mein.mvq"), LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(100, 300).str());
  EXPECT_TRUE(Ed::Session.Model.Dirty());
  CtrlKey('S');
  Key('J');
  EXPECT_EQ(dir_.Read("lvl/Mein.mvq"), LevelBytes().Start(400, 340).Goal(600, 300).Mass(700, 300, 1, 0).str());
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "01 Eins > 9\r\nMein > 0\r\n");
  EXPECT_FALSE(Ed::Session.Model.Dirty());
}

TEST_F(EditorFilesTest, DeletingAsksFirstAndTakesTheBestTimeAlong) {
  OpenList();
  Key(kDelete);  // the game's own level
  EXPECT_TRUE(Shows(u"Die Level des Spiels lassen sich nicht löschen."));
  EXPECT_TRUE(std::filesystem::exists(dir_.OsPath("lvl/01 Eins.mvq")));
  Frame({kRight});
  Key(kDelete);
  EXPECT_TRUE(Shows(u"Level löschen? (J/N)"));
  EXPECT_TRUE(Shows(u"Mein"));
  Key(kEnter);  // only J or N answer
  EXPECT_EQ(State, kLevelList);
  Key('N');
  EXPECT_TRUE(std::filesystem::exists(dir_.OsPath("lvl/Mein.mvq")));
  EXPECT_TRUE(Shows(u"wähle ein Level"));
  Key(kDelete);
  Key('J');
  EXPECT_FALSE(std::filesystem::exists(dir_.OsPath("lvl/Mein.mvq")));
  EXPECT_FALSE(Listed(u"Mein"));
  EXPECT_EQ(Le::LvlSel, 0);
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "01 Eins > 9\r\n");
  EXPECT_TRUE(Shows(u"Gelöscht: Mein"));
}

// Sets XDG_DATA_HOME for one test.
class DataHome {
 public:
  explicit DataHome(const std::string& path) {
    if (const char* old = getenv("XDG_DATA_HOME")) old_ = old, had_ = true;
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() {
    if (had_) {
      setenv("XDG_DATA_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST_F(EditorFilesTest, AnInstalledGameKeepsThePlayersLevelsInTheXdgFolder) {
  DataHome home(dir_.OsPath("xdg"));
  InstalledData = true;
  OpenList();
  Key(kDelete);  // everything in the data folder came with the game
  EXPECT_TRUE(Shows(u"Die Level des Spiels lassen sich nicht löschen."));
  Frame({kRight});
  Key('E');
  Frame();
  EXPECT_EQ(Ed::Session.Model.Now().name, u"Mein Kopie");
  CtrlKey('S');
  Key(kEnter);
  const std::string saved = dir_.OsPath("xdg/zugkraft/lvl/Mein Kopie.mvq");
  EXPECT_EQ(dir_.Read("xdg/zugkraft/lvl/Mein Kopie.mvq"), dir_.Read("lvl/Mein.mvq"));
  EXPECT_EQ(std::filesystem::status(dir_.OsPath("xdg/zugkraft")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  Key(kEsc);
  Frame();
  ASSERT_TRUE(Listed(u"Mein Kopie"));
  EXPECT_EQ(Le::Levels[static_cast<std::size_t>(Le::LvlSel)]->n, u"Mein Kopie");
  Key(kDelete);
  Key('J');
  EXPECT_FALSE(std::filesystem::exists(saved));
  EXPECT_FALSE(Listed(u"Mein Kopie"));
}

}  // namespace
}  // namespace zk
