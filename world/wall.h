// A wall between two corners of a polygon: a band 3 pixels wider on each
// side than the other object's radius, with square ends. Its values are
// fixed when it is built. Depends on corners and the drawing helpers.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "world/corner.h"

namespace zk {

class TW {
 public:
  TC* c1;        // start corner (the polygon's own object)
  TC* c2;        // end corner
  int px = 0;    // start corner, pixels
  int py = 0;
  int vx = 0;    // wall vector: c2 - c1
  int vy = 0;
  int ox = 0;    // normal: (-vy, vx)
  int oy = 0;
  double l = 0;  // length, pixels
  double q = 0;  // squared length
  double r = 0;  // direction, degrees, -180 to 180; 0 right, 90 down

  TW(TC* from, TC* to) : c1(from), c2(to) {}

  static int Ld();  // the wall picture, handle (4, 4)
  static std::unique_ptr<TW> Cr(TC* from, TC* to);
  int Bu();
  int Co(double x, double y, int r) const;
  int Dr() const;

  static inline Image img;
};

}  // namespace zk
