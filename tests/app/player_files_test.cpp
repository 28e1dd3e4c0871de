// Where each player's files are: the XDG base folders, a writable data folder
// that keeps everything beside the program, a read-only one that leaves the
// settings, the best times and the player's own levels to the XDG folders,
// and saves there that make their folders or fail with one line.
#include "app/app.h"
#include "app/player_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/app/game_fixture.h"
#include "text/key_names.h"

namespace zk {
namespace {

using namespace zk::testing;

// Sets HOME, XDG_CONFIG_HOME and XDG_DATA_HOME for one test (nullptr:
// unset) and puts the old values back afterwards.
class Env {
 public:
  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  Env() {
    for (std::size_t i = 0; i < 3; ++i) {
      const char* v = getenv(kNames[i]);
      if (v) old_[i] = v;
    }
  }
  ~Env() {
    for (std::size_t i = 0; i < 3; ++i) Set(kNames[i], old_[i] ? old_[i]->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  void Use(const char* home, const char* config, const char* data) const {
    Set("HOME", home);
    Set("XDG_CONFIG_HOME", config);
    Set("XDG_DATA_HOME", data);
  }

 private:
  std::optional<std::string> old_[3];
};

TEST(XdgBase, UnsetEmptyRelativeAndSet) {
  struct Case {
    const char* what;
    const char* home;
    const char* value;  // of the XDG variable
    std::string config, data;
  };
  const Case cases[] = {
      {"unset: HOME's default", "/h", nullptr, "/h/.config", "/h/.local/share"},
      {"empty counts as unset", "/h", "", "/h/.config", "/h/.local/share"},
      {"relative counts as unset", "/h", "rel/cfg", "/h/.config", "/h/.local/share"},
      {"absolute: as it is", "/h", "/x/y", "/x/y", "/x/y"},
      {"trailing slashes dropped", "/h/", "/x/y//", "/x/y", "/x/y"},
      {"set without HOME", nullptr, "/x/y", "/x/y", "/x/y"},
      {"HOME unset", nullptr, nullptr, "", ""},
      {"HOME empty", "", nullptr, "", ""},
      {"HOME relative", "h", "", "", ""},
      {"HOME the root", "/", nullptr, "/.config", "/.local/share"},
  };
  Env env;
  for (const Case& c : cases) {
    env.Use(c.home, c.value, c.value);
    EXPECT_EQ(XdgBase("XDG_CONFIG_HOME", ".config"), c.config) << c.what;
    EXPECT_EQ(XdgBase("XDG_DATA_HOME", ".local/share"), c.data) << c.what;
  }
}

// The whole game's files in a data folder (GameTest's) that is writable or
// not, with the player's HOME in a folder of its own.
class PlayerFilesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    env_.Use(home_.dir().c_str(), nullptr, nullptr);
    AddLevel("a", QuickLevel());
    AddLevel("c", QuickLevel());
    dir_.Write("lvl/best.dat", "a > 12\r\nc > 30\r\n");
  }
  void TearDown() override {
    ::chmod(dir_.dir().c_str(), 0755);
    GameTest::TearDown();
  }
  // An installed copy: the data folder without write bits (also for root).
  void ReadOnly() { ASSERT_EQ(::chmod(dir_.dir().c_str(), 0555), 0); }
  std::string Home(const std::string& name) const { return home_.OsPath(name); }
  // Every file below HOME, relative to it.
  std::vector<std::string> FilesInHome() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home_.dir())) {
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), home_.dir()).string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<Str> Names() const {
    std::vector<Str> out;
    for (const auto& level : Le::Levels) out.push_back(level->n);
    return out;
  }

  Env env_;
  TempDir home_;
};

TEST_F(PlayerFilesTest, WritableDataFolderKeepsEverythingBesideTheProgram) {
  std::filesystem::create_directories(Home(".local/share/zugkraft/lvl"));
  std::filesystem::copy_file(dir_.OsPath("lvl/a.mvq"), Home(".local/share/zugkraft/lvl/b.mvq"));
  EXPECT_TRUE(DataFolderWritable());
  EXPECT_EQ(SettingsFile().own, "settings.dat");
  EXPECT_EQ(BestTimesFile().own, "lvl/best.dat");
  EXPECT_EQ(PlayerLevelFolder(), "");
  Le::Ld();
  EXPECT_EQ(Names(), (std::vector<Str>{u"a", u"c"}));
  Se::Ld();
  Se::VolMusic = 3;
  Se::Sv();
  Le::LdB();
  Le::Levels[0]->bt = 11;
  Le::SvB();
  EXPECT_EQ(dir_.Read("settings.dat"), "keys.txt\r\n3\r\n8\r\n65\r\n66\r\n32\r\n");
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 11\r\nc > 30\r\n");
  EXPECT_EQ(FilesInHome(), std::vector<std::string>{".local/share/zugkraft/lvl/b.mvq"})
      << "nothing written outside the data folder";
}

// An installed tree's data folder leaves the player's files to the XDG
// folders also where it can be written (by root, or installed below HOME).
TEST_F(PlayerFilesTest, InstalledTreeUsesThePlayersFoldersEvenWhenWritable) {
  InstalledData = true;
  EXPECT_TRUE(DataFolderWritable());
  EXPECT_FALSE(PortableDataFolder());
  Se::Ld();
  Se::Sv();
  Le::Ld();
  Le::LdB();
  Le::SvB();
  // The window mode lives beside the settings.
  EXPECT_EQ(LoadDisplayMode(), 0);
  SetFullscreen(1);
  SaveDisplayMode();
  EXPECT_EQ(FilesInHome(), (std::vector<std::string>{".config/zugkraft/fullscreen.dat", ".config/zugkraft/settings.dat",
                                                     ".local/share/zugkraft/lvl/best.dat"}));
  EXPECT_EQ(home_.Read(".local/share/zugkraft/lvl/best.dat"), "a > 12\r\nc > 30\r\n");
  EXPECT_EQ(LoadDisplayMode(), 1);
  ResetProgramState();
  EXPECT_FALSE(InstalledData);
}

// A read-only data folder: the first start reads the shipped files and
// copies nothing; the first save makes the player's folders (0700) and
// writes there; from then on the player's copies are read.
TEST_F(PlayerFilesTest, ReadOnlyDataFolderUsesThePlayersFolders) {
  ReadOnly();
  EXPECT_FALSE(DataFolderWritable());
  Se::Ld();
  EXPECT_EQ(Se::VolMusic, 6);
  EXPECT_EQ(TK::Get(65), u"A") << "the key-name file is read from the data folder";
  Le::Ld();
  Le::LdB();
  EXPECT_EQ(Le::Levels[0]->bt, 12);
  EXPECT_EQ(FilesInHome(), std::vector<std::string>{}) << "nothing copied before a change";

  Se::VolMusic = 3;
  Se::Sv();
  Le::Levels[0]->bt = 11;
  Le::SvB();
  EXPECT_EQ(FilesInHome(),
            (std::vector<std::string>{".config/zugkraft/settings.dat", ".local/share/zugkraft/lvl/best.dat"}));
  EXPECT_EQ(home_.Read(".config/zugkraft/settings.dat"), "keys.txt\r\n3\r\n8\r\n65\r\n66\r\n32\r\n");
  EXPECT_EQ(home_.Read(".local/share/zugkraft/lvl/best.dat"), "a > 11\r\nc > 30\r\n");
  for (const char* folder : {".config", ".config/zugkraft", ".local", ".local/share/zugkraft/lvl"}) {
    struct stat st {};
    ASSERT_EQ(::stat(Home(folder).c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(dir_.Read("settings.dat"), "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n32\r\n");
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 12\r\nc > 30\r\n");

  // The next run reads the player's copies.
  ResetProgramState();
  Se::Ld();
  EXPECT_EQ(Se::VolMusic, 3);
  Le::Ld();
  Le::LdB();
  EXPECT_EQ(Le::Levels[0]->bt, 11);
}

TEST_F(PlayerFilesTest, XdgVariablesChooseTheFolders) {
  struct Case {
    const char* what;
    std::string config, data;  // values, relative ones made absolute below when they start with "+"
    std::string settings, best;
  };
  const Case cases[] = {
      {"both set", "+cfg", "+dat", "cfg/zugkraft/settings.dat", "dat/zugkraft/lvl/best.dat"},
      {"relative ones ignored", "cfg", "dat", ".config/zugkraft/settings.dat", ".local/share/zugkraft/lvl/best.dat"},
      {"empty ones ignored", "", "", ".config/zugkraft/settings.dat", ".local/share/zugkraft/lvl/best.dat"},
  };
  ReadOnly();
  for (const Case& c : cases) {
    std::filesystem::remove_all(home_.dir());
    std::filesystem::create_directory(home_.dir());
    const auto value = [&](const std::string& v) { return v.starts_with("+") ? Home(v.substr(1)) : v; };
    env_.Use(home_.dir().c_str(), value(c.config).c_str(), value(c.data).c_str());
    Se::Ld();
    Se::Sv();
    Le::Ld();
    Le::SvB();
    EXPECT_EQ(FilesInHome(), (std::vector<std::string>{c.settings, c.best})) << c.what;
  }
}

// The runs and the ghost's switch: beside settings.dat in a portable folder
// (runs/ made by the first run saved), else in the XDG folders; without
// a folder for them a save says so and writes nothing.
TEST_F(PlayerFilesTest, RunsAndTheGhostSwitchFindTheirFolders) {
  EXPECT_EQ(RunsFolder(), "runs");
  EXPECT_EQ(RunFile("01 K\xC3\xA4" "fig").own, "runs/01 K\xC3\xA4" "fig.run");
  EXPECT_EQ(GhostFile().own, "ghost.dat");
  EXPECT_TRUE(SavePlayerBytes(RunFile("a"), "x\n"));
  EXPECT_EQ(dir_.Read("runs/a.run"), "x\n");

  ReadOnly();
  EXPECT_EQ(RunsFolder(), Home(".local/share/zugkraft/runs"));
  EXPECT_EQ(GhostFile().own, Home(".config/zugkraft/ghost.dat"));
  EXPECT_TRUE(SavePlayerBytes(RunFile("a"), "y\n"));
  EXPECT_EQ(FilesInHome(), std::vector<std::string>{".local/share/zugkraft/runs/a.run"});
  EXPECT_EQ(home_.Read(".local/share/zugkraft/runs/a.run"), "y\n");
  struct stat st {};
  ASSERT_EQ(::stat(Home(".local/share/zugkraft/runs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  env_.Use(nullptr, nullptr, nullptr);
  EXPECT_EQ(RunsFolder(), "");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SavePlayerBytes(RunFile("a"), "z\n"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot save runs/a.run"), std::string::npos);
}

// The player's levels join the shipped ones in name order; one with the name
// of a shipped level replaces it, a file that is no level replaces nothing,
// and best.dat there is no level.
TEST_F(PlayerFilesTest, PlayersLevelsJoinAndReplace) {
  ReadOnly();
  const std::string own = Home(".local/share/zugkraft/lvl/");
  std::filesystem::create_directories(own);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(own + name, std::ios::binary) << bytes;
  };
  write("b.mvq", QuickLevel().str());
  write("c.lvl", CrashLevel().str());      // replaces the shipped c.mvq
  write("a.txt", "start 100 300\n");       // no level: the shipped a stays
  write("best.dat", "b > 7\r\nc > 9\r\n");
  write("0.mvq", QuickLevel().str());
  EXPECT_EQ(PlayerLevelFolder(), Home(".local/share/zugkraft/lvl"));
  Le::Ld();
  Le::LdB();
  ASSERT_EQ(Names(), (std::vector<Str>{u"0", u"a", u"b", u"c"}));
  EXPECT_TRUE(Le::Levels[1]->ps.empty()) << "the shipped a";
  EXPECT_EQ(Le::Levels[3]->ps.size(), 1u) << "the player's c, with its polygon";
  EXPECT_EQ(Le::Levels[1]->bt, 0) << "the player's best.dat is read, not the shipped one";
  EXPECT_EQ(Le::Levels[2]->bt, 7);
  EXPECT_EQ(Le::Levels[3]->bt, 9);
}

// A save that cannot be made where the player's file belongs says so in one
// line, keeps the old file and writes nothing anywhere else.
TEST_F(PlayerFilesTest, SaveThatCannotBeMadeSaysSoOnce) {
  ReadOnly();
  home_.Write("plain", "a file, no folder");
  struct Case {
    const char* what;
    const char* home;    // relative to home_, or nullptr for unset
    const char* config;  // XDG_CONFIG_HOME, relative to home_ when not nullptr
    bool readonly_file;  // the player's settings.dat is there without write bits
    const char* says;
  };
  const Case cases[] = {
      {"no HOME", nullptr, nullptr, false, "neither HOME nor XDG_CONFIG_HOME"},
      {"folder cannot be made", "", "plain/cfg", false, "(making its folder: Not a directory)"},
      {"player's file made read-only", "", nullptr, true, "(not writable: Permission denied)"},
  };
  const std::string kept = "old.txt\r\n1\r\n2\r\n3\r\n4\r\n5\r\n";
  for (const Case& c : cases) {
    const std::string home = c.home ? home_.OsPath(c.home) : "";
    const std::string config = c.config ? home_.OsPath(c.config) : "";
    env_.Use(c.home ? home.c_str() : nullptr, c.config ? config.c_str() : nullptr, nullptr);
    const std::string own = Home(".config/zugkraft/settings.dat");
    if (c.readonly_file) {
      std::filesystem::create_directories(Home(".config/zugkraft"));
      home_.Write(".config/zugkraft/settings.dat", kept);
      ::chmod(own.c_str(), 0444);
    }
    Se::Ld();
    Se::VolMusic = 1;
    ::testing::internal::CaptureStderr();
    Se::Sv();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(dir_.Read("settings.dat"), "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n32\r\n") << c.what;
    if (c.readonly_file) {
      EXPECT_EQ(home_.Read(".config/zugkraft/settings.dat"), kept) << c.what;
      ::chmod(own.c_str(), 0644);
      std::filesystem::remove_all(Home(".config"));
    }
    EXPECT_EQ(FilesInHome(), std::vector<std::string>{"plain"}) << c.what;
  }
}

}  // namespace
}  // namespace zk
