// PNG loading: the colour types libpng hands us, black as transparency for
// pictures without alpha, size limits, bad files, cutting sheets into
// frames, and pictures decoded ahead.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"

namespace zk {
namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPngDecoder();
    char tmpl[] = "/tmp/zk-image-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  // Writes a PNG in the given libpng format from raw samples.
  std::u16string WritePng(const std::string& name, int w, int h, png_uint_32 format,
                          const void* samples, const void* colormap = nullptr, int colors = 0) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colors);
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, samples, 0, colormap)) << image.message;
    return U(path);
  }
  static std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  std::string dir_;
};

std::vector<std::uint8_t> Pixel(const Image& image, int x, int y) {
  const auto& p = image->pixels();
  const std::size_t i = (static_cast<std::size_t>(y) * image->sheet_width() + x) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

using Px = std::vector<std::uint8_t>;

TEST_F(ImageTest, ColourTypesBecomeRgba) {
  // 2 x 1 pictures: a black pixel and a coloured one.
  const std::uint8_t rgba[] = {0, 0, 0, 255, 10, 20, 30, 128};
  const std::uint8_t rgb[] = {0, 0, 0, 10, 20, 30};
  const std::uint8_t grey[] = {0, 200};
  const std::uint16_t grey16[] = {0, 0xC8C8};  // 200 * 257
  const std::uint8_t palette[] = {0, 0, 0, 40, 50, 60};
  const std::uint8_t indices[] = {0, 1};
  struct Case {
    const char* name;
    std::u16string path;
    Px first, second;
  } cases[] = {
      // With alpha, black stays opaque.
      {"rgba", WritePng("rgba.png", 2, 1, PNG_FORMAT_RGBA, rgba), {0, 0, 0, 255}, {10, 20, 30, 128}},
      // Without alpha, pure black is transparent.
      {"rgb", WritePng("rgb.png", 2, 1, PNG_FORMAT_RGB, rgb), {0, 0, 0, 0}, {10, 20, 30, 255}},
      {"grey", WritePng("grey.png", 2, 1, PNG_FORMAT_GRAY, grey), {0, 0, 0, 0}, {200, 200, 200, 255}},
      // 16-bit channels are scaled to 8 bits as they stand (no gamma change).
      {"grey 16-bit", WritePng("grey16.png", 2, 1, PNG_FORMAT_LINEAR_Y, grey16), {0, 0, 0, 0},
       {200, 200, 200, 255}},
      {"palette", WritePng("pal.png", 2, 1, PNG_FORMAT_RGB_COLORMAP, indices, palette, 2), {0, 0, 0, 0},
       {40, 50, 60, 255}},
  };
  for (const Case& c : cases) {
    Image image = TImage::Load(c.path, -1);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->width(), 2) << c.name;
    EXPECT_EQ(image->height(), 1) << c.name;
    EXPECT_EQ(Pixel(image, 0, 0), c.first) << c.name;
    EXPECT_EQ(Pixel(image, 1, 0), c.second) << c.name;
  }
}

TEST_F(ImageTest, MissingInvalidAndHugeFilesGiveNone) {
  EXPECT_FALSE(TImage::Load(U(dir_ + "/missing.png"), -1));
  const std::string junk = dir_ + "/junk.png";
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  EXPECT_FALSE(TImage::Load(U(junk), -1));
  EXPECT_FALSE(TImage::Load(U(dir_), -1));  // a directory
  // 4097 pixels wide: refused before the pixels are read.
  std::vector<std::uint8_t> wide(4097 * 4, 255);
  EXPECT_FALSE(TImage::Load(WritePng("wide.png", 4097, 1, PNG_FORMAT_RGBA, wide.data()), -1));
  std::vector<std::uint8_t> edge(4096 * 4, 255);
  EXPECT_TRUE(TImage::Load(WritePng("edge.png", 4096, 1, PNG_FORMAT_RGBA, edge.data()), -1));
}

TEST_F(ImageTest, BackslashInPathCountsAsSlash) {
  const std::uint8_t rgba[] = {1, 2, 3, 4};
  WritePng("a.png", 1, 1, PNG_FORMAT_RGBA, rgba);
  std::u16string path = U(dir_ + "\\a.png");
  EXPECT_TRUE(TImage::Load(path, -1));
}

// Picture paths go to the OS as every game path does: codes as UTF-8, and a
// zero byte gives none instead of cutting the path short.
TEST_F(ImageTest, PathsAreUtf8AndAZeroByteGivesNone) {
  const std::uint8_t rgba[] = {1, 2, 3, 4};
  WritePng("gr\xC3\xBCn.png", 1, 1, PNG_FORMAT_RGBA, rgba);  // "grün.png" in UTF-8
  WritePng("a.png", 1, 1, PNG_FORMAT_RGBA, rgba);
  const std::u16string dir = U(dir_);
  const struct {
    const char* name;
    std::u16string path;
    bool loads;
  } cases[] = {
      {"u-umlaut, stored as UTF-8", dir + u"/gr\u00FCn.png", true},
      {"the UTF-8 bytes taken as codes", dir + u"/gr\u00C3\u00BCn.png", false},
      {"zero byte after an existing name", dir + u"/a.png" + std::u16string(1, u'\0') + u"x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<bool>(TImage::Load(c.path, -1)), c.loads) << c.name;
}

TEST_F(ImageTest, AnimationFramesAndTooFewCells) {
  // 48 x 40 sheet: with 16 x 16 cells, 3 columns and 2 full rows = 6 cells.
  std::vector<std::uint8_t> px(48 * 40 * 4, 0);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 48; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 48 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[3] = 255;
    }
  }
  const std::u16string path = WritePng("sheet.png", 48, 40, PNG_FORMAT_RGBA, px.data());
  EXPECT_FALSE(TImage::LoadAnim(path, 16, 16, 0, 7, -1));
  EXPECT_FALSE(TImage::LoadAnim(path, 0, 16, 0, 1, -1));
  Image sheet = TImage::LoadAnim(path, 16, 16, 0, 6, -1);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->frames(), 6);
  EXPECT_EQ(sheet->width(), 16);
  struct { int frame, x, y; } origins[] = {{0, 0, 0}, {2, 32, 0}, {3, 0, 16}, {5, 32, 16}};
  for (const auto& o : origins) {
    int x = -1, y = -1;
    sheet->FrameOrigin(o.frame, x, y);
    EXPECT_EQ(x, o.x) << "frame " << o.frame;
    EXPECT_EQ(y, o.y) << "frame " << o.frame;
  }
  // Frame 4 samples the cell at (16, 16) to (32, 32) of the sheet.
  HeadlessBackend headless;
  DrawImageAt(sheet, 0, 0, 4);
  ASSERT_EQ(headless.calls.size(), 1u);
  EXPECT_FLOAT_EQ(headless.calls[0].u0, 16.0f / 48);
  EXPECT_FLOAT_EQ(headless.calls[0].v0, 16.0f / 40);
  EXPECT_FLOAT_EQ(headless.calls[0].u1, 32.0f / 48);
  EXPECT_FLOAT_EQ(headless.calls[0].v1, 32.0f / 40);
  DrawImageAt(sheet, 0, 0, 6);  // past the last frame: nothing
  EXPECT_EQ(headless.calls.size(), 1u);
}

// What a load gives, to compare: none, or the frame size and the pixels.
struct Loaded {
  bool some = false;
  int w = 0, h = 0;
  Px pixels;
  bool operator==(const Loaded&) const = default;
};
Loaded Look(const Image& image) {
  if (!image) return {};
  return {true, image->width(), image->height(), image->pixels()};
}

// Pictures decoded ahead give what reading their files gives (black made
// transparent, a sheet cut into frames, none for a broken or missing file),
// as often as they are asked for, whichever thread decoded them; once the
// preload ends the files are read again.
TEST_F(ImageTest, PreloadedPicturesAreWhatTheFilesHold) {
  const std::uint8_t rgb[] = {0, 0, 0, 10, 20, 30};
  std::vector<std::uint8_t> sheet_px(48 * 40 * 4);
  for (std::size_t i = 0; i < sheet_px.size(); ++i) sheet_px[i] = static_cast<std::uint8_t>(i * 7);
  const std::u16string plain = WritePng("rgb.png", 2, 1, PNG_FORMAT_RGB, rgb);
  const std::u16string sheet = WritePng("sheet.png", 48, 40, PNG_FORMAT_RGBA, sheet_px.data());
  const std::u16string junk = U(dir_ + "/junk.png");
  FILE* f = std::fopen((dir_ + "/junk.png").c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  const std::u16string missing = U(dir_ + "/missing.png");
  const std::u16string other = WritePng("other.png", 1, 1, PNG_FORMAT_RGB, rgb);

  const auto loads = [&] {
    return std::vector<Loaded>{Look(TImage::Load(missing, -1)), Look(TImage::Load(junk, -1)),
                               Look(TImage::LoadAnim(sheet, 16, 16, 1, 4, -1)), Look(TImage::Load(sheet, -1)),
                               Look(TImage::Load(plain, -1)), Look(TImage::Load(plain, -1)),
                               Look(TImage::Load(other, -1))};
  };
  const std::vector<Loaded> direct = loads();
  ASSERT_TRUE(direct[2].some && direct[4].some);
  EXPECT_EQ(direct[2].w, 16);

  // Asked for in another order than given, so that some are decoded by the
  // caller and some by the thread.
  PreloadImages({plain, sheet, junk, missing});
  const std::vector<Loaded> ahead = loads();
  EndPreload();
  for (std::size_t i = 0; i < direct.size(); ++i) EXPECT_TRUE(ahead[i] == direct[i]) << "load " << i;
  const PreloadReport report = LastPreloadReport();
  EXPECT_EQ(report.taken, 6);
  EXPECT_EQ(report.unused, 0);
  EXPECT_EQ(report.missed, 1);  // other.png

  PreloadImages({plain, sheet});
  EXPECT_TRUE(Look(TImage::Load(plain, -1)) == direct[4]);
  EndPreload();
  EXPECT_EQ(LastPreloadReport().unused, 1);
  // The preload has let go: the file's new pixels are read.
  const std::uint8_t grey[] = {77, 77};
  WritePng("rgb.png", 2, 1, PNG_FORMAT_GRAY, grey);
  EXPECT_EQ(Pixel(TImage::Load(plain, -1), 0, 0), (Px{77, 77, 77, 255}));
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The window icon's scaling: sizes kept in proportion, every pixel the
// alpha-weighted average of the block it covers.
TEST(ShrinkRgba, SizesAndAverages) {
  struct Case {
    int w, h, max_side, want_w, want_h;
  } cases[] = {
      {1, 1, 256, 1, 1},        {256, 256, 256, 256, 256}, {2048, 2048, 256, 256, 256},
      {4096, 16, 256, 256, 1},  {300, 200, 256, 256, 170}, {1, 4096, 256, 1, 256},
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    const auto out = ShrinkRgba(std::vector<std::uint8_t>(static_cast<std::size_t>(c.w) * c.h * 4, 200), w, h,
                                c.max_side);
    EXPECT_EQ(w, c.want_w) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.want_h) << c.w << "x" << c.h;
    ASSERT_EQ(out.size(), static_cast<std::size_t>(w) * h * 4);
    EXPECT_EQ(out[0], 200);  // a plain picture stays plain
  }
  // 2 x 1 into 1 x 1: red opaque and a clear pixel of any colour give red at
  // half alpha; the clear pixel lends no colour.
  int w = 2, h = 1;
  const auto half = ShrinkRgba({255, 0, 0, 255, 0, 255, 0, 0}, w, h, 1);
  EXPECT_EQ(half, (std::vector<std::uint8_t>{255, 0, 0, 128}));
  // Red and blue at alpha 255 and 85 mix 3 : 1.
  w = 2, h = 1;
  const auto mix = ShrinkRgba({200, 0, 0, 255, 0, 0, 200, 85}, w, h, 1);
  EXPECT_EQ(mix, (std::vector<std::uint8_t>{150, 0, 50, 170}));
  // Pixels that do not match the size give nothing.
  w = 4, h = 4;
  EXPECT_TRUE(ShrinkRgba(std::vector<std::uint8_t>(10), w, h, 2).empty());
  EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace zk
