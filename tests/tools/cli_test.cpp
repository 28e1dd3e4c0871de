// The built zugkraft-lvl binary: compile -> decompile -> compile gives the
// same bytes, errors leave no output file, output files are saved
// atomically, and the exit codes and streams of usage, version, replay and
// not-a-level cases.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/level_bytes.h"

namespace zk::testing {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ToolBinary, DecompileCompileGivesTheSameBytes) {
  TempDir dir;
  const std::string bytes = LevelBytes()
                                .Corner(4, 4)
                                .Start(1, 2)
                                .Poly().Poly().Corner(1, 1).Corner(2, 2).Op(5).Corner(3, 3)
                                .Mass(7, 8, 0, 0).Mass(9, 10, 1, 2).Mass(65535, 0, 200, 255)
                                .Start(3, 4).Goal(5, 6).Op(255).Poly()
                                .str();
  dir.Write("orig.mvq", bytes);
  const ToolRun first = RunTool(dir.dir(), "decompile orig.mvq");
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_TRUE(first.out.starts_with("# level: orig\n")) << first.out;
  dir.Write("orig.txt", first.out);
  const ToolRun compile = RunTool(dir.dir(), "compile orig.txt again.mvq");
  ASSERT_EQ(compile.code, 0) << compile.err;
  EXPECT_EQ(compile.out, "");
  EXPECT_EQ(dir.Read("again.mvq"), bytes);
  const ToolRun second = RunTool(dir.dir(), "decompile again.mvq");
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out.substr(second.out.find('\n')), first.out.substr(first.out.find('\n')));
}

TEST(ToolBinary, CompileErrorWritesNothing) {
  TempDir dir;
  dir.Write("bad.txt", "start 1 2\npolygon\n\ncorner 70000 1\n");
  const ToolRun run = RunTool(dir.dir(), "compile bad.txt new.mvq");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "bad.txt:4: corner needs two numbers 0-65535\n");
  EXPECT_FALSE(std::filesystem::exists(dir.OsPath("new.mvq")));
  // An existing output keeps its contents.
  dir.Write("old.mvq", "MVQ2keep");
  EXPECT_EQ(RunTool(dir.dir(), "compile bad.txt old.mvq").code, 2);
  EXPECT_EQ(dir.Read("old.mvq"), "MVQ2keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()), {}), 2) << "no temporary file left";
  EXPECT_EQ(RunTool(dir.dir(), "compile missing.txt new.mvq").code, 2);
}

// compile writes through the game's atomic save: a new file gets 0666 less
// the umask, an existing one keeps its bits, a link stays and its file is
// replaced, and where nothing can be written the tool says so in its own
// one line and exits with 2, the old file as it was.
TEST(ToolBinary, CompileSavesItsOutputAtomically) {
  TempDir dir;
  dir.Write("a.txt", "start 1 2\n");
  const std::string level = LevelBytes().Start(1, 2).str();
  dir.Write("kept.mvq", "MVQ2old");
  chmod(dir.OsPath("kept.mvq").c_str(), 0600);
  dir.Write("target.mvq", "MVQ2old");
  std::filesystem::create_symlink("target.mvq", dir.OsPath("link.mvq"));
  dir.Write("ro.mvq", "MVQ2old");
  chmod(dir.OsPath("ro.mvq").c_str(), 0444);
  auto mode = [&](const char* name) {
    struct stat st {};
    return stat(dir.OsPath(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };

  const mode_t old_mask = umask(027);
  const ToolRun made = RunTool(dir.dir(), "compile a.txt new.mvq");
  umask(old_mask);
  EXPECT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(dir.Read("new.mvq"), level);
  EXPECT_EQ(mode("new.mvq"), 0640u) << std::oct << mode("new.mvq");

  EXPECT_EQ(RunTool(dir.dir(), "compile a.txt kept.mvq").code, 0);
  EXPECT_EQ(dir.Read("kept.mvq"), level);
  EXPECT_EQ(mode("kept.mvq"), 0600u) << std::oct << mode("kept.mvq");

  EXPECT_EQ(RunTool(dir.dir(), "compile a.txt link.mvq").code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.OsPath("link.mvq")));
  EXPECT_EQ(dir.Read("target.mvq"), level);

  for (const char* out : {"ro.mvq", "missing/new.mvq"}) {
    const ToolRun run = RunTool(dir.dir(), std::string("compile a.txt ") + out);
    EXPECT_EQ(run.code, 2) << out;
    EXPECT_EQ(run.err, std::string("zugkraft-lvl: cannot write ") + out + "\n");
  }
  EXPECT_EQ(dir.Read("ro.mvq"), "MVQ2old");
  // a.txt and the five outputs, nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()), {}), 6) << "a temporary file was left";
}

TEST(ToolBinary, UsageAndExitCodes) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(1, 2).str());
  const ToolRun help = RunTool(dir.dir(), "--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(Has(help.out, "usage: zugkraft-lvl")) << help.out;
  EXPECT_EQ(help.err, "");
  for (const char* args : {"", "frobnicate", "compile only-one.txt", "decompile", "replay level.mvq",
                           "render level.mvq", "decompile a b", "--help extra", "--version extra", "leeway level.mvq",
                           "leeway level.mvq in.txt --max 0", "leeway level.mvq in.txt extra"}) {
    const ToolRun run = RunTool(dir.dir(), args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_TRUE(Has(run.err, "usage: zugkraft-lvl")) << args;
  }
}

// The version of the build (the project's), on standard output, as packagers and scripts
// expect "--version" to answer.
TEST(ToolBinary, VersionIsTheProjects) {
  TempDir dir;
  const ToolRun run = RunTool(dir.dir(), "--version");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, "zugkraft-lvl " ZK_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

TEST(ToolBinary, NotALevelExitsTwoWithNothingOnStandardOutput) {
  TempDir dir;
  dir.Write("short.mvq", LevelBytes().Mass(1, 2, 0, 0).Cut(1).str());
  dir.Write("text.mvq", "start 1 2\n");
  dir.Write("in.txt", "1 1 0 0\n");
  for (const char* args : {"decompile short.mvq", "decompile text.mvq", "decompile missing.mvq",
                           "replay short.mvq in.txt", "replay text.mvq in.txt", "replay missing.mvq in.txt"}) {
    const ToolRun run = RunTool(dir.dir(), args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_FALSE(run.err.empty()) << args;
  }
  EXPECT_TRUE(Has(RunTool(dir.dir(), "decompile text.mvq").err, "does not start with \"MVQ2\""));
}

TEST(ToolBinary, ReplayReadsAFileOrStandardInput) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(400, 300).Goal(400, 320).str());
  dir.Write("in.txt", "# first key\n0 1 0 0\n1 1 0 0\n");
  const std::string want =
      "1 0 400 0 1 400 300 0 0\n"
      "3 1 400 1 1 400 300 0 0\n"
      "result: completed ticks=1 time=0.01\n";
  const ToolRun file = RunTool(dir.dir(), "replay level.mvq in.txt");
  EXPECT_EQ(file.code, 0) << file.err;
  EXPECT_EQ(file.out, want);
  const ToolRun piped = RunTool(dir.dir(), "replay level.mvq -", dir.OsPath("in.txt"));
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(piped.out, want);
}

// leeway reads an input as replay does and exits 0 when it completes the
// level, 1 when it does not, 2 when the level or the input is no good.
TEST(ToolBinary, LeewayExitCodes) {
  TempDir dir;
  dir.Write("quick.mvq", LevelBytes().Start(400, 300).Goal(400, 320).str());
  dir.Write("far.mvq", LevelBytes().Start(400, 300).Goal(700, 300).str());
  dir.Write("in.txt", "1 1 0 0\n1 1 0 0\n1 0 1 0\n");
  dir.Write("bad.txt", "1 1 0\n");
  const ToolRun quick = RunTool(dir.dir(), "leeway quick.mvq in.txt --max 3");
  EXPECT_EQ(quick.code, 0) << quick.err;
  // The first frame only starts the attempt and the second is the first
  // that runs: the change cannot move earlier.
  EXPECT_EQ(quick.out,
            "change at frame 3, red -> blue, -0 ... +3 or more\n"
            "leeway: 0 frames (frame 3, red -> blue, -0 ... +3 or more)\n");
  const ToolRun piped = RunTool(dir.dir(), "leeway quick.mvq - --max 3", dir.OsPath("in.txt"));
  EXPECT_EQ(piped.code, 0);
  EXPECT_EQ(piped.out, quick.out);
  const ToolRun far = RunTool(dir.dir(), "leeway far.mvq in.txt");
  EXPECT_EQ(far.code, 1);
  EXPECT_EQ(far.out, "leeway: the input does not complete the level\n");
  for (const char* args : {"leeway missing.mvq in.txt", "leeway quick.mvq bad.txt", "leeway quick.mvq missing.txt"}) {
    const ToolRun run = RunTool(dir.dir(), args);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_FALSE(run.err.empty()) << args;
  }
}

// Level files by any name: replay and solve open the path as it is given, and
// decompile names the level as the game does (UTF-8 decoded, a byte that is
// no UTF-8 a Latin-1 code, a backslash part of the name), printed in UTF-8.
TEST(ToolBinary, LevelNamesAsTheGameSpellsThem) {
  TempDir dir;
  dir.Write("in.txt", "0 1 0 0\n1 1 0 0\n");
  const struct {
    std::string file, name;
  } cases[] = {
      {"26 K\xC3\xA4" "fig.mvq", "26 K\xC3\xA4" "fig"},
      {"K\xE4se.mvq", "K\xC3\xA4se"},
      {"a\\b.mvq", "a\\b"},
  };
  for (const auto& c : cases) {
    dir.Write(c.file, LevelBytes().Start(400, 300).Goal(400, 320).str());
    const ToolRun decompiled = RunTool(dir.dir(), "decompile '" + c.file + "'");
    EXPECT_EQ(decompiled.code, 0) << c.file << ": " << decompiled.err;
    EXPECT_TRUE(decompiled.out.starts_with("# level: " + c.name + "\n")) << decompiled.out;
    const ToolRun replayed = RunTool(dir.dir(), "replay '" + c.file + "' in.txt");
    EXPECT_EQ(replayed.code, 0) << c.file << ": " << replayed.err;
    EXPECT_TRUE(Has(replayed.out, "result: completed ticks=1")) << replayed.out;
    const ToolRun solved = RunTool(dir.dir(), "solve '" + c.file + "' --seconds 20");
    EXPECT_EQ(solved.code, 0) << c.file << ": " << solved.err;
    EXPECT_TRUE(solved.out.starts_with("# " + c.name + ": completed in 1 ticks")) << solved.out;
  }
}

TEST(ToolBinary, BadReplayInputPrintsNothingButItsLine) {
  TempDir dir;
  dir.Write("level.mvq", LevelBytes().Start(400, 300).str());
  dir.Write("in.txt", "0 1 0 0\n1 1 0 0\n\n1 1 0 2\n1 1 0 0\n");
  const ToolRun run = RunTool(dir.dir(), "replay level.mvq in.txt");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("in.txt:4: ")) << run.err;
  EXPECT_EQ(RunTool(dir.dir(), "replay level.mvq missing.txt").code, 2);
}

}  // namespace
}  // namespace zk::testing
