// Finding the object under a point by the drawn sizes of the objects.
#include "app/editor/model/hit.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

using namespace level_file;

// Distance from (x, y) to the segment from a to b.
double SegmentDistance(double x, double y, const Record& a, const Record& b) {
  const double vx = b.x - a.x, vy = b.y - a.y, q = vx * vx + vy * vy;
  const double t = q == 0 ? 0 : std::clamp(((x - a.x) * vx + (y - a.y) * vy) / q, 0.0, 1.0);
  return std::hypot(x - a.x - t * vx, y - a.y - t * vy);
}

struct Best {
  EdHit hit;
  double score = 3;  // distance over reach (at most 1 within reach), walls 1 more

  // Later candidates win ties: they are drawn over the earlier ones.
  void Offer(double distance, int reach, EdHit::Kind kind, std::size_t record, int polygon = -1) {
    if (distance > reach) return;
    // A wall only where nothing else is: its corners are drawn over it.
    const double score_now = distance / reach + (kind == EdHit::kWall ? 1 : 0);
    if (score_now > score) return;
    score = score_now;
    hit = {kind, record, polygon};
  }
};

}  // namespace

EdHit FindHit(const std::vector<Record>& records, const std::vector<std::vector<std::size_t>>& polygons, int x,
              int y) {
  Best best;
  const auto distance = [x, y](const Record& r) { return std::hypot(double(x - r.x), double(y - r.y)); };
  // In the order the level is drawn: walls, corners, masses, goals, the ball.
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const auto& corners = polygons[p];
    for (std::size_t k = 1; k < corners.size(); ++k) {
      const double d = SegmentDistance(x, y, records[corners[k - 1]], records[corners[k]]);
      best.Offer(d, kHitWall, EdHit::kWall, corners[k - 1], static_cast<int>(p));
    }
  }
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    for (std::size_t i : polygons[p]) best.Offer(distance(records[i]), kHitCorner, EdHit::kCorner, i, static_cast<int>(p));
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].op == kMass) best.Offer(distance(records[i]), kHitMass, EdHit::kMass, i);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].op == kGoal) best.Offer(distance(records[i]), kHitGoal, EdHit::kGoal, i);
  }
  // Only the last start record places the ball.
  for (std::size_t i = records.size(); i-- > 0;) {
    if (records[i].op != kStart) continue;
    best.Offer(distance(records[i]), kHitStart, EdHit::kStart, i);
    break;
  }
  return best.hit;
}

}  // namespace zk
