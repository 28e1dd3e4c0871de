// The built zugkraft-lvl's verify and verify-best on run files made here
// from a shipped level and its solution: one line each, exit code 0 when the
// run proves its claim, 1 when it does not (saying what differs), 2 when an
// input cannot be read; verify-best in a portable game folder and in the
// XDG layout, whose shipped levels come from the game's data folder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace zk::testing {
namespace {

const std::string kLevel = ZK_SOURCE_DIR "/data/lvl/01 Erster Zug.mvq";
const std::string kLevelTwo = ZK_SOURCE_DIR "/data/lvl/02 Blau gegen Rot.mvq";

// "# level file: ..." naming the file at path, as zlib's crc32 has it.
std::string LevelLine(const std::string& path) {
  const std::string bytes = ReadAll(path);
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  char line[80];
  std::snprintf(line, sizeof line, "# level file: crc32 %08lx, %zu bytes\n", crc, bytes.size());
  return line;
}

// The shipped solution of level 01 as a run file: 157 ticks.
std::string GoodRun() {
  const std::string solution = ReadAll(ZK_SOURCE_DIR "/levels/01 Erster Zug.solution");
  const std::size_t first = solution.find('\n') + 1;
  return solution.substr(0, first) + LevelLine(kLevel) + solution.substr(first);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(Verify, OneLineAndTheExitCode) {
  TempDir dir;
  const std::string good = GoodRun();
  ASSERT_TRUE(good.starts_with("# 01 Erster Zug: completed in 157 ticks, time 3.14\n# level file: crc32 ")) << good;
  const std::string done = "01 Erster Zug: completed in 157 ticks, time 3.14: ";
  const struct {
    const char* what;
    std::string run;
    std::string level;
    int code;
    std::string out, err;  // err: a part of it
  } cases[] = {
      {"as claimed", good, kLevel, 0, done + "as the run claims\n", ""},
      {"CR LF lines", Replace(Replace(good, "\n", "\r\n"), "0 0\n", "0 0\r\n"), kLevel, 0, done + "as the run claims\n", ""},
      {"another time claimed", Replace(good, "157 ticks", "156 ticks"), kLevel, 1,
       done + "differs: the run claims completed in 156 ticks, time 3.11\n", ""},
      {"frames after the end", good + "1 1 0 0\n1 0 0 0\n", kLevel, 1,
       done + "differs: 2 frames follow the end of the attempt\n", ""},
      {"cut short by five frames", good.substr(0, good.size() - 40), kLevel, 1,
       "01 Erster Zug: still running after 152 ticks, time 3.03: differs: the run claims completed in 157 ticks, time 3.14\n", ""},
      {"another level", good, kLevelTwo, 1, "", ""},
      {"no level line", Replace(good, "# level file", "# level"), kLevel, 2, "", "no line \"# level file: crc32"},
      {"a bad frame", Replace(good, "\n1 1 0 0\n", "\n1 1 0\n"), kLevel, 2, "", "line 4: a frame is"},
      {"no run", "", kLevel, 2, "", "no line \"# NAME: completed in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("a.run", c.run);
    const ToolRun run = RunTool(dir.dir(), "verify '" + c.level + "' a.run");
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    if (!c.out.empty() || c.code == 2) {
      EXPECT_EQ(run.out, c.out);
    }
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  // The level of another file: named with both files' CRC-32 and size.
  dir.Write("a.run", good);
  const ToolRun other = RunTool(dir.dir(), "verify '" + kLevelTwo + "' a.run");
  EXPECT_NE(other.out.find("the run was made on another level file (crc32 "), std::string::npos) << other.out;
  EXPECT_EQ(RunTool(dir.dir(), "verify '" + kLevel + "' missing.run").code, 2);
  EXPECT_EQ(RunTool(dir.dir(), "verify a.run a.run").code, 2);  // not a level
}

TEST(Verify, BestTimesOfAPortableFolderAndOfTheXdgOne) {
  TempDir dir;
  namespace fs = std::filesystem;
  // A portable game folder: gfx/, its levels in lvl/, runs/ beside.
  for (const char* sub : {"game/gfx", "game/lvl", "game/runs", "xdg/zugkraft/lvl", "xdg/zugkraft/runs"}) {
    fs::create_directories(dir.OsPath(sub));
  }
  fs::copy_file(kLevel, dir.OsPath("game/lvl/01 Erster Zug.mvq"));
  fs::copy_file(kLevelTwo, dir.OsPath("game/lvl/02 Blau gegen Rot.mvq"));
  dir.Write("game/lvl/best.dat", "01 Erster Zug > 157\r\n02 Blau gegen Rot > 99\r\n");
  dir.Write("game/runs/01 Erster Zug.run", GoodRun());
  ToolRun run = RunTool(dir.dir(), "verify-best game");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "01 Erster Zug: best time 3.14 (157 ticks): proved by its run\n");

  // A run that proves another time than best.dat's, and a damaged one.
  dir.Write("game/lvl/best.dat", "01 Erster Zug > 150\r\n02 Blau gegen Rot > 99\r\n");
  dir.Write("game/runs/02 Blau gegen Rot.run", "# 02 Blau gegen Rot: completed in 99 ticks, time 1.98\n1 1 0 0\n");
  run = RunTool(dir.dir(), "verify-best game");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out,
            "01 Erster Zug: best time 3.00 (150 ticks): not proved: the run proves completed in 157 ticks, time 3.14\n"
            "02 Blau gegen Rot: best time 1.98 (99 ticks): not proved: the run is not whole: no line \"# level file: "
            "crc32 HHHHHHHH, SIZE bytes\"\n");

  // The XDG layout: the shipped levels are the game's own.
  dir.Write("xdg/zugkraft/lvl/best.dat", "01 Erster Zug > 157\r\n");
  dir.Write("xdg/zugkraft/runs/01 Erster Zug.run", GoodRun());
  run = RunTool(dir.dir(), "verify-best xdg/zugkraft");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "01 Erster Zug: best time 3.14 (157 ticks): proved by its run\n");

  run = RunTool(dir.dir(), "verify-best nowhere");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("cannot read"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zk::testing
