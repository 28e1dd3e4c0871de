// Level file -> text form -> level file gives back the very same bytes for
// every file the game accepts, odd ones included; and what the tool refuses
// as "not a level" the game refuses too.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/level_bytes.h"
#include "tools/level_tool/text_form.h"
#include "world/level.h"

namespace zk::lvl {
namespace {

using zk::testing::LevelBytes;
using zk::testing::TempDir;

// A named byte string; the name goes with each failure message so a table row can be told apart in
// the output.
struct Fixture {
  const char* name;
  std::string bytes;
};

// Each entry must decode, print, parse and encode back to its own bytes, and must also load in the
// game, so a case added here is checked by both tests below. Records that the game passes over
// (unknown opcodes, empty polygon starts, repeated starts, corners before any polygon start) are
// in the corpus because only an exact byte match shows that the text form keeps them.
const Fixture kCorpus[] = {
    {"empty level: the magic alone", LevelBytes().str()},
    {"a small level", LevelBytes()
                          .Start(120, 300)
                          .Poly().Corner(330, 330).Corner(470, 330).Corner(400, 430).Corner(330, 330)
                          .Mass(250, 450, 0, 0).Mass(560, 450, 0, 1).Mass(400, 250, 1, 0)
                          .Goal(680, 300).Goal(400, 520)
                          .str()},
    {"odd colours, extreme numbers",
     LevelBytes().Mass(0, 0, 2, 0).Mass(65535, 65535, 255, 255).Mass(256, 257, 128, 1).Corner(65535, 0).str()},
    {"ignored opcodes everywhere", LevelBytes().Op(5).Start(1, 2).Op(255).Op(6).Poly().Op(200).Corner(1, 1).Op(5).str()},
    {"empty polygon starts", LevelBytes().Poly().Poly().Corner(1, 1).Corner(2, 2).Poly().Poly().Poly().str()},
    {"repeated start records", LevelBytes().Start(1, 2).Start(3, 4).Goal(5, 6).Start(7, 8).str()},
    {"corners before the first polygon start", LevelBytes().Corner(4, 4).Corner(5, 5).Poly().Corner(6, 6).str()},
    {"opcode bytes as operands", LevelBytes().Corner(0x0201, 0x0403).Mass(0x0100, 0x0004, 3, 4).str()},
};

TEST(RoundTrip, TextFormGivesBackTheSameBytes) {
  for (const Fixture& f : kCorpus) {
    std::string why;
    const auto records = DecodeLevel(f.bytes, why);
    ASSERT_TRUE(records) << f.name << ": " << why;
    // The name appears only in the printed "# level:" header line, which the parser reads as a
    // comment.
    const std::string text = PrintLevelText(*records, "x");
    LineError error;
    const auto parsed = ParseLevelText(text, error);
    // On failure the whole printed text is shown too, so the line number in the message can be
    // found in it.
    ASSERT_TRUE(parsed) << f.name << ": line " << error.line << ": " << error.message << "\n" << text;
    // Bytes are compared, not records, so any record or operand that the text form drops, reorders
    // or rewrites makes this fail.
    EXPECT_EQ(EncodeLevel(*parsed), f.bytes) << f.name << "\n" << text;
  }
}

// For each fixture the same file name x.mvq is rewritten in one folder, and the path that
// dir.Write returns is passed straight to TL::Ld.
TEST(RoundTrip, TheGameAcceptsEveryFileOfTheCorpus) {
  TempDir dir;
  for (const Fixture& f : kCorpus) {
    EXPECT_TRUE(TL::Ld(dir.Write("x.mvq", f.bytes))) << f.name;
  }
}

// The two readers must agree on refusal: each case must fail in DecodeLevel with a reason and must
// also make TL::Ld's result test false.
TEST(RoundTrip, NotALevelForTheToolNorForTheGame) {
  const Fixture cases[] = {
      {"empty file", ""},
      {"shorter than the magic", "MVQ"},
      {"wrong magic", LevelBytes(false).U8('M').U8('V').U8('Q').U8('1').Goal(1, 1).str()},
      {"lower-case magic", LevelBytes(false).U8('m').U8('v').U8('q').U8('2').str()},
      {"corner cut inside y", LevelBytes().Corner(1, 2).Cut(1).str()},
      {"corner cut after its opcode", LevelBytes().Poly().Corner(1, 2).Cut(4).str()},
      {"mass cut before its group", LevelBytes().Mass(1, 2, 0, 0).Cut(1).str()},
      {"goal cut inside x", LevelBytes().Goal(1, 2).Cut(3).str()},
      {"start cut at the end of a longer file", LevelBytes().Goal(1, 2).Op(9).Start(5, 5).Cut(2).str()},
  };
  TempDir dir;
  for (const Fixture& c : cases) {
    std::string why;
    EXPECT_FALSE(DecodeLevel(c.bytes, why)) << c.name;
    // A refusal with an empty reason counts as a failure, so every refusing path must fill why.
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_FALSE(TL::Ld(dir.Write("x.mvq", c.bytes))) << c.name;
  }
  std::string why;
  // The return value is ignored; only the wording is pinned. The mass record (opcode 2) comes
  // after the magic and the goal, at byte 9. It needs 7 bytes, and Cut(1) leaves 6.
  DecodeLevel(LevelBytes().Goal(1, 2).Mass(1, 2, 0, 0).Cut(1).str(), why);
  EXPECT_EQ(why, "the record at byte 9 (opcode 2) needs 7 bytes, but only 6 are left");
}

}  // namespace
}  // namespace zk::lvl
