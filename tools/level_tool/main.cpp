// zugkraft-lvl: the level tool. Turns the text form into level files and
// back, replays an attempt through the game's code, and renders the level
// list's picture of a level. Exit codes: 0 done, 2 bad arguments or input.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "text/paths.h"
#include "tools/level_tool/records.h"
#include "tools/level_tool/render.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/text_form.h"

namespace {

using namespace zk::lvl;

const char kUsage[] =
    "usage: zugkraft-lvl COMMAND ARGUMENTS\n"
    "\n"
    "  compile SRC.txt OUT.mvq   text form to level file\n"
    "  decompile LEVEL.mvq       level file to text form, on standard output\n"
    "  replay LEVEL INPUT        plays one attempt; INPUT has one line per frame,\n"
    "                            \"ticks red blue bonus\" (0-10, 0/1, 0/1, 0/1);\n"
    "                            \"-\" reads standard input\n"
    "  render LEVEL OUT.png      the level list's picture of the level (needs a\n"
    "                            display; the game's gfx/ folder beside the tool)\n"
    "  --help                    this text\n"
    "\n"
    "Text form, one record per line in file order (# starts a comment):\n"
    "  start X Y | polygon | corner X Y | goal X Y | skip OPCODE\n"
    "  mass X Y red|blue|colour N GROUP\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Writes bytes to path through a temporary file in the same folder, so that
// path holds either its old contents or all of the new ones.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a level file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  ok = fchmod(fd, 0666 & ~mask) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

int Compile(const std::string& src, const std::string& out) {
  const auto text = ReadWholeFile(src);
  if (!text) {
    std::cerr << "zugkraft-lvl: cannot read " << src << '\n';
    return 2;
  }
  LineError error;
  const auto records = ParseLevelText(*text, error);
  if (!records) {
    std::cerr << FormatLineError(src, error) << '\n';
    return 2;
  }
  if (!WriteAtomically(out, EncodeLevel(*records))) {
    std::cerr << "zugkraft-lvl: cannot write " << out << '\n';
    return 2;
  }
  return 0;
}

int Decompile(const std::string& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    std::cerr << "zugkraft-lvl: cannot read " << path << '\n';
    return 2;
  }
  std::string why;
  const auto records = DecodeLevel(*bytes, why);
  if (!records) {
    std::cerr << "zugkraft-lvl: " << path << " is not a level file: " << why << '\n';
    return 2;
  }
  // The name the game gives the level: the file name without its extension.
  std::cout << PrintLevelText(*records, zk::ToBytes(zk::StripAll(zk::FromBytes(path))));
  return 0;
}

int Replay(const std::string& level, const std::string& input) {
  const auto text = ReadWholeFile(input);
  if (!text) {
    std::cerr << "zugkraft-lvl: cannot read " << input << '\n';
    return 2;
  }
  LineError error;
  const auto frames = ParseReplayInput(*text, error);
  if (!frames) {
    std::cerr << FormatLineError(input == "-" ? "<stdin>" : input, error) << '\n';
    return 2;
  }
  return RunReplay(level, *frames, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 3 && args[0] == "compile") return Compile(args[1], args[2]);
  if (args.size() == 2 && args[0] == "decompile") return Decompile(args[1]);
  if (args.size() == 3 && args[0] == "replay") return Replay(args[1], args[2]);
  if (args.size() == 3 && args[0] == "render") return RenderLevelPicture(args[1], args[2], std::cerr);
  return Usage();
}
