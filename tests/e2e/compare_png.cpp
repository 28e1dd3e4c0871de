// zk-compare-png A.png B.png MAX_PERCENT [X Y W H]: exits 0 when the two
// pictures have the same size and at most MAX_PERCENT of their pixels (of
// the rectangle X Y W H alone, when given) differ by more than 40 in a
// channel (software rendering may filter edges a little differently; a
// misplaced screen element changes far more, and a rectangle around a line
// of text tells a changed word from noise).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/png_file.h"

int main(int argc, char** argv) {
  zk::InstallPngDecoder();
  if (argc != 4 && argc != 8) {
    std::fprintf(stderr, "usage: zk-compare-png A.png B.png MAX_PERCENT [X Y W H]\n");
    return 2;
  }
  const std::string a_path = argv[1], b_path = argv[2];
  auto a = zk::TImage::Load(std::u16string(a_path.begin(), a_path.end()), -1);
  auto b = zk::TImage::Load(std::u16string(b_path.begin(), b_path.end()), -1);
  if (!a || !b) {
    std::fprintf(stderr, "zk-compare-png: cannot read %s\n", !a ? argv[1] : argv[2]);
    return 2;
  }
  const int w = a->width(), h = a->height();
  if (w != b->width() || h != b->height()) {
    std::fprintf(stderr, "zk-compare-png: sizes differ: %dx%d and %dx%d\n", w, h, b->width(), b->height());
    return 1;
  }
  int x0 = 0, y0 = 0, x1 = w, y1 = h;
  if (argc == 8) {
    x0 = std::clamp(std::atoi(argv[4]), 0, w);
    y0 = std::clamp(std::atoi(argv[5]), 0, h);
    x1 = std::clamp(x0 + std::atoi(argv[6]), x0, w);
    y1 = std::clamp(y0 + std::atoi(argv[7]), y0, h);
  }
  if (x1 == x0 || y1 == y0) {
    std::fprintf(stderr, "zk-compare-png: the rectangle holds no pixel of %dx%d\n", w, h);
    return 2;
  }
  const auto& pa = a->pixels();
  const auto& pb = b->pixels();
  long off = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(pa[i + c] - pb[i + c]) > 40) {
          ++off;
          break;
        }
      }
    }
  }
  const double percent = 100.0 * static_cast<double>(off) / (static_cast<double>(x1 - x0) * (y1 - y0));
  if (argc == 8) {
    std::printf("%s: %.3f%% of pixels differ in %d,%d %dx%d\n", argv[2], percent, x0, y0, x1 - x0, y1 - y0);
  } else {
    std::printf("%s: %.3f%% of pixels differ\n", argv[2], percent);
  }
  return percent <= std::atof(argv[3]) ? 0 : 1;
}
