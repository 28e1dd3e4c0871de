// A corner of a polygon obstacle: a touch within 3 pixels of the other
// object's radius fails the attempt. Depends on the drawing helpers.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace zk {

class TC {
 public:
  int px, py;  // pixels
  int s = 0;   // kIdle or kInPlay; the walls show their corners' state

  static constexpr int kIdle = 0;
  static constexpr int kInPlay = 1;

  TC(int x, int y) : px(x), py(y) {}

  static int Ld();  // the corner picture, handle (4, 4)
  static std::unique_ptr<TC> Cr(int x, int y) { return std::make_unique<TC>(x, y); }
  int Co(double x, double y, int r) const;
  int Dr() const;

  static inline Image img;
};

}  // namespace zk
