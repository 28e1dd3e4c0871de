// The files the screens read and write: menu text lines and icons, the
// best-times file, and saves that never leave a half-written file.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "tests/app/game_fixture.h"
#include "base/file.h"
#include "base/save_file.h"

namespace zk {
namespace {

using namespace zk::testing;

int g_stop_at = 0;

class FilesTest : public GameTest {
 protected:
  // The help-text lines the menu draws in its first frame (the texts before
  // "Steuerung:").
  std::vector<std::u16string> HelpLines() {
    ResetProgramState();
    Start();
    Frame();
    std::vector<std::u16string> lines;
    for (const auto& t : Texts()) {
      if (t == u"Steuerung:") break;
      lines.push_back(t);
    }
    return lines;
  }
};

TEST_F(FilesTest, MenuTextLinesAndIcons) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::u16string> lines;  // non-empty lines drawn, in order
  } cases[] = {
      {"CR LF lines", "Eins\r\nZwei\r\n", {u"Eins", u"Zwei"}},
      {"LF only loses the last character of each line but the last", "Eins\nZwei", {u"Ein", u"Zwei"}},
      {"icons, case-sensitive", "#b#g #m#x #B\r\n", {u"\x80\x81 \x82\x83 #B"}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\x65\r\n", {u"Grüße"}},
  };
  for (const Case& c : cases) {
    dir_.Write("menu.dat", c.file);
    EXPECT_EQ(HelpLines(), c.lines) << c.name;
  }
}

TEST_F(FilesTest, HelpLinesAre30PixelsApartAtFourFifths) {
  dir_.Write("menu.dat", "A\r\n\r\nB");
  Start();
  Frame();
  std::vector<float> ys;
  for (const DrawCall& c : headless_.calls) {
    // The key names "A" and "B" below are drawn at scale 1.
    if (c.image == Font.get()->g.get() && (c.frame == 'A' || c.frame == 'B') && c.sx == 0.8f) {
      ys.push_back(c.y + Font.get()->yb * 0.8f);
    }
  }
  ASSERT_EQ(ys.size(), 2u);
  EXPECT_NEAR(ys[0], 50, 1);
  EXPECT_NEAR(ys[1], 110, 1);  // the empty line in between counts
}

TEST_F(FilesTest, MissingMenuTextEndsStartUpWithTheStreamError) {
  std::filesystem::remove(dir_.OsPath("menu.dat"));
  EXPECT_THROW(Start(), StreamReadError);
  // After the window opened; the pictures decoded ahead for the loaders
  // after the menu's were let go, and their thread ended, with the failure.
  EXPECT_TRUE(headless_.graphics_open);
  EXPECT_GT(LastPreloadReport().unused, 0);
}

// Start-up decodes its pictures ahead while the window opens: with the
// shipped folder every picture decoded ahead is taken by a loader, and no
// loader reads a picture that was not decoded ahead.
TEST_F(FilesTest, StartUpTakesEveryPictureFromThoseDecodedAhead) {
  std::filesystem::copy(ZK_SOURCE_DIR "/data", dir_.dir(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  Start();
  const PreloadReport report = LastPreloadReport();
  EXPECT_GT(report.taken, 0);
  EXPECT_EQ(report.unused, 0);
  EXPECT_EQ(report.missed, 0);
}

TEST_F(FilesTest, BestTimesFile) {
  AddLevel("a", QuickLevel());
  AddLevel("b", QuickLevel());
  std::filesystem::copy_file(dir_.OsPath("lvl/b.mvq"), dir_.OsPath("lvl/b.alt"));  // same name "b"
  dir_.Write("lvl/best.dat", "a > 12\nb > $10\r\nzz > 5\r\n  > 3\r\nxx7\r\na\r\n");
  Le::Ld();
  Le::LdB();
  ASSERT_EQ(Le::Levels.size(), 3u);
  EXPECT_EQ(Le::Levels[0]->n, u"a");
  EXPECT_EQ(Le::Levels[0]->bt, 12);
  EXPECT_EQ(Le::Levels[1]->bt, 16);  // both levels named "b"
  EXPECT_EQ(Le::Levels[2]->bt, 16);
  // Every loaded level, in order, then the lines that named no loaded level,
  // in their old order (they were once dropped, and a level that could not
  // be read for a moment lost its time).
  Le::SvB();
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 12\r\nb > 16\r\nb > 16\r\nzz > 5\r\n  > 3\r\nxx7\r\na\r\n");
}

// A level file cut short while it is being copied is no level for a moment;
// its time must still be there once the file is whole again.
TEST_F(FilesTest, TimeOfALevelThatCannotBeReadIsKept) {
  AddLevel("a", QuickLevel());
  dir_.Write("lvl/c.mvq", "MV");
  AddLevel("b", QuickLevel());
  dir_.Write("lvl/best.dat", "a > 5\r\nc > 7\r\ngone > 3\r\nb > 9\r\nc2 > 1\r\n");
  ::testing::internal::CaptureStderr();
  Le::Ld();
  ::testing::internal::GetCapturedStderr();
  Le::LdB();
  ASSERT_EQ(Le::Levels.size(), 2u);
  Le::Levels[1]->bt = 8;  // a better time for b
  Le::SvB();
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 5\r\nb > 8\r\nc > 7\r\ngone > 3\r\nc2 > 1\r\n");
  AddLevel("c", QuickLevel());
  Le::Ld();
  Le::LdB();
  ASSERT_EQ(Le::Levels.size(), 3u);
  EXPECT_EQ(Le::Levels[2]->bt, 7);
  Le::SvB();
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 5\r\nb > 8\r\nc > 7\r\ngone > 3\r\nc2 > 1\r\n");
}

// Lines of best.dat as they are read: the name ends at the last " > ", a
// time of 0 or less is none, and a name is matched in its stored form
// (Latin-1, each code's low 8 bits).
TEST_F(FilesTest, BestTimesLinesTable) {
  struct Case {
    const char* what;
    std::string file;  // level file name without ".mvq"
    std::string line;
    int want;
  };
  const Case cases[] = {
      {"plain", "a", "a > 12", 12},
      {"negative time", "a", "a > -5", 0},
      {"time wrapped to -5", "a", "a > 4294967291", 0},
      {"largest time", "a", "a > 2147483647", 2147483647},
      {"separator in the name", "x > y", "x > y > 8", 8},
      {"name ends in \" >\"", "p >", "p > > 4", 4},
      {"name ends in a blank", "q ", "q  > 6", 6},
      {"first part is not the name", "x", "x > y > 8", 0},
      {"UTF-8 file name, Latin-1 line", "26 K\xC3\xA4" "fig", "26 K\xE4" "fig > 42", 42},
      {"Latin-1 file name", "K\xE4se", "K\xE4se > 43", 43},
      {"code above 255: its low byte", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "A\xF3" "dz > 11", 11},
      {"backslash in the file name", "a\\b", "a\\b > 6", 6},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_.OsPath("lvl"));
    std::filesystem::create_directories(dir_.OsPath("lvl"));
    AddLevel(c.file, QuickLevel());
    dir_.Write("lvl/best.dat", c.line + "\r\n");
    ResetProgramState();
    Le::Ld();
    Le::LdB();
    ASSERT_EQ(Le::Levels.size(), 1u) << c.what;
    EXPECT_EQ(Le::Levels[0]->bt, c.want) << c.what;
  }
}

// Names as they are spelt: a UTF-8 file name is listed with its codes and
// shown so, and every name a line can hold keeps its time through a save.
TEST_F(FilesTest, LevelNamesKeepTheirTimesThroughSaveAndLoad) {
  struct Case {
    std::string file;  // level file name without ".mvq", as bytes
    Str name;          // the level's name
    std::string line;  // its line in best.dat
  };
  const Case cases[] = {
      {"26 K\xC3\xA4" "fig", u"26 K\u00E4fig", "26 K\xE4" "fig > 1"},
      {"K\xE4se", u"K\u00E4se", "K\xE4se > 2"},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", u"\u0141\u00F3d\u017A", "A\xF3" "dz > 3"},
      {"\xE2\x82\xAC", u"\u20AC", "\xAC > 4"},
      {"p >", u"p >", "p > > 5"},
      {"x > y", u"x > y", "x > y > 6"},
      {"a\\b", u"a\\b", "a\\b > 7"},
  };
  for (const Case& c : cases) AddLevel(c.file, QuickLevel());
  Le::Ld();
  ASSERT_EQ(Le::Levels.size(), std::size(cases));
  // Listed in byte order of the file names.
  std::vector<const Case*> order;
  for (const Case& c : cases) order.push_back(&c);
  std::sort(order.begin(), order.end(), [](const Case* a, const Case* b) { return a->file < b->file; });
  std::string want_sorted;
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(Codes(Le::Levels[i]->n), Codes(order[i]->name)) << order[i]->file;
    Le::Levels[i]->bt = static_cast<int>(order[i]->line.back() - '0');
    want_sorted += order[i]->line + "\r\n";
  }
  Le::SvB();
  EXPECT_EQ(dir_.Read("lvl/best.dat"), want_sorted);
  Le::Ld();
  Le::LdB();
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(Le::Levels[i]->bt, order[i]->line.back() - '0') << order[i]->file;
  }
}

TEST_F(FilesTest, UtfEightLevelNameIsShownInTheList) {
  AddLevel("26 K\xC3\xA4" "fig", QuickLevel());
  Start();
  Frame();
  Frame({kEnter});
  Frame();
  ASSERT_EQ(State, kLevelList);
  EXPECT_TRUE(Shows(u"26 K\u00E4fig"));
}

// Names that no line can hold (a line end, a zero byte or a carriage return
// in its bytes): the level plays, its time lasts as long as the program, and
// one line on standard error says that it is not saved.
TEST_F(FilesTest, TimesOfNamesNoLineCanHoldLastWhileTheGameRuns) {
  const std::string unsaved[] = {"a\nb", "c\rd", "\xC4\x8A", "\xC4\x80"};  // LF, CR, U+010A, U+0100
  for (const std::string& file : unsaved) AddLevel(file, QuickLevel());
  AddLevel("z", QuickLevel());
  dir_.Write("lvl/best.dat", "a > 1\r\nb > 2\r\nc > 3\r\nd > 4\r\n\n > 5\r\n");
  Le::Ld();
  Le::LdB();
  // In byte order: "a\nb", "c\rd", "z", U+0100, U+010A.
  ASSERT_EQ(Le::Levels.size(), 5u);
  ASSERT_EQ(Le::Levels[2]->n, u"z");
  for (const auto& level : Le::Levels) EXPECT_EQ(level->bt, 0) << Codes(level->n);
  for (int i = 0; i < 5; ++i) Le::Levels[static_cast<std::size_t>(i)]->bt = 10 + i;
  ::testing::internal::CaptureStderr();
  Le::SvB();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
  EXPECT_NE(err.find("a\\x0Ab"), std::string::npos) << err;
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "z > 12\r\na > 1\r\nb > 2\r\nc > 3\r\nd > 4\r\n\r\n > 5\r\n");

  // The list is built again (back to the menu, "spielen"): the times are
  // still there, and saving the same times again says nothing.
  Le::Ld();
  Le::LdB();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Le::Levels[static_cast<std::size_t>(i)]->bt, 10 + i) << i;
  ::testing::internal::CaptureStderr();
  Le::SvB();
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");

  // A new run of the program: only the saved time is left.
  ResetProgramState();
  Le::Ld();
  Le::LdB();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Le::Levels[static_cast<std::size_t>(i)]->bt, i == 2 ? 12 : 0) << i;
}

// Two copies of the game on one folder (two windows, or the installed game
// twice): each reads best.dat when its list is built and saves when it
// records a time. In any order no stored time gets worse, a copy's list
// shows what the file held after its save, and a time counts as kept (its
// run may be saved) only when the file holds it afterwards.
TEST_F(FilesTest, TwoCopiesOnOneFolderNeverLoseATime) {
  struct Copy {
    std::vector<std::shared_ptr<TL>> levels;
    std::vector<Str> unlisted;
  };
  // Steps: "A<" copy A builds its list (back to the menu, "spielen");
  // "B1=300" copy B completes level 1 (0-based) in 300 ticks; "+" a third
  // level file appears in lvl/.
  struct Case {
    const char* what;
    std::string before;  // best.dat at the start
    std::vector<std::string> steps;
    std::string after;      // best.dat at the end
    std::vector<int> kept;  // Le::Record's answers, in order
    std::vector<int> a, b;  // the copies' times at the end
  };
  const Case cases[] = {
      {"each copy its own level", "", {"A<", "B<", "A0=157", "B1=300"},
       "01 Eins > 157\r\n02 Zwei > 300\r\n", {1, 1}, {157, 0}, {157, 300}},
      {"a slower time of the same level", "", {"A<", "B<", "A0=157", "B0=200"},
       "01 Eins > 157\r\n02 Zwei > 0\r\n", {1, 0}, {157, 0}, {157, 0}},
      {"a faster time of the same level", "", {"A<", "B<", "A0=200", "B0=157"},
       "01 Eins > 157\r\n02 Zwei > 0\r\n", {1, 1}, {200, 0}, {157, 0}},
      {"interleaved on both levels", "01 Eins > 400\r\nWeg > 3\r\n",
       {"A<", "B<", "A0=300", "B1=250", "A1=260", "B0=310", "A0=290"},
       "01 Eins > 290\r\n02 Zwei > 250\r\nWeg > 3\r\n", {1, 1, 0, 0, 1}, {290, 250}, {300, 250}},
      {"a copy that read the file later", "", {"A<", "A0=500", "B<", "B0=450", "A0=480"},
       "01 Eins > 450\r\n02 Zwei > 0\r\n", {1, 1, 0}, {450, 0}, {450, 0}},
      {"a level the other copy does not list", "", {"A<", "+", "B<", "B2=70", "A0=99"},
       "01 Eins > 99\r\n02 Zwei > 0\r\n03 Drei > 70\r\n", {1, 1}, {99, 0}, {0, 0, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.OsPath("lvl"));
    std::filesystem::create_directories(dir_.OsPath("lvl"));
    AddLevel("01 Eins", QuickLevel());
    AddLevel("02 Zwei", QuickLevel());
    if (!c.before.empty()) dir_.Write("lvl/best.dat", c.before);
    ResetProgramState();
    Copy copies[2];
    std::vector<int> kept;
    for (const std::string& step : c.steps) {
      if (step == "+") {
        AddLevel("03 Drei", QuickLevel());
        continue;
      }
      Copy& copy = copies[step[0] - 'A'];
      Le::Levels = copy.levels;
      Le::Unlisted = copy.unlisted;
      if (step[1] == '<') {
        Le::Ld();
        Le::LdB();
      } else {
        Le::LvlSel = step[1] - '0';
        kept.push_back(Le::Record(std::stoi(step.substr(3))));
      }
      copy = {Le::Levels, Le::Unlisted};
    }
    EXPECT_EQ(dir_.Read("lvl/best.dat"), c.after);
    EXPECT_EQ(kept, c.kept);
    const std::vector<int>* want[2] = {&c.a, &c.b};
    for (int k = 0; k < 2; ++k) {
      std::vector<int> times;
      for (const auto& level : copies[k].levels) times.push_back(level->bt);
      EXPECT_EQ(times, *want[k]) << "copy " << static_cast<char>('A' + k);
    }
  }
}

TEST_F(FilesTest, MissingBestTimesKeepZero) {
  AddLevel("a", QuickLevel());
  Le::Ld();
  Le::LdB();
  EXPECT_EQ(Le::Levels[0]->bt, 0);
}

// A save stopped after each of its steps (temporary file written, flushed,
// closed, renamed) leaves either the whole old file or the whole new one.
TEST_F(FilesTest, SaveInterruptedAtEveryStepLeavesAWholeFile) {
  struct Interrupted {};
  for (int stop = 1; stop <= 4; ++stop) {
    dir_.Write("f.txt", "alt\r\n");
    SaveStepHook = [](int step) {
      if (step == g_stop_at) throw Interrupted{};
    };
    g_stop_at = stop;
    EXPECT_THROW(SaveLines(dir_.Path("f.txt"), {u"neu", u"zwei"}), Interrupted) << stop;
    SaveStepHook = nullptr;
    const std::string now = dir_.Read("f.txt");
    EXPECT_TRUE(now == "alt\r\n" || now == "neu\r\nzwei\r\n") << "stopped after step " << stop << ": " << now;
  }
  EXPECT_TRUE(SaveLines(dir_.Path("f.txt"), {u"neu"}));
  EXPECT_EQ(dir_.Read("f.txt"), "neu\r\n");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

using namespace zk::testing;

// The shipped game folder with one file taken away: start-up and a walk
// through the menu, the list, a level and the settings still work (only
// menu.dat is required: without it start-up ends with the stream-read error).
class MissingFileTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingFileTest, GameRunsWithoutIt) {
  std::filesystem::copy(ZK_SOURCE_DIR "/data", dir_.dir(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  AddLevel("01 Test", QuickLevel());
  std::filesystem::remove_all(dir_.OsPath(GetParam()));
  Start();
  for (int code : {kEnter, 0, kRight, kEnter}) Frame({code});
  headless_.Press(kRed);
  Frame();
  Frame();
  headless_.Release(kRed);
  Frame({kEnter});
  if (State == kGame) Frame({kEsc});
  if (State == kLevelList) Frame({kEsc});
  ASSERT_EQ(State, kMainMenu) << GetParam();
  Frame({kRight});
  Frame({kEnter});
  Frame();
  Frame({kEnter});
  Frame({kRight, kEnter});
  Frame({kEsc});
  EXPECT_EQ(State, kMainMenu) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EachFile, MissingFileTest,
                         ::testing::Values("gfx/font.png", "gfx/font.dat", "gfx/btn.png", "gfx/bg_tex.png",
                                           "gfx/bg_grad.png", "gfx/ball.png", "gfx/mass.png", "gfx/corner.png",
                                           "gfx/wall.png", "gfx/goal.png", "gfx/arrow.png", "gfx", "snd/Tonwerk - Nachtflug.ogg",
                                           "snd/fx-accept.wav", "snd", "settings.dat", "tasten.txt", "lvl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace zk
