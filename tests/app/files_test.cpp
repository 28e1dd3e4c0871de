// The files the screens read and write: menu text lines and icons, the
// best-times file, and saves that never leave a half-written file.
#include <gtest/gtest.h>

#include "app/save_file.h"
#include "tests/app/game_fixture.h"
#include "text/file.h"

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
  Le::SvB();  // every loaded level, in order; unknown names gone
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "a > 12\r\nb > 16\r\nb > 16\r\n");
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
                                           "gfx/wall.png", "gfx/goal.png", "gfx", "snd/Tonwerk - Nachtflug.ogg",
                                           "snd/fx-accept.wav", "snd", "settings.dat", "tasten.txt", "lvl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace zk
