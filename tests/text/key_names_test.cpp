// The key-name table and its file: lines of code, tab, name.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "tests/support/temp_dir.h"
#include "text/font.h"
#include "text/key_names.h"
#include "text/text_state.h"

namespace zk {
namespace {

using zk::testing::Codes;
using zk::testing::TempDir;

// Each test starts and ends with ResetTextState, so the KeyNames table is empty on entry and no
// names leak into later tests; dir_ holds the key files written here.
class KeyNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTextState(); }
  void TearDown() override { ResetTextState(); }
  TempDir dir_;
};

// Each case loads a one-line file into an empty table and checks that exactly that line's code, or
// nothing at all, was defined.
TEST_F(KeyNamesTest, LinesOfTheFile) {
  struct Case {
    const char* name;
    std::string line;
    int code;        // -1: the line defines nothing
    std::u16string want;
  } cases[] = {
      {"plain", "27\tEsc", 27, u"Esc"},
      {"leading blanks", "  65\tA", 65, u"A"},
      {"hexadecimal", "$42\tB", 66, u"B"},
      {"empty name", "13\t", 13, u""},
      {"no digits is code 0", "Code\tName", 0, u"Name"},
      {"later tabs are part of the name", "37\tCursor\tleft", 37, u"Cursor\tleft"},
      {"carriage return dropped", "38\tPfeil oben\r", 38, u"Pfeil oben"},
      {"Latin-1 name", "8\tR\xfc" "cktaste", 8, u"Rücktaste"},
      {"tab first defines nothing", "\tSpace", -1, u""},
      {"no tab defines nothing", "32 Space", -1, u""},
      {"codes above the table are skipped", "300\tZu gross", -1, u""},
      {"negative codes are skipped", "-1\tMinus", -1, u""},
  };
  for (const Case& c : cases) {
    // Reset per case because Ld adds to the table and does not clear it, so earlier cases' entries
    // would otherwise raise the defined count.
    ResetTextState();
    TK::Ld(dir_.Write("keys.txt", c.line));
    int defined = 0;
    // Counting every non-null slot means a line stored under a wrong code still gives 1 here, but
    // then fails the KeyNames[c.code] check.
    for (const auto& entry : KeyNames) defined += entry != nullptr;
    if (c.code < 0) {
      EXPECT_EQ(defined, 0) << c.name;
      continue;
    }
    EXPECT_EQ(defined, 1) << c.name;
    ASSERT_TRUE(KeyNames[c.code]) << c.name;
    // An entry keeps its own code in c, which must match the slot it sits in.
    EXPECT_EQ(KeyNames[c.code]->c, c.code) << c.name;
    // Codes prints the name's code units on failure, so a kept tab or a misread Latin-1 byte
    // shows.
    EXPECT_EQ(TK::Get(c.code), c.want) << c.name << ": " << Codes(TK::Get(c.code));
  }
}

TEST_F(KeyNamesTest, LaterLinesAndLaterFilesReplaceButNeverRemove) {
  // The third line redefines 65, so the last definition wins; a final line with no line feed is
  // still read.
  TK::Ld(dir_.Write("a.txt", "65\tA\n66\tB\n65\tTaste A"));  // no line feed at the end
  EXPECT_EQ(TK::Get(65), u"Taste A");
  // The second file replaces 65 (CRLF ending dropped) and leaves 66 from the first file in place.
  TK::Ld(dir_.Write("b.txt", "65\tAnders\r\n"));
  EXPECT_EQ(TK::Get(65), u"Anders");
  EXPECT_EQ(TK::Get(66), u"B");
}

TEST_F(KeyNamesTest, UnreadableFileLeavesTheTable) {
  TK::Cr(32, u"Leertaste");
  // A missing file and an empty path both leave the table as it was.
  TK::Ld(dir_.Path("missing.txt"));
  TK::Ld(u"");
  EXPECT_EQ(TK::Get(32), u"Leertaste");
}

TEST_F(KeyNamesTest, UnnamedAndOutOfRangeCodesStillShowSomething) {
  // Any code without a name gets "Taste N", including codes below 0 and above 255 that no slot can
  // hold.
  EXPECT_EQ(TK::Get(70), u"Taste 70");
  EXPECT_EQ(TK::Get(0), u"Taste 0");
  EXPECT_EQ(TK::Get(256), u"Taste 256");
  EXPECT_EQ(TK::Get(-3), u"Taste -3");
  // Cr refuses 256 with nullptr; for a code in range it returns the entry now owned by KeyNames.
  EXPECT_EQ(TK::Cr(256, u"x"), nullptr);
  TK* entry = TK::Cr(70, u"F");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry, KeyNames[70].get());
  EXPECT_EQ(TK::Get(70), u"F");
}

TEST_F(KeyNamesTest, ShippedFileNamesEveryReportedKey) {
  TK::Ld(FromBytes(ZK_SOURCE_DIR "/data/tasten.txt"));
  // Every listed code, including the pad codes 197-218, must have a non-empty name in the shipped
  // file.
  const int reported[] = {8,   9,   13,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  45,  46,
                          48,  57,  65,  90,  96,  105, 106, 107, 109, 110, 111, 112, 123, 124, 135,
                          160, 161, 162, 163, 164, 165, 186, 187, 188, 189, 190, 191, 192, 219, 220,
                          221, 222, 226,
                          // game pads
                          197, 198, 199, 200, 201, 202, 207, 208, 209, 210, 215, 216, 217, 218};
  for (int code : reported) {
    ASSERT_TRUE(KeyNames[code]) << code;
    EXPECT_FALSE(KeyNames[code]->n.empty()) << code;
  }
  EXPECT_EQ(TK::Get(32), u"Leertaste");
  EXPECT_EQ(TK::Get(8), u"Rücktaste");
  EXPECT_EQ(TK::Get(163), u"Strg rechts");
  EXPECT_EQ(TK::Get(222), u"Ä");
  EXPECT_EQ(TK::Get(135), u"F24");
  EXPECT_EQ(TK::Get(201), u"Linker Trigger");
  EXPECT_EQ(TK::Get(209), u"L-Stick drücken");
}

// The main menu shows the three bound keys side by side, centred 240 pixels
// apart, each behind its icon and a blank: every shipped name, drawn so,
// leaves a gap to its neighbour (the widest keyboard name, "Umschalt
// rechts", sets the measure).
TEST_F(KeyNamesTest, ShippedNamesFitTheMainMenusKeyLine) {
  // The headless backend lets the font be loaded and measured without opening a window.
  HeadlessBackend headless;
  Font = TF::Ld(FromBytes(ZK_SOURCE_DIR "/data/gfx/font.png"));
  ASSERT_TRUE(Font);
  TK::Ld(FromBytes(ZK_SOURCE_DIR "/data/tasten.txt"));
  for (int code = 0; code < 256; ++code) {
    if (!KeyNames[static_cast<std::size_t>(code)]) continue;
    const Str& name = KeyNames[static_cast<std::size_t>(code)]->n;
    // Both icons are checked, since each one's width adds to the label.
    for (char16_t icon : {u'\x82', u'\x83'}) {
      // Centres 240 pixels apart leave each label at most 240 wide; 232 keeps a gap of at least 8
      // pixels to the neighbour.
      EXPECT_LE(Font->GW(Str(1, icon) + u" " + name), 232) << code << " " << Codes(name);
    }
  }
}

}  // namespace
}  // namespace zk
