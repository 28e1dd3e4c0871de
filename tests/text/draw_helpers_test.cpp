// SetCol and the message panel, on the headless backend with a fixture font.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "tests/support/temp_dir.h"
#include "text/draw_helpers.h"
#include "text/font.h"
#include "text/text_state.h"

namespace zk {
namespace {

using zk::testing::TempDir;

// The fixture writes a white 256 x 256 sheet and a metrics file, loads them as the font that Panel
// draws with, and fails the test at once if loading fails; TearDown resets the text state so that
// the colour and scale Panel leaves behind do not carry into later tests.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SavePng(dir_.OsPath("f.png"), 256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 255)));
    std::string metrics;
    for (int i = 0; i < 256; ++i) metrics += "10 ";
    dir_.Write("f.dat", metrics + "0 20 12 4\n");  // every glyph 10 wide, bottom line 20
    Font = TF::Ld(dir_.Path("f.png"));
    ASSERT_TRUE(Font);
  }
  void TearDown() override { ResetTextState(); }

  HeadlessBackend headless_;
  TempDir dir_;
};

TEST_F(PanelTest, BandTitleAndHint) {
  SetCol(1, 2, 3, 1, 0.5);
  Panel(u"Geschafft!", u"drücke Enter, um fortzufahren");
  const auto& calls = headless_.calls;
  // One band, then one call per character: 10 for "Geschafft!" and 29 for the hint, its spaces
  // included.
  ASSERT_EQ(calls.size(), 1u + 10 + 29);
  const DrawCall& band = calls[0];
  EXPECT_EQ(band.kind, DrawCall::kRect);
  EXPECT_FLOAT_EQ(band.cx[0], 0);
  EXPECT_FLOAT_EQ(band.cy[0], 100);
  EXPECT_FLOAT_EQ(band.cx[2], 800);
  EXPECT_FLOAT_EQ(band.cy[2], 200);
  // Panel sets its own band colour, 64, whatever SetCol gave before.
  EXPECT_EQ(band.r, 64);
  EXPECT_EQ(band.alpha, 0.8f);  // exactly the single-precision 0.8
  EXPECT_FLOAT_EQ(band.sx, 1);
  // Title: 10 glyphs of 10 centred on 400, bottom line at 140; hint at 180.
  EXPECT_FLOAT_EQ(calls[1].x, 350);
  // A glyph's y is its bottom line minus the font's 20: 140 - 20 = 120.
  EXPECT_FLOAT_EQ(calls[1].y, 120);
  EXPECT_EQ(calls[1].r, 192);
  // The hint's 29 glyphs of 10 make 290 pixels, so it starts 145 left of the centre; its y is 180
  // - 20 = 160.
  EXPECT_FLOAT_EQ(calls[11].x, 400 - 145);
  EXPECT_FLOAT_EQ(calls[11].y, 160);
  // What it leaves behind.
  EXPECT_EQ(GetColor().g, 204);
  EXPECT_FLOAT_EQ(GetAlpha(), 1);
  EXPECT_FLOAT_EQ(GetScaleX(), 1);
}

// An empty hint draws no glyph and the title's bottom line moves from 140 to 160; a hint of one
// space is still a hint, and draws one call.
TEST_F(PanelTest, TitleMovesDownOnlyForAnEmptyHint) {
  struct Case {
    std::u16string hint;
    float title_y;
    std::size_t calls;
  } cases[] = {{u"", 140, 1 + 5}, {u" ", 120, 1 + 5 + 1}};
  for (const Case& c : cases) {
    headless_.ClearCalls();
    Panel(u"Titel", c.hint);
    ASSERT_EQ(headless_.calls.size(), c.calls);
    EXPECT_FLOAT_EQ(headless_.calls[1].y, c.title_y) << "hint of " << c.hint.size();
  }
}

// SetCol sets both scales to its one value and changes neither the rotation nor the blend mode set
// before it.
TEST(SetCol, SetsColourAlphaAndUniformScaleOnly) {
  HeadlessBackend headless;
  SetDrawScale(2, 3);
  SetDrawRotation(30);
  SetBlend(kBlendLight);
  SetCol(192, 204, 255, 0.25, 0.8);
  EXPECT_EQ(GetColor().r, 192);
  EXPECT_EQ(GetColor().b, 255);
  EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(GetScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(GetScaleY(), 0.8f);
  EXPECT_FLOAT_EQ(GetRotation(), 30);
  DrawRect(0, 0, 1, 1);
  EXPECT_EQ(headless.calls[0].blend, kBlendLight);
}

}  // namespace
}  // namespace zk
