// The editor's level: its records, the changes on them and their history.
#include "app/editor/model/model.h"

#include <algorithm>

namespace zk {

using namespace level_file;


// Loading is no undoable step: history is cleared, no polygon is open (-1), and saved_ equals
// now_, so the level counts as unchanged.
void EdModel::Load(std::vector<Record> records, const Str& name) {
  now_ = {EditorForm(records), name, -1};
  saved_ = now_;
  undo_.clear();
  redo_.clear();
  moving_ = false;
  Changed();
}

// An index out of range gives an empty list.
std::vector<std::size_t> EdModel::Corners(int p) const {
  if (p < 0 || static_cast<std::size_t>(p) >= polygons_.size()) return {};
  return polygons_[static_cast<std::size_t>(p)];
}

// A corner hit takes every corner of its polygon at the same spot, so both ends of a closed
// outline go together; a wall hit takes all of the polygon's corners.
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

// Searches from the end, as the last start record is the one that places the ball; -1 when there
// is none.
int EdModel::StartRecord() const {
  for (std::size_t i = now_.records.size(); i-- > 0;) {
    if (now_.records[i].op == kStart) return static_cast<int>(i);
  }
  return -1;
}

// Counting polygon start records finds polygon p because the editor's form makes the k-th start
// begin polygon k; records.size() when p has no start.
std::size_t EdModel::StartOf(int p) const {
  int seen = -1;
  for (std::size_t i = 0; i < now_.records.size(); ++i) {
    if (now_.records[i].op == kPolygon && ++seen == p) return i;
  }
  return now_.records.size();
}

// Every change calls this before touching now_; the history keeps at most kUndoSteps states,
// dropping the oldest, and a new change voids redo.
void EdModel::Step() {
  // A change during a drag (Backspace on the open polygon) ends the drag
  // first, as a step of its own: the drag's remembered records would
  // otherwise name other records after the change.
  if (moving_) EndMove();
  undo_.push_back(now_);
  if (undo_.size() > kUndoSteps) undo_.pop_front();
  redo_.clear();
}

// Must follow every change of the records, or polygons_ would name the wrong indices.
void EdModel::Changed() {
  polygons_ = PolygonsOfRecords(now_.records);
  ++revision_;
}

// An existing start is moved rather than a second one added.
void EdModel::SetStart(int x, int y) {
  Step();
  const int at = StartRecord();
  if (at < 0) {
    now_.records.push_back({kStart, x, y});
  } else {
    now_.records[static_cast<std::size_t>(at)].x = x;
    now_.records[static_cast<std::size_t>(at)].y = y;
  }
  Changed();
}

void EdModel::AddMass(int x, int y, int colour, int group) {
  Step();
  now_.records.push_back({kMass, x, y, colour, group});
  Changed();
}

void EdModel::AddGoal(int x, int y) {
  Step();
  now_.records.push_back({kGoal, x, y});
  Changed();
}

void EdModel::AddCorner(int x, int y) {
  Step();
  // With no open polygon (or a stale index) a new polygon is appended at the end, so its number is
  // the old polygon count.
  if (now_.open < 0 || static_cast<std::size_t>(now_.open) >= polygons_.size()) {
    now_.open = static_cast<int>(polygons_.size());
    now_.records.push_back({kPolygon});
    now_.records.push_back({kCorner, x, y});
  } else {
    // Right after the polygon's last corner, before the next polygon's start.
    const std::size_t last = polygons_[static_cast<std::size_t>(now_.open)].back();
    now_.records.insert(now_.records.begin() + static_cast<std::ptrdiff_t>(last + 1), {kCorner, x, y});
  }
  Changed();
}

// Closing repeats the first corner after the last: corners A B C become A B C A.
void EdModel::EndOpen(bool closed) {
  if (now_.open < 0) return;
  Step();
  const auto p = static_cast<std::size_t>(now_.open);
  now_.open = -1;
  if (closed && p < polygons_.size()) {
    const Record first = now_.records[polygons_[p].front()];
    now_.records.insert(now_.records.begin() + static_cast<std::ptrdiff_t>(polygons_[p].back() + 1), first);
  }
  Changed();
}

void EdModel::RemoveLastCorner() {
  if (now_.open < 0 || static_cast<std::size_t>(now_.open) >= polygons_.size()) return;
  Step();
  const auto& corners = polygons_[static_cast<std::size_t>(now_.open)];
  // The last corner takes its polygon start record with it, so no start is left without a corner.
  if (corners.size() > 1) {
    Erase({corners.back()});
  } else {
    Erase({StartOf(now_.open), corners.back()});
    now_.open = -1;
  }
  Changed();
}

void EdModel::Delete(const EdHit& hit) {
  if (!hit || hit.record >= now_.records.size()) return;
  if (hit.kind == EdHit::kCorner || hit.kind == EdHit::kWall) {
    if (hit.polygon < 0 || static_cast<std::size_t>(hit.polygon) >= polygons_.size()) return;
    const auto& corners = polygons_[static_cast<std::size_t>(hit.polygon)];
    std::vector<Record> kept;
    std::vector<std::vector<Record>> parts;
    // The corners left form one part; with fewer than two, ReplacePolygon drops the polygon.
    if (hit.kind == EdHit::kCorner) {
      const auto taken = CornersTaken(hit);
      for (std::size_t i : corners) {
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) kept.push_back(now_.records[i]);
      }
      parts = {kept};
    } else {
      // The wall from the hit corner to the next one of its polygon.
      const auto at = std::find(corners.begin(), corners.end(), hit.record);
      // The last corner has no wall after it.
      if (at == corners.end() || at + 1 == corners.end()) return;
      const auto k = static_cast<std::size_t>(at - corners.begin());
      std::vector<Record> before, after;
      // Corners 0..k go before, the rest after: in the line A B C D with wall B–C hit (k = 1),
      // before is A B and after is C D, two polygons.
      for (std::size_t j = 0; j < corners.size(); ++j) (j <= k ? before : after).push_back(now_.records[corners[j]]);
      const Record& first = before.front();
      const Record& last = after.empty() ? before.back() : after.back();
      // In the outline A B C A with wall B–C hit, after C A plus before without its first A gives
      // the line C A B.
      if (corners.size() >= 3 && first.x == last.x && first.y == last.y) {
        // A closed outline opens into one line from the wall's far corner
        // round to its near one (the repeated first corner once).
        after.insert(after.end(), before.begin() + 1, before.end());
        parts = {after};
      } else {
        parts = {before, after};
      }
    }
    Step();
    ReplacePolygon(hit.polygon, parts);
    Changed();
    return;
  }
  Step();
  std::vector<std::size_t> gone;
  // Every start record goes, so no earlier one takes over the ball.
  if (hit.kind == EdHit::kStart) {
    for (std::size_t i = 0; i < now_.records.size(); ++i) {
      if (now_.records[i].op == kStart) gone.push_back(i);
    }
  } else {
    gone.push_back(hit.record);
  }
  Erase(gone);
  Changed();
}

void EdModel::DeletePolygon(const EdHit& hit) {
  if ((hit.kind != EdHit::kCorner && hit.kind != EdHit::kWall) || hit.polygon < 0 ||
      static_cast<std::size_t>(hit.polygon) >= polygons_.size()) {
    return;
  }
  Step();
  ReplacePolygon(hit.polygon, {});
  Changed();
}

// Callers check that p is valid and polygons_ is current; the parts take the place of p's start
// record, and parts under two corners make nothing.
void EdModel::ReplacePolygon(int p, const std::vector<std::vector<Record>>& parts) {
  const auto& corners = polygons_[static_cast<std::size_t>(p)];
  const std::size_t start = StartOf(p);
  int made = 0;
  std::vector<Record> out;
  for (std::size_t i = 0; i < now_.records.size(); ++i) {
    if (i == start) {
      for (const auto& part : parts) {
        if (part.size() < 2) continue;
        out.push_back({kPolygon});
        out.insert(out.end(), part.begin(), part.end());
        ++made;
      }
    } else if (std::find(corners.begin(), corners.end(), i) == corners.end()) {
      out.push_back(now_.records[i]);
    }
  }
  now_.records = std::move(out);
  // The polygons after it move by the parts made in its place, less itself.
  if (now_.open == p) now_.open = -1;
  // For example, open polygon 3 after polygon 1 is split in two becomes 4; if polygon 1 is
  // removed, it becomes 2.
  if (now_.open > p) now_.open += made - 1;
}

// The indices refer to the records before the erase; the order is kept, and polygons_ stays stale
// until Changed.
void EdModel::Erase(const std::vector<std::size_t>& records) {
  std::vector<Record> kept;
  for (std::size_t i = 0; i < now_.records.size(); ++i) {
    if (std::find(records.begin(), records.end(), i) == records.end()) kept.push_back(now_.records[i]);
  }
  now_.records = std::move(kept);
}

void EdModel::SetName(const Str& name) {
  // An unchanged name makes no empty undo step.
  if (name == now_.name) return;
  Step();
  now_.name = name;
  Changed();
}

// Unlike Load, this is an undoable step, and saved_ is kept.
void EdModel::Replace(std::vector<Record> records, const Str& name) {
  Step();
  now_ = {EditorForm(records), name, -1};
  Changed();
}

// Move changes records without Step, so a whole drag becomes one undo step in EndMove.
void EdModel::BeginMove() {
  before_move_ = now_;
  moving_ = true;
}

void EdModel::Move(std::size_t record, int x, int y) {
  if (!moving_ || record >= now_.records.size()) return;
  Record& r = now_.records[record];
  // No motion, no new revision.
  if (r.x == x && r.y == y) return;
  r.x = x;
  r.y = y;
  // The polygons keep their corners: only the picture changes.
  ++revision_;
}

void EdModel::EndMove() {
  if (!moving_) return;
  moving_ = false;
  // A drag that ends where it began leaves no step.
  if (before_move_ == now_) return;
  // The step keeps the state before the drag; the level stays as moved.
  const EdState moved = now_;
  // Step pushes now_, so now_ is briefly set back to the state before the drag.
  now_ = before_move_;
  Step();
  now_ = moved;
}

bool EdModel::Undo() {
  // Ending a drag first makes it a step of its own, so this undo takes back the drag.
  if (moving_) EndMove();
  if (undo_.empty()) return false;
  redo_.push_back(now_);
  now_ = undo_.back();
  undo_.pop_back();
  Changed();
  return true;
}

bool EdModel::Redo() {
  if (moving_) EndMove();
  if (redo_.empty()) return false;
  undo_.push_back(now_);
  now_ = redo_.back();
  redo_.pop_back();
  Changed();
  return true;
}

}  // namespace zk
