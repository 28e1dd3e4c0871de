// The editor's level: its changes on the level file's records, their undo
// and redo, moves as one step, the history's length, what lies under a
// point, and the form loaded records are kept in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "app/editor/model/draft_form.h"
#include "app/editor/model/model.h"
#include "world/level.h"

namespace zk {
namespace {

using namespace level_file;
using Records = std::vector<Record>;

Record Start(int x, int y) { return {kStart, x, y}; }
Record Poly() { return {kPolygon}; }
Record Corner(int x, int y) { return {kCorner, x, y}; }
Record Mass(int x, int y, int colour, int group) { return {kMass, x, y, colour, group}; }
Record Goal(int x, int y) { return {kGoal, x, y}; }

std::string Show(const Records& records) {
  std::ostringstream out;
  for (const Record& r : records) out << "[" << r.op << " " << r.x << "," << r.y << " " << r.colour << "/" << r.group << "]";
  return out.str();
}

// A level of a start, a mass, a goal and a closed triangle (the first
// corner repeated) with a goal between its corners.
Records Sample() {
  return {Start(100, 300), Mass(600, 300, 0, 0), Poly(), Corner(200, 200), Corner(300, 200), Goal(500, 500),
          Corner(250, 250), Corner(200, 200)};
}

struct Case {
  const char* what;
  std::function<void(EdModel&)> change;
  Records after;
  int open = -1;      // the open polygon afterwards
  bool dirty = true;  // the change leaves the level other than loaded
};

// Every change, undone, gives the records back, and redone gives its result
// again, open polygon included.
TEST(EditorModel, EveryChangeUndoesAndRedoes) {
  const Records sample = Sample();
  const Case cases[] = {
      {"start moves", [](EdModel& m) { m.SetStart(150, 320); },
       {Start(150, 320), Mass(600, 300, 0, 0), Poly(), Corner(200, 200), Corner(300, 200), Goal(500, 500),
        Corner(250, 250), Corner(200, 200)}},
      {"mass added", [](EdModel& m) { m.AddMass(10, 90, 1, 7); }, [&] { Records r = sample; r.push_back(Mass(10, 90, 1, 7)); return r; }()},
      {"goal added", [](EdModel& m) { m.AddGoal(700, 100); }, [&] { Records r = sample; r.push_back(Goal(700, 100)); return r; }()},
      {"new polygon opens", [](EdModel& m) { m.AddCorner(50, 550); },
       [&] { Records r = sample; r.push_back(Poly()); r.push_back(Corner(50, 550)); return r; }(), 1},
      {"second corner joins it",
       [](EdModel& m) { m.AddCorner(50, 550); m.AddCorner(90, 550); },
       [&] { Records r = sample; r.push_back(Poly()); r.push_back(Corner(50, 550)); r.push_back(Corner(90, 550)); return r; }(), 1},
      {"closed outline repeats the first corner",
       [](EdModel& m) { m.AddCorner(50, 550); m.AddCorner(90, 550); m.AddCorner(70, 500); m.EndOpen(true); },
       [&] { Records r = sample; for (Record c : {Poly(), Corner(50, 550), Corner(90, 550), Corner(70, 500), Corner(50, 550)}) r.push_back(c); return r; }()},
      {"open line stays open", [](EdModel& m) { m.AddCorner(50, 550); m.AddCorner(90, 550); m.EndOpen(false); },
       [&] { Records r = sample; r.push_back(Poly()); r.push_back(Corner(50, 550)); r.push_back(Corner(90, 550)); return r; }()},
      {"backspace takes the last corner, then the polygon",
       [](EdModel& m) { m.AddCorner(50, 550); m.AddCorner(90, 550); m.RemoveLastCorner(); m.RemoveLastCorner(); }, sample,
       -1, false},
      {"mass deleted", [](EdModel& m) { m.Delete(m.HitAt(600, 300)); },
       {Start(100, 300), Poly(), Corner(200, 200), Corner(300, 200), Goal(500, 500), Corner(250, 250), Corner(200, 200)}},
      {"start deleted", [](EdModel& m) { m.Delete(m.HitAt(100, 300)); },
       {Mass(600, 300, 0, 0), Poly(), Corner(200, 200), Corner(300, 200), Goal(500, 500), Corner(250, 250), Corner(200, 200)}},
      {"the outline's first corner goes with its copy at the end", [](EdModel& m) { m.Delete(m.HitAt(200, 200)); },
       {Start(100, 300), Mass(600, 300, 0, 0), Poly(), Corner(300, 200), Corner(250, 250), Goal(500, 500)}},
      {"a wall of the outline opens it there, and the goal among its corners stays",
       [](EdModel& m) { m.Delete(m.HitAt(250, 200)); },
       {Start(100, 300), Mass(600, 300, 0, 0), Poly(), Corner(300, 200), Corner(250, 250), Corner(200, 200),
        Goal(500, 500)}},
      {"the whole polygon at once", [](EdModel& m) { m.DeletePolygon(m.HitAt(250, 200)); },
       {Start(100, 300), Mass(600, 300, 0, 0), Goal(500, 500)}},
      {"draft over it", [](EdModel& m) { m.Replace({Start(1, 90), Poly(), Corner(5, 100), Poly(), Corner(9, 99)}, u"Neu"); },
       {Start(1, 90), Poly(), Corner(5, 100), Poly(), Corner(9, 99)}},
      {"name", [](EdModel& m) { m.SetName(u"Käfig 2"); }, sample},
      {"a move", [](EdModel& m) { m.BeginMove(); m.Move(1, 610, 310); m.Move(1, 620, 320); m.EndMove(); },
       {Start(100, 300), Mass(620, 320, 0, 0), Poly(), Corner(200, 200), Corner(300, 200), Goal(500, 500),
        Corner(250, 250), Corner(200, 200)}},
  };
  for (const Case& c : cases) {
    EdModel model;
    model.Load(sample, u"Probe");
    c.change(model);
    EXPECT_EQ(Show(model.Records()), Show(c.after)) << c.what;
    EXPECT_EQ(model.Now().open, c.open) << c.what;
    EXPECT_EQ(model.Dirty(), c.dirty) << c.what;
    const EdState changed = model.Now();
    while (model.Undo()) {
    }
    EXPECT_EQ(Show(model.Records()), Show(sample)) << c.what << ", undone";
    EXPECT_EQ(model.Now().name, u"Probe") << c.what;
    EXPECT_EQ(model.Now().open, -1) << c.what;
    EXPECT_FALSE(model.Dirty()) << c.what << ": the loaded state again";
    while (model.Redo()) {
    }
    EXPECT_TRUE(model.Now() == changed) << c.what << ", redone: " << Show(model.Records());
  }
}

TEST(EditorModel, UndoWalksBackThroughAPolygonCornerByCorner) {
  EdModel model;
  model.Load({}, u"");
  model.AddCorner(10, 100);
  model.AddCorner(20, 100);
  model.AddCorner(30, 100);
  model.EndOpen(false);
  model.AddGoal(400, 400);
  ASSERT_EQ(model.UndoSteps(), 5u);
  model.Undo();  // the goal
  EXPECT_EQ(model.Now().open, -1);
  model.Undo();  // the end: the polygon is open again
  EXPECT_EQ(model.Now().open, 0);
  model.Undo();  // its third corner
  EXPECT_EQ(Show(model.Records()), Show({Poly(), Corner(10, 100), Corner(20, 100)}));
  EXPECT_EQ(model.Now().open, 0);
  // Another corner now goes into the open polygon, and redo has nothing left.
  model.AddCorner(40, 100);
  EXPECT_EQ(Show(model.Records()), Show({Poly(), Corner(10, 100), Corner(20, 100), Corner(40, 100)}));
  EXPECT_FALSE(model.Redo());
}

// A corner goes into its own polygon even when others follow it in the file.
TEST(EditorModel, ACornerJoinsTheOpenPolygonBeforeTheNextOne) {
  EdModel model;
  model.Load({}, u"");
  model.AddCorner(10, 100);
  model.AddCorner(60, 100);
  model.EndOpen(false);
  model.AddCorner(50, 500);
  model.AddCorner(60, 500);
  model.EndOpen(false);
  model.Undo();
  model.Undo();
  model.Undo();
  model.Undo();  // back to the first polygon open, the second gone
  model.Redo();
  model.Redo();
  model.Redo();  // the second polygon's corners again, the first one ended
  EXPECT_EQ(model.Polygons().size(), 2u);
  // Deleting the first polygon renumbers the open second one.
  model.Delete(model.HitAt(35, 100));
  EXPECT_EQ(model.Now().open, 0);
  model.AddCorner(70, 500);
  EXPECT_EQ(Show(model.Records()), Show({Poly(), Corner(50, 500), Corner(60, 500), Corner(70, 500)}));
}

// What a deletion on a polygon takes: one corner (its neighbours joined),
// one wall (an open line splits in two, a closed outline opens there), or
// with DeletePolygon all of it; a part left with one corner goes too, and
// the polygons after a split move on by one.
TEST(EditorModel, DeletingOnAPolygonTakesOneCornerOrOneWall) {
  // An open line of four corners, a closed triangle after it.
  const Records line = {Poly(),           Corner(100, 100), Corner(200, 100), Corner(300, 100), Corner(400, 100),
                        Poly(),           Corner(100, 400), Corner(200, 400), Corner(150, 500), Corner(100, 400)};
  struct Delete {
    const char* what;
    int x, y;
    bool whole;
    Records after;
  };
  const Delete cases[] = {
      {"a middle corner: its neighbours join", 200, 100, false,
       {Poly(), Corner(100, 100), Corner(300, 100), Corner(400, 100), Poly(), Corner(100, 400), Corner(200, 400),
        Corner(150, 500), Corner(100, 400)}},
      {"the middle wall: two lines", 250, 100, false,
       {Poly(), Corner(100, 100), Corner(200, 100), Poly(), Corner(300, 100), Corner(400, 100), Poly(),
        Corner(100, 400), Corner(200, 400), Corner(150, 500), Corner(100, 400)}},
      {"the first wall: its lone corner goes", 150, 100, false,
       {Poly(), Corner(200, 100), Corner(300, 100), Corner(400, 100), Poly(), Corner(100, 400), Corner(200, 400),
        Corner(150, 500), Corner(100, 400)}},
      {"a wall of the outline: one line round the rest", 175, 450, false,
       {Poly(), Corner(100, 100), Corner(200, 100), Corner(300, 100), Corner(400, 100), Poly(), Corner(150, 500),
        Corner(100, 400), Corner(200, 400)}},
      {"the outline's corner and its twin: a line back and forth", 100, 400, false,
       {Poly(), Corner(100, 100), Corner(200, 100), Corner(300, 100), Corner(400, 100), Poly(), Corner(200, 400),
        Corner(150, 500)}},
      {"the whole line", 250, 100, true,
       {Poly(), Corner(100, 400), Corner(200, 400), Corner(150, 500), Corner(100, 400)}},
  };
  for (const Delete& c : cases) {
    EdModel model;
    model.Load(line, u"");
    const EdHit hit = model.HitAt(c.x, c.y);
    ASSERT_TRUE(hit.kind == EdHit::kCorner || hit.kind == EdHit::kWall) << c.what;
    c.whole ? model.DeletePolygon(hit) : model.Delete(hit);
    EXPECT_EQ(Show(model.Records()), Show(c.after)) << c.what;
    EXPECT_EQ(model.UndoSteps(), 1u) << c.what;
  }
  // A two-corner line loses a corner: nothing of it is left.
  EdModel model;
  model.Load({Poly(), Corner(100, 100), Corner(200, 100)}, u"");
  model.Delete(model.HitAt(200, 100));
  EXPECT_EQ(Show(model.Records()), "");
  // The open polygon after a split one keeps taking the corners.
  model.Load({Poly(), Corner(100, 100), Corner(200, 100), Corner(300, 100)}, u"");
  model.AddCorner(100, 500);
  ASSERT_EQ(model.Now().open, 1);
  model.Delete(model.HitAt(250, 100));
  EXPECT_EQ(model.Now().open, 1) << Show(model.Records());
  model.Delete(model.HitAt(150, 100));
  EXPECT_EQ(model.Now().open, 0) << Show(model.Records());
  model.AddCorner(150, 500);
  EXPECT_EQ(Show(model.Records()), Show({Poly(), Corner(100, 500), Corner(150, 500)}));
}

// The revision moves with every change of what the level shows, and only
// then: a picture built for one revision is the level's picture.
TEST(EditorModel, TheRevisionMovesWithEveryChangeAndOnlyThen) {
  EdModel model;
  model.Load({Start(400, 340)}, u"");
  std::uint64_t seen = model.Revision();
  const auto moved = [&] {
    const bool changed = model.Revision() != seen;
    seen = model.Revision();
    return changed;
  };
  model.HitAt(400, 340);
  model.Corners(0);
  EXPECT_FALSE(moved()) << "looking changes nothing";
  model.SetName(u"");
  EXPECT_FALSE(moved()) << "the same name";
  model.EndOpen(false);
  model.RemoveLastCorner();
  model.Delete({});
  EXPECT_FALSE(moved()) << "nothing to end, take or delete";
  model.AddGoal(500, 300);
  EXPECT_TRUE(moved());
  model.BeginMove();
  model.Move(1, 510, 300);
  EXPECT_TRUE(moved()) << "each step of a drag";
  model.EndMove();
  model.Undo();
  EXPECT_TRUE(moved());
  EXPECT_TRUE(model.Redo());
  EXPECT_TRUE(moved());
  const std::uint64_t before_load = model.Revision();
  model.Load({Start(400, 340)}, u"");
  EXPECT_GT(model.Revision(), before_load) << "a level loaded again is a new picture";
}

// Two files build the same level when the game makes the same objects of
// them, whatever the order of the records of different kinds.
TEST(EditorModel, SameLevelComparesWhatTheGameBuilds) {
  const Records level = {Start(100, 300), Mass(600, 300, 0, 0), Poly(), Corner(200, 200), Corner(300, 200),
                         Goal(500, 500), Mass(700, 300, 1, 1)};
  struct Case {
    const char* what;
    Records other;
    bool same;
  };
  const Case cases[] = {
      {"itself", level, true},
      {"kinds in another order",
       {Poly(), Corner(200, 200), Goal(500, 500), Mass(600, 300, 0, 0), Corner(300, 200), Mass(700, 300, 1, 1),
        Start(100, 300)},
       true},
      {"a start moved over by a later one", [&] { Records r = level; r.insert(r.begin(), Start(1, 2)); return r; }(), true},
      {"skipped opcodes", [&] { Records r = level; r.push_back({9}); return r; }(), true},
      {"masses swapped", {Start(100, 300), Mass(700, 300, 1, 1), Poly(), Corner(200, 200), Corner(300, 200),
                          Goal(500, 500), Mass(600, 300, 0, 0)}, false},
      {"another group", [&] { Records r = level; r[1].group = 1; return r; }(), false},
      {"corners reversed", {Start(100, 300), Mass(600, 300, 0, 0), Poly(), Corner(300, 200), Corner(200, 200),
                            Goal(500, 500), Mass(700, 300, 1, 1)}, false},
      {"the corners in two polygons", [&] { Records r = level; r.insert(r.begin() + 4, Poly()); return r; }(), false},
      {"a goal more", [&] { Records r = level; r.push_back(Goal(500, 500)); return r; }(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameLevel(level, c.other), c.same) << c.what << ": " << Show(c.other);
    EXPECT_EQ(SameLevel(c.other, level), c.same) << c.what;
  }
}

TEST(EditorModel, KeepsTheLast256StepsAndAMoveIsOne) {
  EdModel model;
  model.Load({Start(400, 340)}, u"");
  for (int i = 0; i < 300; ++i) model.AddGoal(100 + i, 200);
  EXPECT_EQ(model.UndoSteps(), EdModel::kUndoSteps);
  int undone = 0;
  while (model.Undo()) ++undone;
  EXPECT_EQ(undone, 256);
  EXPECT_EQ(model.Records().size(), 1u + 300 - 256);
  EXPECT_TRUE(model.Dirty());  // the loaded state is out of reach

  model.Load({Start(400, 340)}, u"");
  model.BeginMove();
  model.EndMove();  // a move that moved nothing is no step
  EXPECT_EQ(model.UndoSteps(), 0u);
  model.BeginMove();
  for (int x = 401; x < 450; ++x) model.Move(0, x, 340);
  model.EndMove();
  EXPECT_EQ(model.UndoSteps(), 1u);
  model.Undo();
  EXPECT_EQ(model.Records()[0].x, 400);
  model.SetName(u"");  // no change, no step
  EXPECT_EQ(model.UndoSteps(), 0u);

  // A change in the middle of a drag (Backspace on the open polygon): the
  // drag is a step of its own, and what it holds by number moves no more.
  model.Load({Start(400, 340), Mass(600, 300, 0, 0)}, u"");
  model.AddCorner(100, 100);
  model.AddCorner(200, 100);
  const Records before = model.Records();
  const auto mass = static_cast<std::size_t>(
      std::find_if(before.begin(), before.end(), [](const Record& r) { return r.op == kMass; }) - before.begin());
  Records dragged = before;
  dragged[mass].x = dragged[mass].y = 500;
  model.BeginMove();
  model.Move(mass, 500, 500);
  model.RemoveLastCorner();
  EXPECT_FALSE(model.Moving());
  model.Move(mass, 10, 10);
  EXPECT_EQ(model.Records().size(), before.size() - 1);
  for (const Record& r : model.Records()) {
    if (r.op == kMass) {
      EXPECT_TRUE(r.x == 500 && r.y == 500) << Show(model.Records());
    }
  }
  model.Undo();
  EXPECT_EQ(Show(model.Records()), Show(dragged));
  model.Undo();
  EXPECT_EQ(Show(model.Records()), Show(before));
}

// A draft reads back as it was kept, and bytes that are no draft read as
// none: another first line, a broken name or flag, no level after them.
TEST(EditorModel, ADraftReadsBackAsKeptAndNothingElseReadsAsOne) {
  const EdDraftForm draft{Sample(), u"Käfig 2", true, false};
  const std::string bytes = EncodeDraft(draft);
  EXPECT_EQ(bytes.substr(0, 36), "Zugkraft-Entwurf 1\nK\xC3\xA4" "fig 2\n1 0\nMVQ2");
  const auto back = DecodeDraft(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(Show(back->records), Show(draft.records));
  EXPECT_EQ(back->name, draft.name);
  EXPECT_TRUE(back->named);
  EXPECT_FALSE(back->saved);
  // A name with a line break in it (a file's name) cannot break the lines.
  const auto odd = DecodeDraft(EncodeDraft({{}, u"a\nb", false, true}));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->name, u"a?b");
  EXPECT_TRUE(odd->saved);
  const std::string level = EncodeLevel(Sample());
  const std::string broken[] = {
      "",
      level,
      "Zugkraft-Entwurf 2\nx\n0 0\n" + level,
      "Zugkraft-Entwurf 1\nx\n0 2\n" + level,
      "Zugkraft-Entwurf 1\nx\n00\n" + level,
      "Zugkraft-Entwurf 1\nx\r\n0 0\n" + level,
      "Zugkraft-Entwurf 1\nx\n0 0\n",
      "Zugkraft-Entwurf 1\nx\n0 0\n" + level.substr(0, level.size() - 1),
      "Zugkraft-Entwurf 1\nx",
  };
  for (const std::string& b : broken) EXPECT_FALSE(DecodeDraft(b)) << b;
}

// Under a point: the object whose centre is nearest for its size; a small
// mass inside a goal's ring can be taken, the goal around it elsewhere.
TEST(EditorModel, HitsTheObjectNearestForItsSize) {
  EdModel model;
  model.Load({Goal(400, 300), Mass(410, 300, 1, 0), Poly(), Corner(100, 100), Corner(200, 100), Start(700, 500)},
             u"");
  struct Probe {
    int x, y;
    EdHit::Kind kind;
    std::size_t record;
  };
  const Probe probes[] = {
      {410, 300, EdHit::kMass, 1},  {392, 300, EdHit::kGoal, 0},   {400, 321, EdHit::kGoal, 0},
      {400, 324, EdHit::kNone, 0},  {103, 101, EdHit::kCorner, 3}, {150, 104, EdHit::kWall, 3},
      {150, 106, EdHit::kNone, 0},  {705, 505, EdHit::kStart, 5},
  };
  for (const Probe& p : probes) {
    const EdHit hit = model.HitAt(p.x, p.y);
    EXPECT_EQ(hit.kind, p.kind) << p.x << "," << p.y;
    if (hit.kind == p.kind && p.kind != EdHit::kNone) {
      EXPECT_EQ(hit.record, p.record) << p.x << "," << p.y;
    }
  }
}

// Records whose polygon starts do not each begin one polygon are rebuilt
// into a form that builds the same level; others stay as they are.
TEST(EditorModel, LoadedRecordsBuildTheSameLevel) {
  const Records odd = {Corner(5, 5), Poly(), Poly(), Corner(10, 10), Corner(20, 20), Mass(1, 2, 0, 0),
                       Poly(), Goal(3, 4), Corner(30, 30), {9}, Start(7, 8)};
  const Records form = EditorForm(odd);
  EXPECT_NE(Show(form), Show(odd));
  EXPECT_EQ(Show(EditorForm(form)), Show(form));
  const auto a = TL::FromRecords(odd, u"a");
  const auto b = TL::FromRecords(form, u"a");
  ASSERT_EQ(a->ps.size(), b->ps.size());
  for (std::size_t p = 0; p < a->ps.size(); ++p) {
    ASSERT_EQ(a->ps[p].cs.size(), b->ps[p].cs.size()) << p;
    for (std::size_t k = 0; k < a->ps[p].cs.size(); ++k) {
      EXPECT_EQ(a->ps[p].cs[k]->px, b->ps[p].cs[k]->px);
      EXPECT_EQ(a->ps[p].cs[k]->py, b->ps[p].cs[k]->py);
    }
  }
  EXPECT_EQ(a->ms.size(), b->ms.size());
  EXPECT_EQ(a->gs.size(), b->gs.size());
  EXPECT_EQ(a->sx, b->sx);
  // A polygon added afterwards is a polygon of its own.
  EdModel model;
  model.Load(odd, u"");
  model.AddCorner(40, 40);
  model.AddCorner(50, 50);
  EXPECT_EQ(model.Polygons().size(), a->ps.size() + 1);
  EXPECT_EQ(model.Polygons().back().size(), 2u);

  // Every shipped level stays byte for byte as it is.
  for (const auto& entry : std::filesystem::directory_iterator(ZK_SOURCE_DIR "/data/lvl")) {
    if (entry.path().extension() != ".mvq") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto records = DecodeLevel(bytes).records;
    ASSERT_TRUE(records) << entry.path();
    model.Load(*records, u"");
    EXPECT_EQ(EncodeLevel(model.Records()), bytes) << entry.path();
  }
}

}  // namespace
}  // namespace zk
