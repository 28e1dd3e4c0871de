// Texts drawn by the real renderer with the shipped font, compared with a
// committed reference picture within a small tolerance (software OpenGL may
// filter a little differently between versions). ZK_UPDATE_GOLDEN=1 rewrites
// the reference; look at it before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/png_file.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "text/draw_helpers.h"
#include "text/font.h"
#include "text/text_state.h"

namespace zk {
namespace {

const std::string kGolden = ZK_SOURCE_DIR "/tests/text/golden/text.png";

void DrawTexts() {
  SetBlend(kBlendAlpha);
  SetClsColor(40, 44, 60);
  Cls();
  SetCol(192, 204, 255, 1, 1);
  Font->D(u"Links: Größe ÄÖÜ äöü ß", 20, 40, 0, 1);
  Font->D(u"Rechts: Bestzeit 24.68", 780, 80, 1, 1);
  Font->D(u"Mitte: Geschafft!", 400, 240, 2, 1);
  Font->D(u"Masse \\ff4040\x82\\------ Strg links   Masse \\4080ff\x82\\------ Alt Gr", 400, 290, 2, 1);
  Font->D(u"\x80 Ball   \x81 Ziel   \x82 Masse   \x83 Bonus", 400, 340, 2, 1);
  SetCol(192, 204, 255, 1, 0.5);
  Font->D(u"Halbe Größe: 1 2 3 10 - Zurück", 400, 375, 2, 1);
  SetCol(255, 255, 128, 1, 1);
  SetDrawRotation(30);
  Font->D(u"gedreht um 30°", 60, 420, 0, 1);
  SetDrawRotation(0);
  SetCol(160, 160, 160, 1, 1);
  DrawRect(540, 500, 200, 50);
  SetCol(40, 44, 60, 1, 1);
  Font->D(u"spielen", 640, 525, 2, 2);
  Panel(u"Geschafft!", u"drücke Enter, um fortzufahren");
}

TEST(GoldenText, MatchesReference) {
  SdlBackend backend;
  OpenGraphics(800, 600);
  Font = TF::Ld(FromBytes(ZK_SOURCE_DIR "/data/gfx/font.png"));
  ASSERT_TRUE(Font);
  DrawTexts();
  int w = 0, h = 0;
  const std::vector<std::uint8_t> got = backend.ReadBackBuffer(w, h);
  ResetTextState();
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  SavePng("/tmp/zk-golden-text-actual.png", w, h, got);
  if (std::getenv("ZK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(SavePng(kGolden, w, h, got));
    GTEST_SKIP() << "reference rewritten: " << kGolden;
  }
  Image want = TImage::Load(FromBytes(kGolden), -1);
  ASSERT_TRUE(want) << "no reference picture at " << kGolden;
  ASSERT_EQ(want->width(), w);
  ASSERT_EQ(want->height(), h);
  // Pixels whose largest channel difference exceeds 40: a few stray edge
  // pixels are tolerated, a misplaced glyph is not.
  int off = 0;
  for (std::size_t i = 0; i < got.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[i + c] - want->pixels()[i + c]));
    off += worst > 40;
  }
  EXPECT_LT(off, 200) << "pixels that differ from " << kGolden
                      << "; this run's picture: /tmp/zk-golden-text-actual.png";
}

}  // namespace
}  // namespace zk
