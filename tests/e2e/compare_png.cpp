// zk-compare-png A.png B.png MAX_PERCENT: exits 0 when the two pictures have
// the same size and at most MAX_PERCENT of their pixels differ by more than
// 40 in a channel (software rendering may filter edges a little
// differently; a misplaced screen element changes far more).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zk-compare-png A.png B.png MAX_PERCENT\n");
    return 2;
  }
  const std::string a_path = argv[1], b_path = argv[2];
  auto a = zk::TImage::Load(std::u16string(a_path.begin(), a_path.end()), -1);
  auto b = zk::TImage::Load(std::u16string(b_path.begin(), b_path.end()), -1);
  if (!a || !b) {
    std::fprintf(stderr, "zk-compare-png: cannot read %s\n", !a ? argv[1] : argv[2]);
    return 2;
  }
  if (a->width() != b->width() || a->height() != b->height()) {
    std::fprintf(stderr, "zk-compare-png: sizes differ: %dx%d and %dx%d\n", a->width(), a->height(),
                 b->width(), b->height());
    return 1;
  }
  const auto& pa = a->pixels();
  const auto& pb = b->pixels();
  long off = 0;
  for (std::size_t i = 0; i < pa.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(pa[i + c] - pb[i + c]) > 40) {
        ++off;
        break;
      }
    }
  }
  const double percent = 100.0 * off / (static_cast<double>(pa.size()) / 4);
  std::printf("%s: %.3f%% of pixels differ\n", argv[2], percent);
  return percent <= std::atof(argv[3]) ? 0 : 1;
}
