// Tests of path handling in base/paths.h: stripping, OS conversion (UTF-8),
// file type and sorted directory listings.
#include "base/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_dir.h"
#include "base/os.h"
#include "base/stream.h"

namespace zk {
namespace {

using testing::Codes;
using testing::TempDir;

TEST(StripPath, Table) {
  struct Case {
    Str path, ext, dir, all;
  };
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

// Text paths go to the OS in UTF-8 (they were the low bytes of each code:
// "gr\u00FCn" became "gr\xFCn", which no UTF-8 named file matches).
TEST(NativePath, Utf8AndSlashes) {
  EXPECT_EQ(NativePath(u"lvl\\sub\\a.lvl"), "lvl/sub/a.lvl");
  EXPECT_EQ(NativePath(u"gr\u00FCn/\u0141"), "gr\xC3\xBCn/\xC5\x81");
  EXPECT_EQ(OsPath(u"lvl/a"), std::optional<std::string>("lvl/a"));
  EXPECT_EQ(OsPath(Str(u"a\0b", 3)), std::nullopt);
  EXPECT_EQ(OsPath(u"a\u0100b"), std::optional<std::string>("a\xC4\x80" "b")) << "no zero byte in UTF-8";
}

// Names from the OS: only "/" separates folders, UTF-8 is decoded, other
// bytes stay single codes.
TEST(StripAllOs, Table) {
  struct Case {
    std::string path;
    Str name;
  };
  const Case cases[] = {
      {"lvl/26 K\xC3\xA4" "fig.mvq", u"26 K\u00E4fig"},
      {"lvl/26 K\xE4" "fig.mvq", u"26 K\u00E4fig"},
      {"/abs/lvl/\xC5\x81\xC3\xB3" "d\xC5\xBA.mvq", u"\u0141\u00F3d\u017A"},
      {"lvl/a\\b.mvq", u"a\\b"},
      {"lvl/a.b\\c", u"a"},
      {"lvl/a.b.c", u"a.b"},
      {"lvl.d/abc", u"abc"},
      {"lvl/.hidden", u""},
      {"plain", u"plain"},
      {"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(StripAllOs(c.path)), Codes(c.name)) << c.path;
}

class DirTest : public ::testing::Test {
 protected:
  TempDir tmp_;
};

TEST_F(DirTest, FileTypeTable) {
  tmp_.Write("file.lvl", "MVQ2");
  tmp_.MakeDir("sub");
  struct Case {
    Str path;
    int want;
  };
  const Case cases[] = {
      {tmp_.Path("file.lvl"), 1}, {tmp_.Path("sub"), 2},        {tmp_.Path("sub/"), 2},
      {tmp_.Dir() + u"\\sub", 2}, {tmp_.Path("missing"), 0},   {tmp_.Path("file.lvl/x"), 0},
      {u"", 0},                   {u"/dev/null", 0},           {tmp_.Path("file.lvl") + Str(1, u'\0'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FileType(c.path), c.want) << "path " << ToBytes(c.path);
}

// What a save may take for a file: a plain file (or a link to one), or
// nothing yet; a pipe or a device is something else.
TEST_F(DirTest, PathKindTellsFilesFromDevicesAndPipes) {
  tmp_.Write("file.mvq", "MVQ2");
  tmp_.MakeDir("sub");
  ASSERT_EQ(mkfifo(tmp_.OsPath("pipe.mvq").c_str(), 0600), 0);
  std::filesystem::create_symlink(tmp_.OsPath("file.mvq"), tmp_.OsPath("link.mvq"));
  std::filesystem::create_symlink(tmp_.OsPath("gone.mvq"), tmp_.OsPath("dangling.mvq"));
  std::filesystem::create_symlink("/dev/null", tmp_.OsPath("null.mvq"));
  const struct {
    std::string path;
    PathKind kind;
  } cases[] = {
      {tmp_.OsPath("file.mvq"), PathKind::kFile},     {tmp_.OsPath("link.mvq"), PathKind::kFile},
      {tmp_.OsPath("missing.mvq"), PathKind::kNothing}, {tmp_.OsPath("dangling.mvq"), PathKind::kNothing},
      {tmp_.OsPath("file.mvq/x"), PathKind::kNothing}, {tmp_.OsPath("sub"), PathKind::kFolder},
      {tmp_.OsPath("pipe.mvq"), PathKind::kOther},     {tmp_.OsPath("null.mvq"), PathKind::kOther},
      {"/dev/null", PathKind::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(PathKindOs(c.path)), static_cast<int>(c.kind)) << c.path;
}

TEST_F(DirTest, ListDirIsSortedByBytesWithoutDotEntries) {
  for (const char* name : {"b.lvl", "a.lvl", "B.lvl", "\xFC.lvl", "\xC3\xA4.lvl", "a\\b.lvl", "best.dat", ".hidden"}) {
    tmp_.Write(name, "x");
  }
  tmp_.MakeDir("c");
  // Byte order, which for UTF-8 names is the order of their codes.
  const std::vector<std::string> bytes = {".hidden", "B.lvl",  "a.lvl", "a\\b.lvl",     "b.lvl",
                                          "best.dat", "c",     "\xC3\xA4.lvl", "\xFC.lvl"};
  const std::vector<Str> want = {u".hidden", u"B.lvl", u"a.lvl", u"a\\b.lvl",     u"b.lvl",
                                 u"best.dat", u"c",    u"\u00E4.lvl", u"\u00FC.lvl"};
  for (const Str& path : {tmp_.Dir(), tmp_.Dir() + u"/", tmp_.Dir() + u"\\"}) {
    EXPECT_EQ(ListDirOs(path), bytes) << "listing " << ToBytes(path);
    const auto got = ListDir(path);
    std::string shown;
    for (const Str& n : got) shown += Codes(n) + " ";
    EXPECT_EQ(got, want) << "listing " << ToBytes(path) << " gave " << shown;
  }
}

// A text path reaches the file whose name is its UTF-8 form.
TEST_F(DirTest, TextPathsOpenUtf8Names) {
  tmp_.Write("K\xC3\xA4" "fig.txt", "x");
  tmp_.MakeDir("gr\xC3\xBCn");
  EXPECT_EQ(FileType(tmp_.Dir() + u"/K\u00E4fig.txt"), 1);
  EXPECT_EQ(FileType(tmp_.Dir() + u"/gr\u00FCn"), 2);
  EXPECT_TRUE(Stream::OpenRead(tmp_.Dir() + u"/K\u00E4fig.txt"));
  EXPECT_TRUE(Stream::OpenReadOs(tmp_.OsPath("K\xC3\xA4" "fig.txt")));
  EXPECT_FALSE(Stream::OpenReadOs(tmp_.OsPath("K\xE4" "fig.txt"))) << "the OS form is opened as it is";
}

TEST_F(DirTest, ListDirOfWhatIsNoDirectoryIsEmpty) {
  const Str file = tmp_.Write("f", "x");
  tmp_.MakeDir("empty");
  EXPECT_TRUE(ListDir(tmp_.Path("missing")).empty());
  EXPECT_TRUE(ListDir(file).empty());
  EXPECT_TRUE(ListDir(tmp_.Path("empty")).empty());
  EXPECT_TRUE(ListDir(u"").empty());
}

// The data folder: the program's own folder when it holds gfx/ (the build
// tree, a portable folder), else ../share/zugkraft beside it (an installed
// copy, wherever it lies); what only looks like one (a file named gfx) is not.
TEST_F(DirTest, DataFolderTable) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // made below the temporary folder
    std::vector<std::string> files;
    std::string found;                 // relative to the temporary folder; "" none
  };
  const Case cases[] = {
      {"own folder", {"bin/gfx", "share/zugkraft/gfx"}, {}, "bin"},
      {"installed", {"bin", "share/zugkraft/gfx"}, {}, "share/zugkraft"},
      {"own folder without gfx/, only its other files", {"bin/lvl", "share"}, {"bin/menu.dat"}, ""},
      {"gfx is a file", {"bin", "share/zugkraft"}, {"bin/gfx", "share/zugkraft/gfx"}, ""},
      {"nothing", {"bin"}, {}, ""},
  };
  for (const Case& c : cases) {
    TempDir root;
    for (const std::string& f : c.folders) std::filesystem::create_directories(root.OsPath(f));
    for (const std::string& f : c.files) root.Write(f, "x");
    const DataFolder data = FindDataFolder(root.OsPath("bin"), "../share/zugkraft");
    EXPECT_EQ(data.path, c.found.empty() ? "" : root.OsPath(c.found)) << c.what;
    EXPECT_EQ(data.installed, c.found == "share/zugkraft") << c.what;
    EXPECT_EQ(data.looked.size(), c.found == "bin" ? 1u : 2u) << c.what;
    EXPECT_EQ(LookedIn(data).find(root.OsPath("bin")), 0u) << c.what;
    if (c.found.empty()) {
      EXPECT_EQ(LookedIn(data), root.OsPath("bin") + " or " + root.OsPath("share/zugkraft")) << c.what;
    }
  }
  EXPECT_EQ(FindDataFolder("", "../share/zugkraft").path, "") << "the program's folder unknown";
  // A path of another install layout, and the program at the root.
  TempDir root;
  std::filesystem::create_directories(root.OsPath("share/games/zugkraft/gfx"));
  EXPECT_EQ(FindDataFolder(root.OsPath("games"), "../share/games/zugkraft").path, root.OsPath("share/games/zugkraft"));
  EXPECT_EQ(FindDataFolder("/", "../share/zugkraft").looked, (std::vector<std::string>{"/", "/share/zugkraft"}));
}

}  // namespace
}  // namespace zk
