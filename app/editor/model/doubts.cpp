// Why a level may have no solution, as far as the editor can see.
#include "app/editor/model/doubts.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "world/level.h"
#include "world/world_state.h"

namespace zk {
namespace {

using namespace level_file;

Str At(int x, int y) { return IntToStr(x) + u", " + IntToStr(y); }

// The cells a ball may be in without touching an obstacle, over the field
// and a margin round it (the ball may leave the field and come back): 4
// pixels each, 8-connected. A cell counts as free when a ball of a radius
// 3 pixels smaller touches nothing at its centre, so every way a real ball
// can take runs through free cells (no cell centre lies further than 2.83
// pixels from a point of it): a goal no free cell reaches is walled in.
class Ways {
 public:
  static constexpr int kCell = 4, kX0 = -16, kY0 = kFieldTop - 16;
  static constexpr int kW = (kFieldRight + 16 - kX0) / kCell, kH = (kFieldBottom + 16 - kY0) / kCell;
  static constexpr int kShrink = 3;  // pixels off the ball's radius

  explicit Ways(const TL& level) : blocked_(kW * kH, false), seen_(kW * kH, false) {
    constexpr int r = kBallRadius - kShrink;
    constexpr int reach = r + kObstacleMargin + 1;
    for (const TP& p : level.ps) {
      for (const auto& c : p.cs) {
        Block(c->px - reach, c->py - reach, c->px + reach, c->py + reach,
              [&c](double x, double y) { return c->Co(x, y, r) != 0; });
      }
      for (const auto& w : p.ws) {
        Block(std::min(w->c1->px, w->c2->px) - reach, std::min(w->c1->py, w->c2->py) - reach,
              std::max(w->c1->px, w->c2->px) + reach, std::max(w->c1->py, w->c2->py) + reach,
              [&w](double x, double y) { return w->Co(x, y, r) != 0; });
      }
    }
  }

  // Every free cell a ball starting at (x, y) can get to.
  void From(int x, int y) {
    const int cx = (x - kX0) / kCell, cy = (y - kY0) / kCell;
    if (!Inside(cx, cy) || blocked_[Index(cx, cy)]) return;
    std::deque<int> next = {Index(cx, cy)};
    seen_[Index(cx, cy)] = true;
    while (!next.empty()) {
      const int at = next.front();
      next.pop_front();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = at % kW + dx, ny = at / kW + dy;
          if (!Inside(nx, ny) || blocked_[Index(nx, ny)] || seen_[Index(nx, ny)]) continue;
          seen_[Index(nx, ny)] = true;
          next.push_back(Index(nx, ny));
        }
      }
    }
  }

  // A ball in a reached cell touches the goal at (x, y) (reach pixels round
  // it), allowing for the cell's size.
  bool Reaches(int x, int y, int reach) const {
    const int margin = reach + kCell;
    for (int cy = std::max(0, (y - margin - kY0) / kCell); cy <= std::min(kH - 1, (y + margin - kY0) / kCell); ++cy) {
      for (int cx = std::max(0, (x - margin - kX0) / kCell); cx <= std::min(kW - 1, (x + margin - kX0) / kCell); ++cx) {
        if (seen_[Index(cx, cy)] && WithinReach(Centre(cx, kX0), Centre(cy, kY0), x, y, reach + kShrink)) return true;
      }
    }
    return false;
  }

 private:
  static int Index(int cx, int cy) { return cy * kW + cx; }
  static bool Inside(int cx, int cy) { return cx >= 0 && cy >= 0 && cx < kW && cy < kH; }
  static double Centre(int c, int origin) { return origin + c * kCell + kCell / 2.0; }

  template <typename Touches>
  void Block(int x0, int y0, int x1, int y1, const Touches& touches) {
    const int cx0 = std::max(0, (x0 - kX0) / kCell), cx1 = std::min(kW - 1, (x1 - kX0) / kCell);
    const int cy0 = std::max(0, (y0 - kY0) / kCell), cy1 = std::min(kH - 1, (y1 - kY0) / kCell);
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx) {
        if (!blocked_[Index(cx, cy)] && touches(Centre(cx, kX0), Centre(cy, kY0))) blocked_[Index(cx, cy)] = true;
      }
    }
  }

  std::vector<bool> blocked_, seen_;
};

}  // namespace

std::vector<EdDoubt> LevelDoubts(const std::vector<Record>& records) {
  std::vector<EdDoubt> doubts;
  const std::unique_ptr<TL> level = TL::FromRecords(records, u"");
  // The masses: which groups of each colour have one, and which come into
  // play (group 0, then each next one while the one before has a mass).
  std::set<int> groups[2];
  for (const TM& m : level->ms) {
    if (m.t == TM::kRed || m.t == TM::kBlue) groups[m.t].insert(m.i);
  }
  if (!level->ms.empty() && !groups[0].count(0) && !groups[1].count(0)) {
    doubts.push_back({u"Keine Masse hat Gruppe 1, zu Beginn zieht also nichts.", level->ms[0].px, level->ms[0].py});
  }
  std::set<std::pair<int, int>> told;  // colour and group named already
  for (const TM& m : level->ms) {
    if (m.t != TM::kRed && m.t != TM::kBlue) {
      doubts.push_back({u"Masse bei " + At(m.px, m.py) + u" hat keine Farbe, die zieht.", m.px, m.py});
      continue;
    }
    int missing = 0;
    while (missing < m.i && groups[m.t].count(missing)) ++missing;
    if (missing == m.i || !told.insert({m.t, m.i}).second) continue;
    doubts.push_back({Str(m.t == TM::kRed ? u"Rote" : u"Blaue") + u" Masse bei " + At(m.px, m.py) +
                          u" kommt nie ins Spiel (Gruppe " + IntToStr(missing + 1) + u" fehlt).",
                      m.px, m.py});
  }
  if (!level->b) return doubts;
  for (const TP& p : level->ps) {
    if (p.CC(level->sx, level->sy)) {
      doubts.push_back({u"Der Start berührt ein Hindernis.", level->sx, level->sy});
      return doubts;
    }
  }
  Ways ways(*level);
  ways.From(level->sx, level->sy);
  for (const TG& g : level->gs) {
    if (!ways.Reaches(g.px, g.py, kGoalReach)) {
      doubts.push_back({u"Kein Weg führt zum Ziel bei " + At(g.px, g.py) + u".", g.px, g.py});
    }
  }
  return doubts;
}

}  // namespace zk
