// zugkraft-lvl's replay, built with the web build's compiler and run under
// node: the same input must give the same numbers as the desktop build.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/level_tool/replay.h"
#include "tools/level_tool/tokens.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zugkraft-replay-node LEVEL INPUT\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "zugkraft-replay-node: cannot read " << argv[2] << '\n';
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zk::lvl::LineError error;
  const auto frames = zk::lvl::ParseReplayInput(text, error);
  if (!frames) {
    std::cerr << zk::lvl::FormatLineError(argv[2], error) << '\n';
    return 2;
  }
  return zk::lvl::RunReplay(argv[1], *frames, std::cout, std::cerr);
}
