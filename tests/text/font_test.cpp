// The bitmap font on the headless backend: metrics parsing, measuring, and
// where each glyph lands with its colour and scale, on a small fixture font
// (16-pixel cells, spacing 2, 'A' 10 wide, 'B' 12 wide, bottom line 20).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "tests/support/temp_dir.h"
#include "text/draw_helpers.h"
#include "text/font.h"

namespace zk {
namespace {

using zk::testing::TempDir;

// A blank sheet of 16 x 16 cells of the given size.
std::string SheetPath(const TempDir& dir, const std::string& name, int cell, int rows = 16) {
  const int w = 16 * cell, h = rows * cell;
  // The size is cast before multiplying so that the byte count of w * h * 4 is computed in size_t.
  EXPECT_TRUE(SavePng(dir.OsPath(name), w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)));
  return name;
}

// 256 widths (5 each, with overrides) followed by the tail text.
std::string Metrics(std::initializer_list<std::pair<int, int>> widths, const std::string& tail) {
  int w[256];
  for (int& v : w) v = 5;
  for (auto [code, width] : widths) w[code] = width;
  std::string out;
  // A line break after every 16th number shows that the loader accepts CR LF as well as spaces
  // between numbers.
  for (int i = 0; i < 256; ++i) out += std::to_string(w[i]) + (i % 16 == 15 ? "\r\n" : " ");
  return out + tail;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SheetPath(dir_, "f.png", 16);
    dir_.Write("f.dat", Metrics({{'A', 10}, {'B', 12}, {'x', 7}, {'y', 9}}, "2 20 12 4\n"));
    font_ = TF::Ld(dir_.Path("f.png"));
    ASSERT_TRUE(font_);
  }

  // The glyphs drawn since the last call: frame, x, y.
  struct Glyph {
    int code;
    float x, y;
  };
  std::vector<Glyph> Drawn() {
    std::vector<Glyph> out;
    // The frame of each call is the character code, since the sheet holds one cell per code.
    for (const DrawCall& c : headless_.calls) out.push_back({c.frame, c.x, c.y});
    return out;
  }

  HeadlessBackend headless_;
  TempDir dir_;
  std::shared_ptr<TF> font_;
};

TEST_F(FontTest, MetricsFileFillsWidthsSpacingAndLines) {
  EXPECT_EQ(font_->cS, 16);
  EXPECT_EQ(font_->cW['A'], 10);
  EXPECT_EQ(font_->cW[0], 5);
  EXPECT_EQ(font_->cM, 2);
  EXPECT_EQ(font_->yb, 20);
  EXPECT_EQ(font_->yc, 12);
  EXPECT_EQ(font_->yt, 4);
  ASSERT_TRUE(font_->g);
  EXPECT_EQ(font_->g->frames(), 256);
}

TEST_F(FontTest, MeasuresSpacingBetweenGlyphsOnly) {
  // Spacing follows every glyph and one spacing is taken off, so "AB" is 10 + 2 + 12 = 24 and the
  // empty string is -2. A seven-character colour code measures as nothing.
  EXPECT_EQ(font_->GW(u"AB"), 24);
  EXPECT_EQ(font_->GW(u""), -2);
  EXPECT_EQ(font_->GW(u"\\ff4040x\\------y"), font_->GW(u"xy"));
}

TEST_F(FontTest, AlignmentPlacesGlyphs) {
  struct Case {
    const char* name;
    int h, v;
    // Horizontal code 0 is left, 1 is right and 2 is centred. Vertical code 0 is the top line, 1
    // the bottom line and 2 the centre line. From x 100, right gives 100 - 24 = 76 and centred
    // gives 100 - 12 = 88. From y 50, the lines put the glyph at 50 - 20 = 30, 50 - 4 = 46 and 50
    // - 12 = 38.
    float ax, ay, bx;  // where 'A' and 'B' land
  } cases[] = {
      {"right, bottom line", 1, 1, 76, 30, 88},
      {"centred, bottom line", 2, 1, 88, 30, 100},
      {"left, top line", 0, 0, 100, 46, 112},
      {"left, centre line", 0, 2, 100, 38, 112},
      {"unknown codes act as left and top", 7, 9, 100, 46, 112},
  };
  for (const Case& c : cases) {
    headless_.ClearCalls();
    font_->D(u"AB", 100, 50, c.h, c.v);
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u) << c.name;
    EXPECT_EQ(drawn[0].code, 'A') << c.name;
    EXPECT_FLOAT_EQ(drawn[0].x, c.ax) << c.name;
    EXPECT_FLOAT_EQ(drawn[0].y, c.ay) << c.name;
    EXPECT_FLOAT_EQ(drawn[1].x, c.bx) << c.name;
  }
}

TEST_F(FontTest, CentringTruncatesHalfAnOddWidth) {
  font_->cW['A'] = 11;
  font_->cW['C'] = 11;
  ASSERT_EQ(font_->GW(u"AC"), 24);
  font_->cW['C'] = 12;
  // With 'C' 12 the width is 11 + 2 + 12 = 25, an odd width to halve.
  ASSERT_EQ(font_->GW(u"AC"), 25);
  font_->D(u"AC", 100, 50, 2, 1);
  EXPECT_FLOAT_EQ(Drawn()[0].x, 88);  // -25 / 2 = -12, not -13
}

TEST_F(FontTest, HalfScaleTruncatesEachAdvance) {
  font_->cW['A'] = 13;
  font_->cM = 0;
  SetDrawScale(0.5f, 0.5f);
  // Drawing truncates each advance of 6.5 to 6, so glyphs land at 0, 6 and 12, while GW truncates
  // only the total.
  EXPECT_EQ(font_->GW(u"AA"), 13);  // 6.5 + 6.5, truncated once
  font_->D(u"AAA", 0, 0, 0, 0);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_FLOAT_EQ(drawn[1].x, 6);
  EXPECT_FLOAT_EQ(drawn[2].x, 12);
  EXPECT_FLOAT_EQ(drawn[0].y, -2);  // top line 4 at half scale
}

TEST_F(FontTest, ColourCodes) {
  struct Seen {
    int code, r, g, b;
  };
  struct Case {
    const char* name;
    std::u16string text;
    // A backslash with six characters after it is a colour code read as three hex pairs. "------"
    // goes back to the colour that was set when D was called. A pair with no hex digits gives 0,
    // and a pair whose second digit is not hex keeps its first digit alone (4z gives 4). With
    // fewer than six characters left, the backslash and all after it are drawn as glyphs.
    std::vector<Seen> want;
  } cases[] = {
      {"switch and return", u"\\ff4040x\\------y", {{'x', 255, 64, 64}, {'y', 10, 20, 30}}},
      {"upper-case hex", u"\\4080FFx", {{'x', 64, 128, 255}}},
      {"not hex gives black", u"\\zzzzzzx", {{'x', 0, 0, 0}}},
      {"second digit not hex", u"\\4z8z1zx", {{'x', 4, 8, 1}}},
      {"five characters after the backslash are glyphs", u"a\\12345",
       {{'a', 10, 20, 30}, {'\\', 10, 20, 30}, {'1', 10, 20, 30}, {'2', 10, 20, 30},
        {'3', 10, 20, 30}, {'4', 10, 20, 30}, {'5', 10, 20, 30}}},
      {"seventh character is drawn", u"\\1234567", {{'7', 18, 52, 86}}},
      {"return goes to the call's colour, not the previous code's", u"\\ff0000\\00ff00\\------z",
       {{'z', 10, 20, 30}}},
  };
  for (const Case& c : cases) {
    headless_.ClearCalls();
    SetColor(10, 20, 30);
    font_->D(c.text, 0, 0, 0, 0);
    ASSERT_EQ(headless_.calls.size(), c.want.size()) << c.name;
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      const DrawCall& call = headless_.calls[i];
      EXPECT_EQ(call.frame, c.want[i].code) << c.name << " #" << i;
      EXPECT_EQ(call.r, c.want[i].r) << c.name << " #" << i;
      EXPECT_EQ(call.g, c.want[i].g) << c.name << " #" << i;
      EXPECT_EQ(call.b, c.want[i].b) << c.name << " #" << i;
    }
  }
}

// A colour code sets alpha and scale back to 1, but the advance keeps the scale read when D began:
// (10 + 2) * 0.5 = 6.
TEST_F(FontTest, ColourCodeResetsAlphaAndScaleButNotTheAdvance) {
  SetCol(1, 2, 3, 0.5, 0.5);
  font_->D(u"A\\ff0000AA", 0, 0, 0, 0);
  auto& calls = headless_.calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_FLOAT_EQ(calls[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(calls[0].sx, 0.5f);
  EXPECT_FLOAT_EQ(calls[1].alpha, 1);
  EXPECT_FLOAT_EQ(calls[1].sx, 1);
  // Advances keep the scale read at the start: (10 + 2) * 0.5 = 6.
  EXPECT_FLOAT_EQ(calls[1].x, 6);
  EXPECT_FLOAT_EQ(calls[2].x, 12);
  // The colour and scale stay after the call.
  EXPECT_EQ(GetColor().r, 255);
  EXPECT_FLOAT_EQ(GetScaleX(), 1);
}

TEST_F(FontTest, RotationTurnsTheWholeLine) {
  SetDrawRotation(90);
  font_->D(u"AB", 100, 50, 1, 1);  // offsets (-24, -20) turned: (+20, -24)
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  // At 90 degrees the right and bottom offsets (-24, -20) turn into (+20, -24), so 'A' lands at
  // (120, 26).
  EXPECT_NEAR(drawn[0].x, 120, 1e-4);
  EXPECT_NEAR(drawn[0].y, 26, 1e-4);
  EXPECT_NEAR(drawn[1].x, 120, 1e-4);
  EXPECT_NEAR(drawn[1].y, 38, 1e-4);  // advance 12 runs down the screen
  EXPECT_FLOAT_EQ(headless_.calls[0].rotation, 90);
}

// A code above 255 is measured and drawn as '?': '?' has width 8, so 'A' starts at 8 + 2 = 10.
TEST_F(FontTest, CodesAboveTheSheetDrawAsQuestionMark) {
  font_->cW['?'] = 8;
  EXPECT_EQ(font_->GW(u"\u20ac"), 8);
  font_->D(u"\u20acA", 0, 0, 0, 0);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].code, '?');
  EXPECT_FLOAT_EQ(drawn[1].x, 10);
}

TEST(FontLoad, MetricsFilesAndSheets) {
  HeadlessBackend headless;
  TempDir dir;
  const std::string widths = Metrics({}, "");
  // Without its last separator the final number is lost, so yt stays 0. Commas and tabs separate
  // numbers as well. Numbers beyond the 256 widths and four settings are ignored. A missing
  // metrics file, or a folder in its place, makes every glyph as wide as its cell. A sheet with
  // only 15 rows of cells, or one narrower than 16 pixels, does not load.
  struct Case {
    const char* name;
    std::string metrics;  // "" = no metrics file, "<dir>" = a folder of that name
    int cell, rows;
    bool loads;
    int cM, yb, yc, yt, w0;
  } cases[] = {
      {"all four numbers", widths + "3 20 12 4\n", 16, 16, true, 3, 20, 12, 4, 5},
      {"last run without a separator is dropped", widths + "3 20 12 4", 16, 16, true, 3, 20, 12, 0, 5},
      {"fewer numbers leave zeros", "7,8\t9", 16, 16, true, 0, 0, 0, 0, 7},
      {"numbers past 259 are ignored", widths + "1 2 3 4 5 6\n", 16, 16, true, 1, 2, 3, 4, 5},
      {"no metrics file: cell-wide glyphs", "", 16, 16, true, 0, 0, 0, 0, 16},
      {"a folder in its place: as if missing", "<dir>", 16, 16, true, 0, 0, 0, 0, 16},
      {"sheet too small for 256 cells", widths, 16, 15, false, 0, 0, 0, 0, 0},
      {"sheet narrower than 16 pixels", widths, 0, 16, false, 0, 0, 0, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own file names, so no case reads a sheet or metrics file left by an
    // earlier one.
    const std::string base = "font" + std::to_string(n++);
    if (c.cell > 0) {
      SheetPath(dir, base + ".png", c.cell, c.rows);
    } else {
      // A cell of 0 stands for a sheet 15 pixels wide, which is too narrow for 16 cells.
      SavePng(dir.OsPath(base + ".png"), 15, 16, std::vector<std::uint8_t>(15 * 16 * 4, 255));
    }
    if (c.metrics == "<dir>") {
      dir.MakeDir(base + ".dat");
    } else if (!c.metrics.empty()) {
      dir.Write(base + ".dat", c.metrics);
    }
    auto font = TF::Ld(dir.Path(base + ".png"));
    ASSERT_EQ(static_cast<bool>(font), c.loads) << c.name;
    if (!font) continue;
    EXPECT_EQ(font->cM, c.cM) << c.name;
    EXPECT_EQ(font->yb, c.yb) << c.name;
    EXPECT_EQ(font->yc, c.yc) << c.name;
    EXPECT_EQ(font->yt, c.yt) << c.name;
    EXPECT_EQ(font->cW[0], c.w0) << c.name;
  }
}

TEST(FontLoad, RunsOfDigitsAndHyphens) {
  HeadlessBackend headless;
  TempDir dir;
  SheetPath(dir, "f.png", 16);
  // Each run of digits and hyphens gives its leading number: "-5" gives -5, "7-2" gives 7, "--"
  // gives 0 and "12-5" gives 12. The "+" and "x" separate runs and add no number.
  dir.Write("f.dat", "-5 7-2,--;12-5+x");
  auto font = TF::Ld(dir.Path("f.png"));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->cW[0], -5);
  EXPECT_EQ(font->cW[1], 7);
  EXPECT_EQ(font->cW[2], 0);
  EXPECT_EQ(font->cW[3], 12);
  EXPECT_EQ(font->cW[4], 0);  // nothing more
}

// A failed load gives no font, and an empty FontSlot can still be called: it draws nothing,
// measures 0 and leaves the current colour as it was.
TEST(FontLoad, MissingSheetGivesNoneAndNoneDrawsNothing) {
  HeadlessBackend headless;
  EXPECT_FALSE(TF::Ld(u"/nonexistent/font.png"));
  FontSlot slot;
  EXPECT_FALSE(slot);
  slot->D(u"\\ff0000abc", 10, 10, 2, 1);
  EXPECT_EQ(slot->GW(u"abc"), 0);
  EXPECT_TRUE(headless.calls.empty());
  EXPECT_EQ(GetColor().g, 255);  // colour codes of a font that draws nothing change nothing
}

}  // namespace
}  // namespace zk
