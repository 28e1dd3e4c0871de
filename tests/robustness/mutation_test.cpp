// Every prefix and every single-byte change of each valid fixture goes
// through the game's loader: it loads or is rejected, never crashes, and what
// it loads is sane (the checks of fuzz/loaders.h). Under the sanitizer build
// any out-of-bounds access or undefined behaviour fails the test. Long files
// are sampled: all prefixes up to 4 KiB and 256 spread lengths beyond; byte
// changes at every position of files up to 512 bytes, else at the first 64
// and 448 spread positions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/loaders.h"
#include "tests/support/level_bytes.h"

namespace zk::fuzz {
namespace {

const std::string kSource = ZK_SOURCE_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A level with every kind of record.
std::string EveryRecordLevel() {
  return zk::testing::LevelBytes()
      .Start(400, 300)
      .Poly()
      .Corner(100, 100)
      .Corner(700, 100)
      .Mass(200, 250, 0, 0)  // red, group 0
      .Corner(700, 500)
      .Corner(100, 100)
      .Mass(600, 250, 1, 1)  // blue, group 1
      .Goal(650, 450)
      .Op(200)  // ignored
      .str();
}

// menu.dat in another encoding, to mutate the decoders behind the marks.
std::string MenuAs(const char* mark, bool utf16le) {
  const std::string latin1 = ReadFile(kSource + "/data/menu.dat");
  std::string out = mark;
  for (char c : latin1) {
    const unsigned code = static_cast<unsigned char>(c);
    if (utf16le) {
      out += static_cast<char>(code), out += '\0';
    } else if (code < 128) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | code >> 6), out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

struct Fixture {
  const char* name;
  Loader load;
  std::string (*bytes)();
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

#define ZK_FILE(path) [] { return ReadFile(kSource + "/" path); }

const Fixture kFixtures[] = {
    {"level_built", Level, EveryRecordLevel},
    {"level_e2e", Level, ZK_FILE("tests/e2e/lvl/02 Wand.mvq")},
    {"font_metrics", FontMetrics, ZK_FILE("data/gfx/font.dat")},
    {"key_names", KeyNames, ZK_FILE("data/tasten.txt")},
    {"settings", Settings, ZK_FILE("data/settings.dat")},
    {"best_times", BestTimes, [] { return std::string("01 Erster Zug > 1234\r\na > 0\r\nx > y > 9\r\n"); }},
    {"run", Run, ZK_FILE("fuzz/corpus/run/ten_ticks.run")},
    {"menu_latin1", LoadText, ZK_FILE("data/menu.dat")},
    {"menu_utf8", LoadText, [] { return MenuAs("\xEF\xBB\xBF", false); }},
    {"menu_utf16le", LoadText, [] { return MenuAs("\xFF\xFE", true); }},
    {"lines", ReadLines, ZK_FILE("data/tasten.txt")},
    {"str_to_int", StrToInt, [] { return std::string("  -$7fffFFFF %1010 2147483648"); }},
    {"wav", Wav, ZK_FILE("data/snd/fx-select.wav")},
    {"png_ball", Png, ZK_FILE("data/gfx/ball.png")},
    {"png_palette", Png, ZK_FILE("fuzz/corpus/png/palette_trns.png")},
    {"png_interlaced", Png, ZK_FILE("fuzz/corpus/png/interlaced.png")},
    {"ogg", Ogg, ZK_FILE("fuzz/corpus/ogg/mono.ogg")},
};

// Sorted positions 0..n-1: all when n <= all_up_to, else the first `head`
// and `spread` more spaced evenly over the rest.
std::vector<std::size_t> Positions(std::size_t n, std::size_t all_up_to, std::size_t head, std::size_t spread) {
  std::set<std::size_t> at;
  if (n <= all_up_to) {
    for (std::size_t i = 0; i < n; ++i) at.insert(i);
  } else {
    for (std::size_t i = 0; i < head && i < n; ++i) at.insert(i);
    for (std::size_t k = 0; k < spread; ++k) at.insert(head + (n - head) * k / spread);
  }
  return {at.begin(), at.end()};
}

class Mutation : public ::testing::TestWithParam<Fixture> {
 protected:
  // Loads one variant; records a failure naming the variant when the loader
  // threw or returned something insane. Stops reporting after a few.
  void Try(const std::string& bytes, const std::string& variant) {
    std::string problem;
    try {
      problem = GetParam().load(bytes);
    } catch (const std::exception& e) {
      problem = std::string("threw ") + e.what();
    }
    if (!problem.empty() && ++failures_ <= 10) ADD_FAILURE() << variant << ": " << problem;
  }
  int failures_ = 0;
};

TEST_P(Mutation, TheFixtureItselfLoads) {
  const std::string bytes = GetParam().bytes();
  ASSERT_FALSE(bytes.empty());
  Try(bytes, "unchanged");
}

TEST_P(Mutation, EveryPrefixLoadsOrIsRejected) {
  const std::string bytes = GetParam().bytes();
  for (std::size_t len : Positions(bytes.size(), 4096, 4096, 256)) {
    Try(bytes.substr(0, len), "prefix of " + std::to_string(len) + " bytes");
  }
}

TEST_P(Mutation, EverySingleByteChangeLoadsOrIsRejected) {
  const std::string bytes = GetParam().bytes();
  for (std::size_t at : Positions(bytes.size(), 512, 64, 448)) {
    const unsigned char old = static_cast<unsigned char>(bytes[at]);
    for (unsigned value : {0x00u, 0xFFu, old ^ 0x80u, old ^ 0x01u}) {
      if (value == old) continue;
      std::string changed = bytes;
      changed[at] = static_cast<char>(value);
      Try(changed, "byte " + std::to_string(at) + " set to " + std::to_string(value));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mutation, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk::fuzz
