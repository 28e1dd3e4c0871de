// The touch tests at and just beyond each margin (ball radius 5): corners 8,
// walls 8 across with square ends, masses 16, goals 26.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "world/goal.h"
#include "world/mass.h"
#include "world/polygon.h"
#include "world/world_state.h"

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

// TP::CC skips polygons whose corner box is far from the ball; near the box
// it must still give what testing every corner and wall gives. Points on a
// fine grid around slanted, flat and long outlines, right up to the edge of
// the touch band, compare the two.
TEST(Touch, FarAwaySkipGivesTheSameAnswersAsTheFullTest) {
  const std::vector<std::vector<std::pair<int, int>>> outlines = {
      {{100, 100}, {130, 140}, {90, 170}, {100, 100}},
      {{0, 50}, {200, 50}},
      {{300, 10}, {310, 590}, {320, 10}},
      {{65000, 65000}, {65535, 64000}},
  };
  for (const auto& outline : outlines) {
    TP p;
    for (auto [x, y] : outline) p.AC(x, y);
    const auto full = [&](double x, double y) {
      for (const auto& c : p.cs)
        if (c->Co(x, y, kBallRadius)) return 1;
      for (const auto& w : p.ws)
        if (w->Co(x, y, kBallRadius)) return 1;
      return 0;
    };
    int touching = 0;
    // Finer steps on small outlines; on big ones a step still lands inside
    // the 16-pixel touch band and on both sides of its edges.
    const double sx = p.bx1 - p.bx0 > 100 ? 1.75 : 0.25;
    const double sy = p.by1 - p.by0 > 100 ? 1.75 : 0.25;
    for (double x = p.bx0 - 12; x <= p.bx1 + 12; x += sx) {
      for (double y = p.by0 - 12; y <= p.by1 + 12; y += sy) {
        ASSERT_EQ(p.CC(x, y), full(x, y)) << "at " << x << ", " << y;
        touching += full(x, y);
      }
    }
    EXPECT_GT(touching, 0);
  }
}

}  // namespace
}  // namespace zk
