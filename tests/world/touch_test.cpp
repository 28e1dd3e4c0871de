// The touch tests at and just beyond each margin (ball radius 5): corners 8,
// walls 8 across with square ends, masses 16, goals 26.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "world/goal.h"
#include "world/mass.h"
#include "world/polygon.h"

namespace zk {
namespace {

constexpr double kJust = 1e-9;  // just beyond a margin

TEST(Touch, CircleMargins) {
  TC corner(100, 100);
  TM mass(100, 100, 0, 0);
  TG goal(100, 100);
  struct Case {
    const char* name;
    double reach;
    std::function<int(double, double)> co;
  } cases[] = {
      {"corner", 8, [&](double x, double y) { return corner.Co(x, y, 5); }},
      {"mass", 16, [&](double x, double y) { return mass.Co(x, y, 5); }},
      {"goal", 26, [&](double x, double y) { return goal.Co(x, y, 5); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.co(100 + c.reach, 100), 1) << c.name << " straight, exactly at the margin";
    EXPECT_EQ(c.co(100, 100 - c.reach - kJust * 1000), 0) << c.name << " just beyond";
    EXPECT_EQ(c.co(100, 100), 1) << c.name << " centre";
  }
  // 10, 24, 26: a diagonal exactly at the goal's margin.
  EXPECT_EQ(goal.Co(110, 124, 5), 1);
  EXPECT_EQ(goal.Co(110, 124.001, 5), 0);
}

TEST(Touch, WallBandWithSquareEnds) {
  TC a(100, 100), b(200, 100);
  auto wall = TW::Cr(&a, &b);
  struct Case {
    double x, y;
    int want;
  } cases[] = {
      {150, 108, 1},          // exactly 8 across
      {150, 92, 1},           // the other side
      {150, 108.001, 0},      // just beyond
      {100, 105, 1},          // t exactly 0
      {200, 105, 1},          // t exactly l
      {99.999, 100, 0},       // before the start: the wall's square end
      {200.001, 100, 0},      // past the end
      {150, 100, 1},          // on the line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wall->Co(c.x, c.y, 5), c.want) << c.x << "," << c.y;
  }
  // A slanted wall: 8 across along the normal.
  TC c(0, 0), d(30, 40);
  auto slant = TW::Cr(&c, &d);
  EXPECT_EQ(slant->Co(15 + 8 * -0.8, 20 + 8 * 0.6, 5), 1);
  EXPECT_EQ(slant->Co(15 + 8.01 * -0.8, 20 + 8.01 * 0.6, 5), 0);
}

TEST(Touch, ZeroLengthWallNeverTouchesButItsCornersDo) {
  TP p;
  p.AC(50, 50);
  p.AC(50, 50);
  ASSERT_EQ(p.ws.size(), 1u);
  EXPECT_EQ(p.ws[0]->Co(50, 50, 5), 0);
  EXPECT_EQ(p.CC(50, 57), 1);
}

TEST(Touch, PolygonCornersThenWalls) {
  TP p;
  p.AC(0, 0);
  EXPECT_EQ(p.CC(8, 0), 1);  // one corner: a round obstacle of 8
  EXPECT_EQ(p.CC(8.001, 0), 0);
  p.AC(100, 0);
  EXPECT_EQ(p.CC(50, -8), 1);
  // Beyond the end, more than 8 from the end corner: neither.
  EXPECT_EQ(p.CC(106, 6), 0);
}

}  // namespace
}  // namespace zk
