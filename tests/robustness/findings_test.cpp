// Inputs that fuzzing turned up, each with what the fixed loader must do.
// The inputs themselves live in fuzz/corpus/, where the corpus replay runs
// them too; here the results are checked against worked-out answers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/peak_memory.h"
#include "platform/audio/sound_file.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "text/draw_helpers.h"
#include "text/font.h"

namespace zk {
namespace {

// The pictures decode as in the game, which installs the decoder with its
// backend; these cases load them without one.
[[maybe_unused]] const bool kPngDecoder = (InstallPngDecoder(), true);

const std::string kCorpus = std::string(ZK_SOURCE_DIR) + "/fuzz/corpus/";

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/zk_findings_XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// ---- Font metrics with numbers near the int limits ---------------------------

// A metrics file of "0006040000417" and a zero byte: width 0 wraps to
// 6040000417 - 2^32 = 1745033121, and measuring two glyph 0 overflowed int.
TEST(FontFinding, HugeWidthFromTheFileMeasuresClampedAndDraws) {
  TempFolder dir;
  ASSERT_TRUE(SavePng(dir.Path("font.png"), 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255)));
  std::filesystem::copy_file(kCorpus + "font_metrics/finding_width_overflow.dat", dir.Path("font.dat"));
  const auto font = TF::Ld(FromBytes(dir.Path("font.png")));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->cW[0], 1745033121);
  SetCol(255, 255, 255, 1, 1);
  EXPECT_EQ(font->GW(Str(1, u'\0')), 1745033121);
  EXPECT_EQ(font->GW(Str(2, u'\0')), INT_MAX);  // 3490066242 does not fit
  SetCol(255, 255, 255, 1, 1.5);
  EXPECT_EQ(font->GW(Str(1, u'\0')), INT_MAX);  // 2617549681.5
  for (int align = 0; align < 3; ++align) font->D(Str(3, u'\0'), 400, 300, align, align);
  SetCol(255, 255, 255, 1, 1);
}

struct WidthCase {
  int width_a, spacing;
  double scale;
  const char16_t* text;
  int want;
};

// Widths and spacing anywhere in the int range: the sum of (width + spacing)
// minus one spacing, times the scale, truncated toward zero and held inside
// the int range.
TEST(FontFinding, MeasuringClampsToTheIntRange) {
  const WidthCase cases[] = {
      {10, 2, 1.0, u"AB", 24},                // ordinary numbers: unchanged (B is 12)
      {13, 0, 0.5, u"AA", 13},
      {INT_MAX, 0, 1.0, u"A", INT_MAX},
      {INT_MAX, 0, 1.0, u"AA", INT_MAX},
      {INT_MIN, 0, 1.0, u"AA", INT_MIN},
      {INT_MAX, INT_MAX, 1.0, u"A", INT_MAX},  // (2^31 - 1) * 2 - (2^31 - 1)
      {0, INT_MIN, 1.0, u"", INT_MAX},         // -spacing = 2^31
      {0, INT_MIN, 1.0, u"A", 0},              // 2^31 - 2^31
      {-7, 0, 1.0, u"A", -7},
  };
  for (const WidthCase& c : cases) {
    TF font;
    font.cW['A'] = c.width_a;
    font.cW['B'] = 12;
    font.cM = c.spacing;
    SetCol(255, 255, 255, 1, c.scale);
    EXPECT_EQ(font.GW(c.text), c.want) << "width " << c.width_a << " spacing " << c.spacing << " scale " << c.scale;
  }
  SetCol(255, 255, 255, 1, 1);
}

// ---- Pictures claiming a huge size -------------------------------------------

// 2 KiB of PNG that claims 4096 x 4096 (64 MiB of pixels): refused from its
// header, before any pixel memory is taken.
TEST(PngFinding, FourKSquareIsRefused) {
  EXPECT_FALSE(TImage::Load(FromBytes(kCorpus + "png/finding_4096x4096.png"), -1));
}

// A whole, valid PNG of w x h black pixels, one bit each, so that even a
// huge picture is a small file that is quick to write; with an extra chunk
// of the given type and data before the pixels when extra_type is set.
std::string BlackPng(int w, int h, const char* extra_type = nullptr, const std::string& extra = {}) {
  auto be32 = [](std::string& out, unsigned long v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  auto chunk = [&be32](std::string& out, const char* type, const std::string& data) {
    be32(out, data.size());
    const std::string body = type + data;
    out += body;
    be32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  };
  std::string ihdr;
  be32(ihdr, static_cast<unsigned long>(w));
  be32(ihdr, static_cast<unsigned long>(h));
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
  // Each row: filter byte 0, then (w + 7) / 8 zero bytes.
  const std::string raw(static_cast<std::size_t>(h) * (1 + (w + 7) / 8), '\0');
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", ihdr);
  if (extra_type) chunk(png, extra_type, extra);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

TEST(PngFinding, AtMostFourMebipixelsInAll) {
  TempFolder dir;
  struct Size { int w, h; bool loads; };
  const Size sizes[] = {{4096, 1024, true}, {2048, 2048, true}, {1, 4096, true},
                        {4096, 1025, false}, {2049, 2048, false}, {4097, 1, false}};
  for (const Size& s : sizes) {
    const std::string path = dir.Path(std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
    std::ofstream(path, std::ios::binary) << BlackPng(s.w, s.h);
    const Image image = TImage::Load(FromBytes(path), -1);
    EXPECT_EQ(image != nullptr, s.loads) << s.w << " x " << s.h;
    if (image) {
      EXPECT_EQ(image->width() * image->height(), s.w * s.h);
    }
  }
}

// 97 bytes: a 128 x 8 header, then an sPLT chunk (a suggested palette, which
// the game has no use for) claiming 16 MB. libpng took a buffer of the
// claimed size for it before reading a byte. The game's pictures now leave
// every chunk but the header, palette, transparency and pixels unread, so
// such a file costs nothing; this one is cut short and is refused.
TEST(PngFinding, SideChunksAreSkippedUnread) {
  EXPECT_FALSE(TImage::Load(FromBytes(kCorpus + "png/finding_huge_splt_claim.png"), -1));

  // A whole picture with 12 MiB of sPLT data loads, and loading it raises
  // the peak memory by far less than the chunk's size.
  TempFolder dir;
  const std::string path = dir.Path("splt.png");
  std::ofstream(path, std::ios::binary) << BlackPng(128, 8, "sPLT", std::string("p\0\x08", 3) + std::string(12 << 20, '\x01'));
  const long before = fuzz::ResetPeakKib();
  ASSERT_GT(before, 0) << "no VmHWM in /proc/self/status";
  const Image image = TImage::Load(FromBytes(path), -1);
  const long grown = fuzz::PeakKib() - before;
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 128);
  EXPECT_LT(grown, 4 << 10) << "KiB more at the peak";
}

// ---- Ogg Vorbis claiming a huge length ---------------------------------------

// A 26 KB mono stream of 400000 samples at 8 kHz whose last page claims a
// granule position near 2^63: reserving that many samples threw
// std::length_error. The claim is now believed only up to the sound limit,
// and the stream decodes to what it really holds: its 400000 samples and,
// since the last page's true end went with its granule position, the
// padding of the final block (under 2048 samples).
TEST(OggFinding, HugeLengthClaimDecodesWhatIsThere) {
  SoundData data;
  ASSERT_TRUE(DecodeOggFile(kCorpus + "ogg/finding_huge_length_claim.ogg", data));
  EXPECT_EQ(data.channels, 1);
  EXPECT_EQ(data.rate, 8000);
  EXPECT_GE(data.samples.size(), 400000u);
  EXPECT_LT(data.samples.size(), 402048u);
  EXPECT_LE(data.samples.capacity(), std::size_t{16} << 20);
}

}  // namespace
}  // namespace zk
