// zk-make-png W H OUT: writes a W x H PNG for the tests that put pictures of
// any size into the game's folder: its left half opaque red, its right half
// opaque blue (a 1-pixel-wide picture is red), so that a scaled copy still
// shows which side is which. Exit code 1 when it cannot.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/png_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zk-make-png W H OUT\n");
    return 2;
  }
  const int w = std::atoi(argv[1]);
  const int h = std::atoi(argv[2]);
  if (w <= 0 || h <= 0) {
    std::fprintf(stderr, "zk-make-png: no picture of %s x %s\n", argv[1], argv[2]);
    return 2;
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool left = x < (w + 1) / 2;
      p[0] = left ? 255 : 0;
      p[1] = 0;
      p[2] = left ? 0 : 255;
      p[3] = 255;
    }
  }
  if (!zk::SavePng(argv[3], w, h, rgba)) {
    std::fprintf(stderr, "zk-make-png: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
