// The level picture from the built binary, run from another folder with
// relative paths: it must find the game's pictures beside itself and write
// where it was told. A few pixels are probed: the background, the header
// band, the prompt panel, and idle objects drawn in their dim colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "platform/png_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/level_bytes.h"

namespace zk::testing {
namespace {

struct Px {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

std::ostream& operator<<(std::ostream& o, const Px& p) { return o << "(" << p.r << "," << p.g << "," << p.b << ")"; }

Px At(const Image& image, int x, int y) {
  const auto& p = image->pixels();
  const std::size_t i = (static_cast<std::size_t>(y) * image->width() + x) * 4;
  return {p[i], p[i + 1], p[i + 2]};
}

TEST(ToolRender, LevelListPictureOfAFixtureLevel) {
  InstallPngDecoder();
  TempDir dir;
  dir.MakeDir("out");
  dir.Write("level.mvq", LevelBytes()
                             .Start(120, 300)
                             .Poly().Corner(200, 400).Corner(400, 400)
                             .Mass(600, 450, 0, 0)
                             .Goal(600, 300)
                             .str());
  const ToolRun run = RunTool(dir.dir(), "render level.mvq out/picture.png");
  ASSERT_EQ(run.code, 0) << run.err;
  const Image image = TImage::Load(dir.Path("out/picture.png"), -1);
  ASSERT_TRUE(image) << "no picture written";
  ASSERT_EQ(image->width(), 800);
  ASSERT_EQ(image->height(), 600);

  // The background: the clear colour (72, 72, 72) under a gradient tinted
  // (80, 80, 64): dark, never black, never bluish.
  const Px bg = At(image, 60, 520);
  EXPECT_GT(bg.Sum(), 3 * 20) << bg;
  EXPECT_LT(bg.Sum(), 3 * 110) << bg;
  EXPECT_GE(bg.r, bg.b) << bg;

  // The header band, 20 % black over the same background.
  const Px header = At(image, 60, 8);
  EXPECT_LT(header.Sum(), bg.Sum()) << header << " over " << bg;

  // The panel over y 100-200: an even grey (64, 64, 64) at 80 %, whatever the
  // background's tint below.
  const Px panel = At(image, 20, 190);
  const Px under = At(image, 20, 210);
  EXPECT_NEAR(panel.r, panel.b, 4) << panel;
  EXPECT_NEAR(panel.r, 64, 16) << panel;
  EXPECT_NE(panel.Sum(), under.Sum()) << panel << " next to " << under;

  // The idle level: the wall between its corners drawn in grey-blue
  // (144, 147, 160) as a rail, its edges bright round a darker middle; the
  // corner a ring like it; the red mass dim (144, 120, 120), the ball grey.
  const Px wall = At(image, 300, 397);
  EXPECT_GT(wall.Sum(), bg.Sum() + 3 * 40) << wall;
  EXPECT_GE(wall.b, wall.r) << wall;
  EXPECT_LT(wall.b, 200) << "an idle wall is dim: " << wall;
  EXPECT_LT(At(image, 300, 400).Sum(), wall.Sum()) << "the wall's middle is darker than its edges";
  const Px corner = At(image, 200, 397);
  EXPECT_GT(corner.Sum(), bg.Sum() + 3 * 40) << corner;
  EXPECT_LT(corner.b, 200) << "an idle corner is dim: " << corner;
  const Px mass = At(image, 600, 450 - 9);
  EXPECT_GT(mass.r, mass.b + 8) << mass;
  const Px ball = At(image, 120, 300);
  EXPECT_GT(ball.Sum(), bg.Sum() + 3 * 40) << ball;
  EXPECT_NEAR(ball.r, ball.b, 8) << ball;
  EXPECT_LT(ball.Sum(), 3 * 180) << "an idle ball is grey, not white: " << ball;
  // Where the level has nothing the background shows as elsewhere.
  EXPECT_NEAR(At(image, 760, 520).Sum(), bg.Sum(), 3 * 12);
}

TEST(ToolRender, NotALevelWritesNoPicture) {
  TempDir dir;
  dir.Write("level.mvq", "MVQ1");
  const ToolRun run = RunTool(dir.dir(), "render level.mvq picture.png");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("not a level"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.OsPath("picture.png")));
}

}  // namespace
}  // namespace zk::testing
