// Tests of path handling in text/paths.h: stripping, OS conversion, file
// type and sorted directory listings.
#include "text/paths.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/text/temp_dir.h"

namespace zk {
namespace {

using testing::Codes;
using testing::TempDir;

// Each path is checked against all three strip functions at once.
TEST(StripPath, Table) {
  struct Case {
    // ext is the path without its extension, dir without its directory, all without both.
    Str path, ext, dir, all;
  };
  // A dot before the last separator is no extension ("lvl.d/abc"), while a leading dot is one, so
  // ".hidden" strips to "".
  const Case cases[] = {
      {u"gfx/font.png", u"gfx/font", u"font.png", u"font"},
      {u"lvl/a.b.c", u"lvl/a.b", u"a.b.c", u"a.b"},
      {u"lvl.d/abc", u"lvl.d/abc", u"abc", u"abc"},
      {u".hidden", u"", u".hidden", u""},
      {u"lvl/.hidden", u"lvl/", u".hidden", u""},
      {u"plain", u"plain", u"plain", u"plain"},
      {u"", u"", u"", u""},
      {u"lvl/", u"lvl/", u"", u""},
      {u"a/b/c.lvl", u"a/b/c", u"c.lvl", u"c"},
      {u"name.", u"name", u"name.", u"name"},
      {u"lvl/Level 01.lvl", u"lvl/Level 01", u"Level 01.lvl", u"Level 01"},
      // A backslash counts as "/".
      {u"lvl\\a.b", u"lvl\\a", u"a.b", u"a"},
      {u"lvl.d\\abc", u"lvl.d\\abc", u"abc", u"abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripExt(c.path), c.ext) << "ext of " << ToBytes(c.path);
    EXPECT_EQ(StripDir(c.path), c.dir) << "dir of " << ToBytes(c.path);
    EXPECT_EQ(StripAll(c.path), c.all) << "both of " << ToBytes(c.path);
  }
}

// NativePath keeps only each code unit's low byte and turns backslashes into slashes: U+00FC
// becomes byte 0xFC, U+0141 becomes 0x41, "A".
TEST(NativePath, LowBytesAndSlashes) {
  EXPECT_EQ(NativePath(u"lvl\\sub\\a.lvl"), "lvl/sub/a.lvl");
  EXPECT_EQ(NativePath(u"gr\u00FCn/\u0141"), "gr\xFCn/A");
  EXPECT_EQ(OsPath(u"lvl/a"), std::optional<std::string>("lvl/a"));
  // OsPath gives nullopt when any low byte is zero, whether from an embedded NUL or from U+0100.
  EXPECT_EQ(OsPath(Str(u"a\0b", 3)), std::nullopt);
  EXPECT_EQ(OsPath(u"a\u0100b"), std::nullopt) << "0x100 has a zero low byte";
}

class DirTest : public ::testing::Test {
 protected:
  TempDir tmp_;
};

// FileType answers 1 for a file, 2 for a directory, and 0 for anything else.
TEST_F(DirTest, FileTypeTable) {
  tmp_.Write("file.lvl", "MVQ2");
  tmp_.MakeDir("sub");
  struct Case {
    Str path;
    int want;
  };
  // A trailing slash or a backslash separator still finds the directory; a path through a file,
  // /dev/null and an embedded NUL all give 0.
  const Case cases[] = {
      {tmp_.Path("file.lvl"), 1}, {tmp_.Path("sub"), 2},        {tmp_.Path("sub/"), 2},
      {tmp_.Dir() + u"\\sub", 2}, {tmp_.Path("missing"), 0},   {tmp_.Path("file.lvl/x"), 0},
      {u"", 0},                   {u"/dev/null", 0},           {tmp_.Path("file.lvl") + Str(1, u'\0'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FileType(c.path), c.want) << "path " << ToBytes(c.path);
}

TEST_F(DirTest, ListDirIsSortedByBytesWithoutDotEntries) {
  // The names test byte order: "." (0x2E) sorts first, uppercase before lowercase, and byte 0xFC
  // after every ASCII name.
  for (const char* name : {"b.lvl", "a.lvl", "B.lvl", "\xFC.lvl", "best.dat", ".hidden"}) tmp_.Write(name, "x");
  tmp_.MakeDir("c");
  // The subdirectory "c" is listed with the files, and "." and ".." never appear.
  const std::vector<Str> want = {u".hidden", u"B.lvl", u"a.lvl", u"b.lvl", u"best.dat", u"c", u"\u00FC.lvl"};
  // A trailing "/" or "\" on the directory gives the same listing.
  for (const Str& path : {tmp_.Dir(), tmp_.Dir() + u"/", tmp_.Dir() + u"\\"}) {
    const auto got = ListDir(path);
    std::string shown;
    for (const Str& n : got) shown += Codes(n) + " ";
    EXPECT_EQ(got, want) << "listing " << ToBytes(path) << " gave " << shown;
  }
}

// A missing path, a plain file, an empty directory and an empty path all give the same empty list.
TEST_F(DirTest, ListDirOfWhatIsNoDirectoryIsEmpty) {
  const Str file = tmp_.Write("f", "x");
  tmp_.MakeDir("empty");
  EXPECT_TRUE(ListDir(tmp_.Path("missing")).empty());
  EXPECT_TRUE(ListDir(file).empty());
  EXPECT_TRUE(ListDir(tmp_.Path("empty")).empty());
  EXPECT_TRUE(ListDir(u"").empty());
}

}  // namespace
}  // namespace zk
