// zugkraft-lvl: the level tool. Turns the text form into level files and
// back, replays an attempt through the game's code, renders the level
// list's picture of a level, searches for an input that completes a level,
// measures how far the key changes of an input may move, and proves the
// times of runs. Exit codes: 0 done, 1 the solver found nothing in its time
// (or the input measured does not complete, or a run does not prove its
// time), 2 bad arguments or input.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/os.h"
#include "base/paths.h"
#include "base/save_file.h"
#include "world/time_text.h"
#include "tools/level_tool/leeway.h"
#include "tools/level_tool/render.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/solve.h"
#include "tools/level_tool/text_form.h"
#include "tools/level_tool/verify.h"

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
    "                            display and the game's data, found as the game does)\n"
    "  solve LEVEL [--out FILE] [--seconds N] [--width N] [--no-bonus]\n"
    "        [--leeway N] [--partial FILE]\n"
    "                            searches for an input that completes the level\n"
    "                            (default 60 s; progress on standard error) and\n"
    "                            writes it in the replay's form to FILE or\n"
    "                            standard output; exit code 1 when it finds none\n"
    "                            (--partial FILE: then the furthest attempt's input);\n"
    "                            --leeway N: only an input whose every key change\n"
    "                            may move N frames either way\n"
    "  leeway LEVEL INPUT [--max N]\n"
    "                            moves each key change of a completing input up\n"
    "                            to N frames (default 10) earlier and later and\n"
    "                            says how far it may move and still complete; the\n"
    "                            least forgiving change is the level's leeway\n"
    "  verify LEVEL RUN          plays a run file (the game's runs/NAME.run) on the\n"
    "                            level and says in one line whether it ends as its\n"
    "                            header claims; exit code 0 it does, 1 it does not\n"
    "  verify-best FOLDER        the same for every best time of a player's folder\n"
    "                            that has a run: a portable game folder, or the\n"
    "                            XDG one (~/.local/share/zugkraft)\n"
    "  --help                    this text\n"
    "  --version                 prints \"zugkraft-lvl VERSION\"\n"
    "\n"
    "Text form, one record per line in file order (# starts a comment):\n"
    "  start X Y | polygon | corner X Y | goal X Y | skip OPCODE\n"
    "  mass X Y red|blue|colour N GROUP\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Writes bytes to path through the game's atomic save: path then holds
// either its old contents or all of the new ones. A new file gets the usual
// permissions, 0666 less the umask; an existing one keeps its own.
bool WriteAtomically(const std::string& path, const std::string& bytes) {
  const mode_t mask = umask(0);
  umask(mask);
  return zk::SaveFile(path, bytes, 0666 & ~mask);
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
  std::cout << PrintLevelText(*records, zk::ToUtf8(zk::StripAllOs(path)));
  return 0;
}

// Reads a replay input (a file, or "-" for standard input); nothing, with a
// message, when it cannot be read or has a bad line.
std::optional<std::vector<ReplayFrame>> ReadInput(const std::string& input) {
  const auto text = ReadWholeFile(input);
  if (!text) {
    std::cerr << "zugkraft-lvl: cannot read " << input << '\n';
    return std::nullopt;
  }
  LineError error;
  auto frames = ParseReplayInput(*text, error);
  if (!frames) std::cerr << FormatLineError(input == "-" ? "<stdin>" : input, error) << '\n';
  return frames;
}

int Replay(const std::string& level, const std::string& input) {
  const auto frames = ReadInput(input);
  if (!frames) return 2;
  return RunReplay(level, *frames, std::cout, std::cerr);
}

// Reads a number option's value: a decimal number from 1 to max.
bool OptionNumber(const std::string& text, double max, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && value >= 1 && value <= max;
}

// leeway LEVEL INPUT [--max N]: exit code 0 when the input completes the
// level, 1 when it does not, 2 on bad arguments or files.
int LeewayCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  int max_shift = 10;
  for (std::size_t i = 1; i < args.size(); ++i) {
    double value = 0;
    if (args[i] == "--max" && i + 1 < args.size() && OptionNumber(args[i + 1], 1000, value)) {
      max_shift = static_cast<int>(value);
      ++i;
    } else if (files.size() < 2 && !args[i].empty() && (args[i][0] != '-' || args[i] == "-")) {
      files.push_back(args[i]);
    } else {
      return Usage();
    }
  }
  if (files.size() != 2) return Usage();
  const auto frames = ReadInput(files[1]);
  if (!frames) return 2;
  LeewayResult result;
  if (MeasureLeeway(files[0], *frames, max_shift, result, std::cerr) != 0) return 2;
  std::cout << FormatLeeway(result);
  return result.completes ? 0 : 1;
}

int SolveCommand(const std::vector<std::string>& args) {
  std::string level, out, partial;
  SolveOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    double value = 0;
    if (a == "--out" && has_value) {
      out = args[++i];
    } else if (a == "--partial" && has_value) {
      partial = args[++i];
    } else if (a == "--seconds" && has_value && OptionNumber(args[i + 1], 86400, value)) {
      options.seconds = value;
      ++i;
    } else if (a == "--width" && has_value && OptionNumber(args[i + 1], 100000, value)) {
      options.width = static_cast<int>(value);
      ++i;
    } else if (a == "--no-bonus") {
      options.bonus = false;
    } else if (a == "--leeway" && has_value && OptionNumber(args[i + 1], 100, value)) {
      options.leeway = static_cast<int>(value);
      ++i;
    } else if (level.empty() && !a.empty() && a[0] != '-') {
      level = a;
    } else {
      return Usage();
    }
  }
  if (level.empty()) return Usage();
  SolveResult result;
  const int code = zk::lvl::Solve(level, options, std::cerr, std::cerr, result);
  if (code == 2) return 2;
  const std::string name = zk::ToUtf8(zk::StripAllOs(level));
  if (code == 1) {
    std::fprintf(stderr, "zugkraft-lvl: no input completes %s within %.0f s of search; furthest: %s\n",
                 level.c_str(), options.seconds, result.best_partial.empty() ? "nothing" : result.best_partial.c_str());
    if (!partial.empty() && !result.partial_frames.empty()) {
      std::string text = "# " + name + ": the furthest attempt, not completed\n";
      for (const ReplayFrame& f : result.partial_frames) {
        text += std::to_string(f.ticks) + ' ' + std::to_string(f.red) + ' ' + std::to_string(f.blue) + ' ' +
                std::to_string(f.bonus) + '\n';
      }
      if (!WriteAtomically(partial, text)) std::cerr << "zugkraft-lvl: cannot write " << partial << '\n';
    }
    return 1;
  }
  const std::string text = FormatSolution(result, name);
  if (out.empty()) {
    std::cout << text;
    std::cout.flush();
  } else if (!WriteAtomically(out, text)) {
    std::cerr << "zugkraft-lvl: cannot write " << out << '\n';
    return 2;
  }
  std::fprintf(stderr, "zugkraft-lvl: %s completed, time %s (%d ticks); found after %.1f s of %.1f s search\n",
               level.c_str(), zk::ToBytes(zk::TimeText(result.ticks)).c_str(), result.ticks, result.seconds_to_best,
               result.seconds_total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // UTF-8 on every system (Windows gives them wide).
  const std::vector<std::string> args = zk::Utf8Arguments(argc, argv);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "zugkraft-lvl " ZK_VERSION "\n";
    return 0;
  }
  if (args.size() == 3 && args[0] == "compile") return Compile(args[1], args[2]);
  if (args.size() == 2 && args[0] == "decompile") return Decompile(args[1]);
  if (args.size() == 3 && args[0] == "replay") return Replay(args[1], args[2]);
  if (!args.empty() && args[0] == "solve") return SolveCommand(args);
  if (!args.empty() && args[0] == "leeway") return LeewayCommand(args);
  if (args.size() == 3 && args[0] == "render") return RenderLevelPicture(args[1], args[2], std::cerr);
  if (args.size() == 3 && args[0] == "verify") return VerifyRun(args[1], args[2], std::cout, std::cerr);
  if (args.size() == 2 && args[0] == "verify-best") return VerifyBest(args[1], std::cout, std::cerr);
  return Usage();
}
