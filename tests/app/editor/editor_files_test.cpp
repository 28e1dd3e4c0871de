// The editor's files: a level of the game is edited as a copy under a new
// name, the player's own levels are saved in place, replaced only after a
// question and deleted from the list after one, their best times go with a
// changed layout, and an installed game keeps them in the XDG folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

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
  void OpenList(std::size_t levels = 2) {
    Start();
    Frame({kEnter});
    Frame();
    ASSERT_EQ(Le::Levels.size(), levels);
  }
  // N in the list (after a frame there: a key of the list's first frame is
  // dropped), a goal and a mass placed, Strg+S and the name typed.
  void SaveNewAs(const std::u16string& name) {
    Frame();
    Frame({'N'});
    Frame();
    Key('Z');
    Click(600, 300);
    Key('B');
    Click(700, 300);
    CtrlKey('S');
    Type(name);
    Key(kEnter);
  }
  static std::string NewBytes() { return LevelBytes().Start(400, 340).Goal(600, 300).Mass(700, 300, 1, 0).str(); }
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
  SaveNewAs(u"Mein");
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

// Names are the same without regard to case on every system, and device
// names of Windows are nobody's: so a folder of levels moves unchanged
// between Linux, Windows and the browser.
TEST_F(EditorFilesTest, NamesTheSameToWindowsAreRefusedOrReplaceAfterAQuestion) {
  const struct {
    std::u16string name;
    Str shown;  // the message or question
  } refused[] = {
      {u"01 EINS", u"Diesen Namen trägt schon ein Level des Spiels."},
      {u"nul", u"Diesen Namen hält Windows für ein Gerät frei."},
      {u"Com7", u"Diesen Namen hält Windows für ein Gerät frei."},
  };
  OpenList();
  for (const auto& c : refused) {
    SaveNewAs(c.name);
    EXPECT_TRUE(Shows(c.shown)) << ToUtf8(c.name);
    EXPECT_TRUE(Ed::Session.Model.Dirty());
    Key(kEsc);
    Key('J');
    ASSERT_EQ(State, kLevelList);
  }
  // Only the two levels of the set-up are there.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.OsPath("lvl"))) {
    files += entry.path().extension() == ".mvq";
  }
  EXPECT_EQ(files, 2u);

  // One of the player's own in another case: replaced after J, under the
  // new name, so that the folder holds one file of that name.
  SaveNewAs(u"MEIN");
  EXPECT_TRUE(Shows(u"Ein eigenes Level heißt schon so. Ersetzen? (J/N)"));
  Key('J');
  EXPECT_TRUE(Shows(u"Gespeichert, nicht als lösbar geprüft."));
  EXPECT_EQ(dir_.Read("lvl/MEIN.mvq"), NewBytes());
  EXPECT_FALSE(std::filesystem::exists(dir_.OsPath("lvl/Mein.mvq")));
  EXPECT_TRUE(Listed(u"MEIN"));
  EXPECT_FALSE(Listed(u"Mein"));

  // A copy of a level of the game takes a name no level has in any case.
  Key(kEsc);
  Frame();
  dir_.Write("lvl/01 eins kopie.mvq", NewBytes());
  Le::LvlSel = 0;
  Key('E');
  Frame();
  EXPECT_EQ(Ed::Session.Model.Now().name, u"01 Eins Kopie 2");
}

// Where the level's file would go lies a pipe, a folder or a link to a
// device (as a device name is on Windows): the save fails with a message,
// nothing is written there, and the changes are still unsaved (Escape asks).
enum class Target { kPipe, kFolder, kDevice };

class EditorTargetTest : public EditorFilesTest, public ::testing::WithParamInterface<Target> {};

TEST_P(EditorTargetTest, ASaveWhereThereIsNoPlainFileFailsAndKeepsTheChanges) {
  const std::string target = dir_.OsPath("lvl/Rohr.mvq");
  switch (GetParam()) {
    case Target::kPipe:
      ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
      break;
    case Target::kFolder:
      std::filesystem::create_directory(target);
      break;
    case Target::kDevice:
      std::filesystem::create_symlink("/dev/null", target);
      break;
  }
  const auto status = std::filesystem::symlink_status(target).type();
  OpenList();
  SaveNewAs(u"Rohr");
  EXPECT_TRUE(Shows(u"Nicht gespeichert: unter diesem Namen liegt keine gewöhnliche Datei."));
  EXPECT_EQ(std::filesystem::symlink_status(target).type(), status);
  EXPECT_TRUE(Ed::Session.Model.Dirty());
  Key(kEsc);
  EXPECT_TRUE(Shows(u"Änderungen verwerfen? (J/N)"));
  EXPECT_EQ(State, kEditor);
}

std::string TargetName(const ::testing::TestParamInfo<Target>& info) {
  switch (info.param) {
    case Target::kPipe:
      return "Pipe";
    case Target::kFolder:
      return "Folder";
    case Target::kDevice:
      return "LinkToDevNull";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(NoPlainFile, EditorTargetTest, ::testing::Values(Target::kPipe, Target::kFolder, Target::kDevice),
                         TargetName);

// A level saved unchanged keeps its file and best time even when its file
// has its records in an order the editor does not keep; a new level does
// not take the time best.dat kept of an earlier level of its name.
TEST_F(EditorFilesTest, BestTimesStayWithTheLayoutTheyWereMadeOn) {
  // Two corners before any polygon start: the editor keeps them in a
  // polygon of their own after the other records.
  const std::string odd = LevelBytes().Corner(150, 150).Corner(250, 150).Start(100, 300).Mass(300, 300, 0, 0)
                              .Goal(100, 300).str();
  dir_.Write("lvl/Quer.mvq", odd);
  dir_.Write("lvl/best.dat", "01 Eins > 9\r\nMein > 5\r\nQuer > 7\r\nWeg > 3\r\n");
  OpenList(3);
  Le::LvlSel = 2;
  Key('E');
  Frame();
  ASSERT_EQ(Ed::Session.Model.Now().name, u"Quer");
  CtrlKey('S');
  EXPECT_TRUE(Shows(u"Gespeichert, nicht als lösbar geprüft."));
  EXPECT_EQ(dir_.Read("lvl/Quer.mvq"), odd);
  EXPECT_NE(dir_.Read("lvl/best.dat").find("Quer > 7\r\n"), std::string::npos) << dir_.Read("lvl/best.dat");
  Key(kEsc);
  Frame();
  SaveNewAs(u"Weg");
  EXPECT_EQ(dir_.Read("lvl/Weg.mvq"), NewBytes());
  EXPECT_EQ(dir_.Read("lvl/best.dat").find("Weg > 3"), std::string::npos) << dir_.Read("lvl/best.dat");
  EXPECT_NE(dir_.Read("lvl/best.dat").find("Quer > 7\r\n"), std::string::npos) << dir_.Read("lvl/best.dat");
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
