// Drawing a level on the headless backend: the order of the objects, their
// colours by state, and the scale and rotation each one puts back.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "tests/support/temp_dir.h"
#include "text/font.h"
#include "text/text_state.h"
#include "world/level.h"
#include "world/world_state.h"

namespace zk {
namespace {

using zk::testing::TempDir;

Image Blank(int w, int h) {
  return TImage::FromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

class LevelDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TB::img = Blank(12, 12);
    TM::img = Blank(26, 26);
    TC::img = Blank(8, 8);
    TW::img = Blank(128, 8);
    SetImageHandle(TC::img, 4, 4);
    SetImageHandle(TW::img, 4, 4);
    TG::img = Blank(44, 44);
    ASSERT_TRUE(SavePng(dir_.OsPath("f.png"), 256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 255)));
    Font = TF::Ld(dir_.Path("f.png"));  // no metrics: 16-wide glyphs
  }
  void TearDown() override {
    ResetWorldState();
    ResetTextState();
  }

  struct Seen {
    const TImage* image;
    int r, g, b;
  };
  std::vector<Seen> Sequence() const {
    std::vector<Seen> out;
    for (const DrawCall& c : headless_.calls) out.push_back({c.image, c.r, c.g, c.b});
    return out;
  }

  HeadlessBackend headless_;
  TempDir dir_;
};

TEST_F(LevelDrawTest, OrderAndColours) {
  TL l;
  l.sx = 400;
  l.sy = 300;
  l.AC(100, 100, 0);
  l.AC(220, 100, 0);
  l.AM(300, 300, 0, 0);  // red, will be available
  l.AM(320, 300, 1, 1);  // blue, stays dim
  l.AM(340, 300, 0, 0);  // red, consumed below: not drawn
  l.AM(360, 300, 5, 0);  // odd colour: drawn with the blue colours
  l.AG(500, 300);
  l.AG(550, 300);
  l.Re();
  l.ms[2].s = 3;
  l.gs[1].s = 1;
  SetDrawRotation(0);
  l.Dr();
  const TImage* glyphs = Font.get()->g.get();
  const std::vector<Seen> want = {
      {nullptr, 0, 0, 0},                    // header band
      {TW::img.get(), 192, 204, 255},        // the wall, corners in play
      {TC::img.get(), 192, 204, 255},
      {TC::img.get(), 192, 204, 255},
      {TM::img.get(), 255, 64, 64},          // available red
      {glyphs, 255, 64, 64},                 // its number "1"
      {TM::img.get(), 120, 128, 144},        // dim blue
      {glyphs, 120, 128, 144},               // "2"
      {TM::img.get(), 120, 128, 144},        // colour 5, dim
      {glyphs, 120, 128, 144},
      {TG::img.get(), 120, 144, 120},        // open goal
      {TG::img.get(), 64, 255, 64},          // reached goal
      {TB::img.get(), 255, 255, 255},        // ball in play
  };
  const std::vector<Seen> got = Sequence();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].image, want[i].image) << "draw " << i;
    EXPECT_EQ(got[i].r, want[i].r) << "draw " << i;
    EXPECT_EQ(got[i].g, want[i].g) << "draw " << i;
    EXPECT_EQ(got[i].b, want[i].b) << "draw " << i;
  }
  const auto& calls = headless_.calls;
  EXPECT_FLOAT_EQ(calls[0].alpha, 0.2f);
  EXPECT_FLOAT_EQ(calls[0].cx[2], 800);
  EXPECT_FLOAT_EQ(calls[0].cy[2], 80);
  // The wall: stretched so its middle 120 pixels span 120 pixels, not turned.
  EXPECT_FLOAT_EQ(calls[1].sx, static_cast<float>(120 / 119.9));
  EXPECT_FLOAT_EQ(calls[1].rotation, 0);
  EXPECT_FLOAT_EQ(calls[1].hx, 4);
  // The number at half scale, centred on (px - 1, py).
  EXPECT_FLOAT_EQ(calls[5].sx, 0.5f);
  EXPECT_FLOAT_EQ(calls[5].x, 299 - 8 / 2 * 1.0f);
  // Everything put back.
  EXPECT_FLOAT_EQ(GetScaleX(), 1);
  EXPECT_FLOAT_EQ(GetRotation(), 0);
}

TEST_F(LevelDrawTest, IdleStatesAndTurnedWalls) {
  TL l;
  l.sx = 10;
  l.sy = 10;
  l.AC(100, 100, 0);
  l.AC(100, 200, 0);  // pointing down: 90 degrees
  l.AM(300, 300, 0, 0);
  l.RS(0);
  l.b->s = 3;
  l.Dr();
  const auto& c = headless_.calls;
  ASSERT_EQ(c.size(), 1u + 1 + 2 + 2 + 1);
  EXPECT_FLOAT_EQ(c[1].rotation, 90);
  EXPECT_EQ(c[1].r, 144);   // dim wall
  EXPECT_EQ(c[2].r, 144);   // dim corner
  EXPECT_EQ(c[4].r, 144);   // dim red mass (144, 120, 120)
  EXPECT_EQ(c[4].g, 120);
  EXPECT_EQ(c[6].r, 204);   // crashed ball
  EXPECT_FLOAT_EQ(GetRotation(), 0);
}

TEST_F(LevelDrawTest, NoBallOrBallAboveTheTopIsNotDrawn) {
  TL l;
  l.Dr();  // as read, without a start record
  EXPECT_EQ(headless_.calls.size(), 1u);
  l.RS(0);  // ball at (0, 0): y not above 0
  headless_.ClearCalls();
  l.Dr();
  EXPECT_EQ(headless_.calls.size(), 1u);
  l.b->py = 0.5;
  headless_.ClearCalls();
  l.Dr();
  EXPECT_EQ(headless_.calls.size(), 2u);
  EXPECT_EQ(headless_.calls[1].r, 160);  // idle grey
}

}  // namespace
}  // namespace zk
