// The form the editor keeps records in, and levels compared by what the
// game builds of them.
#include "app/editor/model/form.h"

#include <optional>
#include <tuple>

namespace zk {
namespace {

using namespace level_file;

// Every polygon start followed by a corner before the next start, and no
// corner before the first start: the k-th start then begins polygon k.
bool InEditorForm(const std::vector<Record>& records) {
  bool started = false, empty = false;
  for (const Record& r : records) {
    if (r.op == kPolygon) {
      if (empty) return false;
      started = empty = true;
    } else if (r.op == kCorner) {
      if (!started) return false;
      empty = false;
    }
  }
  return !empty;
}

// What the game builds from records (TL::FromRecords): the start the last
// start record sets, the masses and goals in their order, each polygon's
// corners in order. Skipped opcodes build nothing.
struct Meaning {
  std::optional<std::pair<int, int>> start;
  std::vector<std::tuple<int, int, int, int>> masses;
  std::vector<std::pair<int, int>> goals;
  std::vector<std::vector<std::pair<int, int>>> polygons;

  explicit Meaning(const std::vector<Record>& records) {
    for (const Record& r : records) {
      if (r.op == kStart) start = {r.x, r.y};
      if (r.op == kMass) masses.emplace_back(r.x, r.y, r.colour, r.group);
      if (r.op == kGoal) goals.emplace_back(r.x, r.y);
    }
    for (const auto& corners : PolygonsOfRecords(records)) {
      polygons.emplace_back();
      for (std::size_t i : corners) polygons.back().emplace_back(records[i].x, records[i].y);
    }
  }
  bool operator==(const Meaning&) const = default;
};

}  // namespace

std::vector<std::vector<std::size_t>> PolygonsOfRecords(const std::vector<Record>& records) {
  std::vector<std::vector<std::size_t>> polygons;
  PolygonNumbering numbering;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int op = records[i].op;
    if (op == kPolygon) numbering.Start();
    if (op != kCorner) continue;
    const auto p = static_cast<std::size_t>(numbering.Corner());
    if (p == polygons.size()) polygons.emplace_back();
    polygons[p].push_back(i);
  }
  return polygons;
}

std::vector<Record> EditorForm(const std::vector<Record>& records) {
  if (InEditorForm(records)) return records;
  std::vector<Record> out;
  std::vector<std::vector<Record>> polygons;
  PolygonNumbering numbering;
  for (const Record& r : records) {
    if (r.op == kPolygon) {
      numbering.Start();
    } else if (r.op == kCorner) {
      const int p = numbering.Corner();
      if (static_cast<std::size_t>(p) == polygons.size()) polygons.emplace_back();
      polygons[static_cast<std::size_t>(p)].push_back(r);
    } else {
      out.push_back(r);
    }
  }
  for (const auto& corners : polygons) {
    out.push_back({kPolygon});
    out.insert(out.end(), corners.begin(), corners.end());
  }
  return out;
}

bool SameLevel(const std::vector<Record>& a, const std::vector<Record>& b) { return Meaning(a) == Meaning(b); }

}  // namespace zk
