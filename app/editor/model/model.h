// The level the editor edits: the level file's records in file order (so an
// unchanged level saves to the very bytes it was read from), its name, and
// the polygon whose corners are being placed. Every change is one step that
// can be undone and redone, and moves the revision on, by which the view
// knows when to build its picture again. Corners join polygons by the game's
// own rule (level_file::PolygonNumbering); a file whose polygon starts do
// not each begin one polygon is first put into that form, which builds the
// same level (form.h). Depends on world/level_file.h.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "app/editor/model/form.h"
#include "app/editor/model/hit.h"
#include "base/str.h"
#include "world/level_file.h"

namespace zk {

// What one step of the editor's history holds.
struct EdState {
  std::vector<level_file::Record> records;
  Str name;
  int open = -1;  // number of the polygon whose corners are being placed; -1 none

  bool operator==(const EdState&) const = default;
};

class EdModel {
 public:
  static constexpr std::size_t kUndoSteps = 256;  // steps kept to undo

  // A level to edit, with an empty history; it counts as saved.
  void Load(std::vector<level_file::Record> records, const Str& name);

  const EdState& Now() const { return now_; }
  const std::vector<level_file::Record>& Records() const { return now_.records; }
  // The corner records of each polygon, by polygon number, in order (kept
  // from the last change, not worked out at every call).
  const std::vector<std::vector<std::size_t>>& Polygons() const { return polygons_; }
  // The corner records of polygon p, in order; none for no such polygon.
  std::vector<std::size_t> Corners(int p) const;
  // The corners a hit on a polygon takes along: a wall all its polygon's
  // corners, a corner those of its polygon on the same spot (a closed
  // outline's first and last). None for other hits.
  std::vector<std::size_t> CornersTaken(const EdHit& hit) const;
  // The record that sets the start (the last start record), or -1.
  int StartRecord() const;
  // What lies under (x, y), drawing-area pixels.
  EdHit HitAt(int x, int y) const { return FindHit(now_.records, polygons_, x, y); }
  // Counts every change of the records or the name, undo and redo included
  // (a drag's every move too); Load starts it anew at a number no earlier
  // revision of this model had.
  std::uint64_t Revision() const { return revision_; }

  // Changes, each one step.
  void SetStart(int x, int y);  // moves the start; a level without one gets one
  void AddMass(int x, int y, int colour, int group);
  void AddGoal(int x, int y);
  // A corner for the open polygon, or the first of a new polygon that opens.
  void AddCorner(int x, int y);
  // Ends the open polygon: closed repeats its first corner (an outline),
  // otherwise it stays an open line. Nothing when none is open.
  void EndOpen(bool closed);
  // Takes the open polygon's last corner away; a polygon without corners
  // goes, and none is open then.
  void RemoveLastCorner();
  // Deletes what a hit found, and no more than that: the start, a mass, a
  // goal; a corner, with its twin on the same spot (a closed outline's first
  // and last), its neighbours joined by a wall; a wall, which opens a closed
  // outline there or splits an open line in two. What is left of a polygon
  // with fewer than two corners goes with it. Drawing a polygon that loses
  // something ends.
  void Delete(const EdHit& hit);
  // Deletes the whole polygon of a corner or wall hit.
  void DeletePolygon(const EdHit& hit);
  void SetName(const Str& name);
  // Records and name as one step (a draft brought back over its level).
  void Replace(std::vector<level_file::Record> records, const Str& name);

  // A move (a drag) is one step however long it lasts: Move places records
  // without a step, EndMove makes the step when anything moved.
  void BeginMove();
  void Move(std::size_t record, int x, int y);
  void EndMove();
  bool Moving() const { return moving_; }

  bool Undo();  // false when there is nothing to undo
  bool Redo();
  std::size_t UndoSteps() const { return undo_.size(); }

  // Records or name differ from the last save (or the load).
  bool Dirty() const { return now_.records != saved_.records || now_.name != saved_.name; }
  void MarkSaved() { saved_ = now_; }

 private:
  void Step();     // keeps the state before a change
  void Changed();  // after a change: the polygons anew, the next revision
  void Erase(const std::vector<std::size_t>& records);  // in one step's change
  // Polygon p made of parts instead (each a list of corners, a polygon of
  // its own in its place; parts under two corners are left out).
  void ReplacePolygon(int p, const std::vector<std::vector<level_file::Record>>& parts);
  // Index of the polygon start record of polygon p (the form Load makes).
  std::size_t StartOf(int p) const;

  EdState now_, saved_, before_move_;
  bool moving_ = false;
  std::deque<EdState> undo_, redo_;
  std::vector<std::vector<std::size_t>> polygons_;
  std::uint64_t revision_ = 0;
};

}  // namespace zk
