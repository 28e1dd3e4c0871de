// The level text form: each record kind and its numbers, comments and blank
// lines, every parse error with its line number, and the printer's comments
// about polygon numbering checked against the game's own level reader.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/level_bytes.h"
#include "tools/level_tool/text_form.h"
#include "world/level.h"

namespace zk::lvl {
namespace {

using zk::testing::LevelBytes;

// The records of a source, encoded, so a table row states its expectation as
// the bytes the game reads.
std::string Compiled(const std::string& source) {
  LineError error;
  const auto records = ParseLevelText(source, error);
  // A parse error is returned as its formatted "source:LINE: message" text in place of bytes, so
  // the failing row's diff shows the error instead of a bare mismatch.
  if (!records) return FormatLineError("source", error);
  return EncodeLevel(*records);
}

// The expected bytes are built with LevelBytes, so each row states its result in the game's file
// format and not as records.
struct GoodCase {
  const char* name;
  const char* source;
  std::string bytes;
};

// These rows cover the range ends 0 and 65535, the skip ends 5 and 255, red as colour 0 and blue
// as colour 1 (red 0 gives Mass(1, 2, 0, 0)), comments with or without a blank before them, tabs,
// CR LF and leading zeros.
const GoodCase kGood[] = {
    {"nothing at all is the empty level", "", LevelBytes().str()},
    {"comments and blank lines only", "# a\n\n   # b\n\t\n", LevelBytes().str()},
    {"start", "start 400 300\n", LevelBytes().Start(400, 300).str()},
    {"polygon and corners", "polygon\ncorner 0 0\ncorner 65535 65535\n",
     LevelBytes().Poly().Corner(0, 0).Corner(65535, 65535).str()},
    {"goal", "goal 1 2", LevelBytes().Goal(1, 2).str()},
    {"red, blue and numbered colours",
     "mass 1 2 red 0\nmass 3 4 blue 255\nmass 5 6 colour 0 1\nmass 7 8 colour 255 9\n",
     LevelBytes().Mass(1, 2, 0, 0).Mass(3, 4, 1, 255).Mass(5, 6, 0, 1).Mass(7, 8, 255, 9).str()},
    {"skip lowest and highest", "skip 5\nskip 255\n", LevelBytes().Op(5).Op(255).str()},
    {"comments after records, tabs, CR LF and extra blanks",
     "  start\t10  20   # here\r\npolygon# no blank before the comment\r\n\r\ncorner 1 2\r\n",
     LevelBytes().Start(10, 20).Poly().Corner(1, 2).str()},
    {"leading zeros", "corner 007 00065535\n", LevelBytes().Corner(7, 65535).str()},
};

TEST(LevelText, ParsesEveryRecordKind) {
  for (const GoodCase& c : kGood) {
    EXPECT_EQ(Compiled(c.source), c.bytes) << c.name;
  }
}

// The message is matched as a substring, so a row may pin only the start of a longer message.
struct BadCase {
  const char* source;
  int line;
  const char* message;
};

// Numbers must be plain decimal. A sign, hex, or anything over 65535 (even twenty digits, more
// than any 64-bit integer holds) gets the same message. Record and colour words are
// case-sensitive. In the last row, binary input must show as a quoted token with \x escapes, cut
// short.
const BadCase kBad[] = {
    {"corner 1\n", 1, "corner needs two numbers 0-65535"},
    {"corner 1 2 3\n", 1, "corner needs two numbers 0-65535"},
    {"corner 65536 0\n", 1, "corner needs two numbers 0-65535"},
    {"corner -1 5\n", 1, "corner needs two numbers 0-65535"},
    {"corner +1 5\n", 1, "corner needs two numbers 0-65535"},
    {"corner 0x10 5\n", 1, "corner needs two numbers 0-65535"},
    {"corner 99999999999999999999 5\n", 1, "corner needs two numbers 0-65535"},
    {"goal 1 a\n", 1, "goal needs two numbers 0-65535"},
    {"start\n", 1, "start needs two numbers 0-65535"},
    {"polygon 3\n", 1, "polygon takes nothing after it"},
    {"mass 1 2 red\n", 1, "mass needs X Y COLOUR GROUP"},
    {"mass 1 2 red 0 0\n", 1, "mass needs X Y COLOUR GROUP"},
    {"mass 1 2 colour 3\n", 1, "mass needs X Y COLOUR GROUP"},
    {"mass 1 70000 red 0\n", 1, "mass needs two numbers 0-65535 for its position"},
    {"mass 1 2 green 0\n", 1, "mass colour must be red, blue or colour N, not \"green\""},
    {"mass 1 2 Red 0\n", 1, "mass colour must be red, blue or colour N, not \"Red\""},
    {"mass 1 2 colour 256 0\n", 1, "mass colour needs a number 0-255"},
    {"mass 1 2 blue 256\n", 1, "mass group must be a number 0-255"},
    {"skip 4\n", 1, "skip needs one opcode 5-255"},
    {"skip 256\n", 1, "skip needs one opcode 5-255"},
    {"skip\n", 1, "skip needs one opcode 5-255"},
    {"wall 1 2\n", 1, "unknown record \"wall\""},
    {"Corner 1 2\n", 1, "unknown record \"Corner\""},
    // Line numbers count every line: comments, blank lines, CR LF.
    {"# head\n\nstart 1 2\n  # note\ncorner 1\n", 5, "corner needs two numbers"},
    {"start 1 2\r\n\r\ngoal 1\r\n", 3, "goal needs two numbers"},
    // The first error decides, later lines are not read.
    {"polygon\ncorner 1 2\nmass 1 2 red 300\nwall\n", 3, "mass group"},
    // A binary file given by mistake: the token is shown readably, cut short.
    {"MVQ2\x04\x90\x01,\x01\x00\x01\x64\x00\x64\x00\x01\xc8\x00\x64\x00\x02\x90\x01\x68\x01\n", 1,
     "unknown record \"MVQ2\\x04\\x90\\x01,\\x01"},
};

TEST(LevelText, ErrorsNameTheLineAndWhatIsWrong) {
  for (const BadCase& c : kBad) {
    LineError error;
    EXPECT_FALSE(ParseLevelText(c.source, error)) << c.source;
    EXPECT_EQ(error.line, c.line) << c.source;
    EXPECT_NE(error.message.find(c.message), std::string::npos)
        << c.source << "\n  message: " << error.message << "\n  wanted:  " << c.message;
  }
}

// The error is printed as PATH:LINE: MESSAGE, joined by colons, in the way a compiler prints its
// errors.
TEST(LevelText, ErrorLineReadsLikeACompilerMessage) {
  EXPECT_EQ(FormatLineError("levels/x.txt", {7, "corner needs two numbers 0-65535"}),
            "levels/x.txt:7: corner needs two numbers 0-65535");
}

// After the name header, each record is printed on its own line, in file order. A mass with colour
// 9 and group 255 is marked as never becoming available, and opcode 200 becomes a skip line marked
// as ignored.
TEST(LevelText, PrintsOneLinePerRecordAfterTheName) {
  const std::string bytes =
      LevelBytes().Start(400, 300).Poly().Corner(10, 20).Corner(30, 40).Mass(1, 2, 0, 3).Mass(5, 6, 1, 0)
          .Mass(7, 8, 9, 255).Goal(65535, 0).Op(200).str();
  std::string why;
  const auto records = DecodeLevel(bytes, why);
  ASSERT_TRUE(records) << why;
  EXPECT_EQ(PrintLevelText(*records, "Beispiel"),
            "# level: Beispiel\n"
            "start 400 300\n"
            "polygon  # polygon 0\n"
            "corner 10 20\n"
            "corner 30 40\n"
            "mass 1 2 red 3\n"
            "mass 5 6 blue 0\n"
            "mass 7 8 colour 9 255  # never becomes available\n"
            "goal 65535 0\n"
            "skip 200  # ignored by the game\n");
}

// The comments say where the game's reader puts each corner; the level it
// builds from the same bytes must agree.
TEST(LevelText, PolygonCommentsMatchTheGamesReader) {
  // Each case has its bytes, the exact text expected after the header, and the corner count of
  // each polygon the game builds.
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
    std::vector<std::size_t> corners_per_polygon;
  };
  // First case: no corner comes between the two starts, so the first start is empty. Yet the game
  // counts one corner, then two, and that second polygon is where the printer puts "opens polygon
  // 1". Second case: early corners join polygon 0, so the real start opens polygon 1. Third case:
  // a trailing start adds no polygon.
  const Case cases[] = {
      {"two empty starts: the first corner alone, the next two together",
       LevelBytes().Poly().Poly().Corner(1, 1).Corner(2, 2).Corner(3, 3).str(),
       "polygon  # empty: no corner follows\n"
       "polygon  # polygon 0\n"
       "corner 1 1\n"
       "corner 2 2  # opens polygon 1 (more polygon starts than polygons)\n"
       "corner 3 3\n",
       {1, 2}},
      {"a corner before any polygon start, then a real start",
       LevelBytes().Corner(4, 4).Corner(5, 5).Poly().Goal(1, 1).Corner(6, 6).str(),
       "corner 4 4  # before any polygon start: joins polygon 0\n"
       "corner 5 5\n"
       "polygon  # polygon 1\n"
       "goal 1 1\n"
       "corner 6 6\n",
       {2, 1}},
      {"a start at the end of the file",
       LevelBytes().Poly().Corner(1, 1).Poly().str(),
       "polygon  # polygon 0\n"
       "corner 1 1\n"
       "polygon  # empty: no corner follows\n",
       {1}},
  };
  zk::testing::TempDir dir;
  for (const Case& c : cases) {
    std::string why;
    const auto records = DecodeLevel(c.bytes, why);
    ASSERT_TRUE(records) << c.name << ": " << why;
    std::string want = "# level: x\n";
    want += c.text;
    EXPECT_EQ(PrintLevelText(*records, "x"), want) << c.name;
    // The same bytes are loaded by the game, and the corner counts are taken from p.cs.size() for
    // each entry of level->ps.
    const auto level = TL::Ld(dir.Write("x.mvq", c.bytes));
    ASSERT_TRUE(level) << c.name;
    std::vector<std::size_t> got;
    for (const TP& p : level->ps) got.push_back(p.cs.size());
    EXPECT_EQ(got, c.corners_per_polygon) << c.name;
  }
}

}  // namespace
}  // namespace zk::lvl
