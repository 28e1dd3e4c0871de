// The run's text: one frame line as every reader takes it, frame lines with
// the number of the first bad one, a run written and read back, and a file
// larger than a run refused before it is read (a sparse file of 64 GiB).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runs/run_text.h"
#include "tests/support/temp_dir.h"

namespace zk {
namespace {

using zk::testing::TempDir;

TEST(RunText, OneFrameLine) {
  const struct {
    std::string_view line;
    bool ok;
    RunFrame frame;
  } cases[] = {
      {"1 1 0 0", true, {1, 1, 0, 0}},
      {"10 0 1 1", true, {10, 0, 1, 1}},
      {"  0\t1 1 0 \r", true, {0, 1, 1, 0}},
      {"007 1 0 1", true, {7, 1, 0, 1}},
      {"11 1 0 0", false, {}},      // ticks over 10
      {"1 2 0 0", false, {}},       // a key of 2
      {"1 1 0", false, {}},         // three numbers
      {"1 1 0 0 0", false, {}},     // five
      {"1 1 0 0x", false, {}},      // a letter
      {"-1 1 0 0", false, {}},      // a sign
      {"+1 1 0 0", false, {}},
      {"1,1,0,0", false, {}},
      {"", false, {}},
      {std::string_view("1 1 0\0 0", 8), false, {}},
  };
  for (const auto& c : cases) {
    RunFrame frame;
    EXPECT_EQ(ReadFrameLine(c.line, frame), c.ok) << '"' << c.line << '"';
    if (c.ok) {
      EXPECT_EQ(frame, c.frame) << '"' << c.line << "\" gave " << int{frame.ticks} << ' ' << int{frame.red} << ' '
                                << int{frame.blue} << ' ' << int{frame.bonus};
    }
  }
}

TEST(RunText, FrameLinesAndTheFirstBadOne) {
  int bad = 0;
  const auto frames = ParseFrames("# a comment\n\n1 1 0 0  # the start\r\n 2 0 1 0\n\t\n3 0 0 1", bad);
  ASSERT_TRUE(frames);
  EXPECT_EQ(*frames, (std::vector<RunFrame>{{1, 1, 0, 0}, {2, 0, 1, 0}, {3, 0, 0, 1}}));
  EXPECT_FALSE(ParseFrames("1 1 0 0\n# note\n1 1 0 0\n1 1 0\n1 1 0 0\n", bad));
  EXPECT_EQ(bad, 4);
  EXPECT_FALSE(ParseFrames("\n\n\n11 0 0 0\n", bad));
  EXPECT_EQ(bad, 4);
}

TEST(RunText, WrittenAndReadBack) {
  Recording run;
  run.name = "26 K\xC3\xA4" "fig";
  run.ticks = 157;
  run.crc = 0x0badf00d;
  run.size = 1234;
  run.frames = {{1, 1, 0, 0}, {10, 0, 1, 1}, {0, 0, 0, 0}};
  const std::string text = FormatRun(run);
  EXPECT_EQ(text,
            "# 26 K\xC3\xA4" "fig: completed in 157 ticks, time 3.14\n"
            "# level file: crc32 0badf00d, 1234 bytes\n"
            "# ticks red blue bonus\n"
            "1 1 0 0\n10 0 1 1\n0 0 0 0\n");
  std::string why;
  const auto back = ParseRun(text, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->name, run.name);
  EXPECT_EQ(back->ticks, 157);
  EXPECT_EQ(back->crc, 0x0badf00du);
  EXPECT_EQ(back->size, 1234);
  EXPECT_EQ(back->frames, run.frames);
  // A frame line that is wrong names its line.
  EXPECT_FALSE(ParseRun(text + "\n1 1 1 2\n", &why));
  EXPECT_EQ(why, "line 8: a frame is \"ticks red blue bonus\": ticks 0-10, each key 0 or 1");
}

// A run file grown to 64 GiB (sparse: it takes no disk) is refused from its
// size, before a byte is read; one just within the limit is read whole.
TEST(RunText, AFileLargerThanARunIsRefusedUnread) {
  TempDir dir;
  const std::string huge = dir.OsPath("huge.run");
  dir.Write("huge.run", "# a: completed in 1 ticks, time 0.01\n");
  std::filesystem::resize_file(huge, 64ULL << 30);
  std::unique_ptr<Stream> in = Stream::OpenReadOs(huge);
  ASSERT_TRUE(in);
  std::string why;
  EXPECT_FALSE(ReadRunText(*in, &why));
  EXPECT_EQ(why, "longer than a run can be");
  EXPECT_EQ(in->Position(), 0);

  dir.Write("edge.run", std::string(kMaxRunBytes, '#'));
  in = Stream::OpenReadOs(dir.OsPath("edge.run"));
  ASSERT_TRUE(in);
  const auto text = ReadRunText(*in, &why);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), kMaxRunBytes);
}

}  // namespace
}  // namespace zk
