// The editor's level: its records, the changes on them and their history.
#include "app/editor/model/model.h"

#include <algorithm>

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

}  // namespace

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

void EdModel::Load(std::vector<Record> records, const Str& name) {
  now_ = {EditorForm(records), name, -1};
  saved_ = now_;
  undo_.clear();
  redo_.clear();
  moving_ = false;
}

std::vector<std::vector<std::size_t>> EdModel::Polygons() const {
  std::vector<std::vector<std::size_t>> polygons;
  PolygonNumbering numbering;
  for (std::size_t i = 0; i < now_.records.size(); ++i) {
    const int op = now_.records[i].op;
    if (op == kPolygon) numbering.Start();
    if (op != kCorner) continue;
    const auto p = static_cast<std::size_t>(numbering.Corner());
    if (p == polygons.size()) polygons.emplace_back();
    polygons[p].push_back(i);
  }
  return polygons;
}

std::vector<std::size_t> EdModel::Corners(int p) const {
  auto polygons = Polygons();
  if (p < 0 || static_cast<std::size_t>(p) >= polygons.size()) return {};
  return std::move(polygons[static_cast<std::size_t>(p)]);
}

std::vector<std::size_t> EdModel::CornersTaken(const EdHit& hit) const {
  std::vector<std::size_t> taken;
  if ((hit.kind != EdHit::kCorner && hit.kind != EdHit::kWall) || hit.record >= now_.records.size()) return taken;
  const Record& at = now_.records[hit.record];
  for (std::size_t i : Corners(hit.polygon)) {
    const Record& c = now_.records[i];
    if (hit.kind == EdHit::kWall || (c.x == at.x && c.y == at.y)) taken.push_back(i);
  }
  return taken;
}

int EdModel::StartRecord() const {
  for (std::size_t i = now_.records.size(); i-- > 0;) {
    if (now_.records[i].op == kStart) return static_cast<int>(i);
  }
  return -1;
}

std::size_t EdModel::StartOf(int p) const {
  int seen = -1;
  for (std::size_t i = 0; i < now_.records.size(); ++i) {
    if (now_.records[i].op == kPolygon && ++seen == p) return i;
  }
  return now_.records.size();
}

void EdModel::Step() {
  // A change during a drag (Backspace on the open polygon) ends the drag
  // first, as a step of its own: the drag's remembered records would
  // otherwise name other records after the change.
  if (moving_) EndMove();
  undo_.push_back(now_);
  if (undo_.size() > kUndoSteps) undo_.pop_front();
  redo_.clear();
}

void EdModel::SetStart(int x, int y) {
  Step();
  const int at = StartRecord();
  if (at < 0) {
    now_.records.push_back({kStart, x, y});
  } else {
    now_.records[static_cast<std::size_t>(at)].x = x;
    now_.records[static_cast<std::size_t>(at)].y = y;
  }
}

void EdModel::AddMass(int x, int y, int colour, int group) {
  Step();
  now_.records.push_back({kMass, x, y, colour, group});
}

void EdModel::AddGoal(int x, int y) {
  Step();
  now_.records.push_back({kGoal, x, y});
}

void EdModel::AddCorner(int x, int y) {
  const auto polygons = Polygons();
  Step();
  if (now_.open < 0 || static_cast<std::size_t>(now_.open) >= polygons.size()) {
    now_.records.push_back({kPolygon});
    now_.records.push_back({kCorner, x, y});
    now_.open = static_cast<int>(polygons.size());
    return;
  }
  // Right after the polygon's last corner, before the next polygon's start.
  const std::size_t last = polygons[static_cast<std::size_t>(now_.open)].back();
  now_.records.insert(now_.records.begin() + static_cast<std::ptrdiff_t>(last + 1), {kCorner, x, y});
}

void EdModel::EndOpen(bool closed) {
  if (now_.open < 0) return;
  const auto polygons = Polygons();
  Step();
  const auto p = static_cast<std::size_t>(now_.open);
  now_.open = -1;
  if (!closed || p >= polygons.size()) return;
  const Record first = now_.records[polygons[p].front()];
  now_.records.insert(now_.records.begin() + static_cast<std::ptrdiff_t>(polygons[p].back() + 1), first);
}

void EdModel::RemoveLastCorner() {
  const auto polygons = Polygons();
  if (now_.open < 0 || static_cast<std::size_t>(now_.open) >= polygons.size()) return;
  Step();
  const auto& corners = polygons[static_cast<std::size_t>(now_.open)];
  if (corners.size() > 1) {
    Erase({corners.back()});
    return;
  }
  Erase({StartOf(now_.open), corners.back()});
  now_.open = -1;
}

void EdModel::Delete(const EdHit& hit) {
  if (!hit || hit.record >= now_.records.size()) return;
  const auto polygons = Polygons();
  Step();
  std::vector<std::size_t> gone;
  switch (hit.kind) {
    case EdHit::kStart:
      for (std::size_t i = 0; i < now_.records.size(); ++i) {
        if (now_.records[i].op == kStart) gone.push_back(i);
      }
      break;
    case EdHit::kMass:
    case EdHit::kGoal:
      gone.push_back(hit.record);
      break;
    case EdHit::kCorner:
    case EdHit::kWall: {
      gone = CornersTaken(hit);
      // A polygon left without corners goes with its start; the polygons
      // after it move down by one.
      if (gone.size() == polygons[static_cast<std::size_t>(hit.polygon)].size()) {
        gone.push_back(StartOf(hit.polygon));
        if (now_.open == hit.polygon) now_.open = -1;
        if (now_.open > hit.polygon) --now_.open;
      }
      break;
    }
    case EdHit::kNone:
      break;
  }
  Erase(gone);
}

void EdModel::Erase(const std::vector<std::size_t>& records) {
  std::vector<Record> kept;
  for (std::size_t i = 0; i < now_.records.size(); ++i) {
    if (std::find(records.begin(), records.end(), i) == records.end()) kept.push_back(now_.records[i]);
  }
  now_.records = std::move(kept);
}

void EdModel::SetName(const Str& name) {
  if (name == now_.name) return;
  Step();
  now_.name = name;
}

void EdModel::BeginMove() {
  before_move_ = now_;
  moving_ = true;
}

void EdModel::Move(std::size_t record, int x, int y) {
  if (!moving_ || record >= now_.records.size()) return;
  now_.records[record].x = x;
  now_.records[record].y = y;
}

void EdModel::EndMove() {
  if (!moving_) return;
  moving_ = false;
  if (before_move_ == now_) return;
  const EdState moved = now_;
  now_ = before_move_;
  Step();
  now_ = moved;
}

bool EdModel::Undo() {
  if (moving_) EndMove();
  if (undo_.empty()) return false;
  redo_.push_back(now_);
  now_ = undo_.back();
  undo_.pop_back();
  return true;
}

bool EdModel::Redo() {
  if (moving_) EndMove();
  if (redo_.empty()) return false;
  undo_.push_back(now_);
  now_ = redo_.back();
  redo_.pop_back();
  return true;
}

}  // namespace zk
