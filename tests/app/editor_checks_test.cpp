// The editor's checks before saving, each failure with its message, and the
// rules for what a level's name may hold.
#include <gtest/gtest.h>

#include "app/editor/model/checks.h"
#include "app/editor/model/doubts.h"
#include "app/editor/model/names.h"

namespace zk {
namespace {

using namespace level_file;
using Records = std::vector<Record>;

const Record kStartRec{kStart, 400, 340}, kGoalRec{kGoal, 600, 340}, kMassRec{kMass, 700, 340, 0, 0};

TEST(EditorChecks, ALevelNeedsEachOfItsPartsInTheField) {
  struct Case {
    const char* what;
    Records records;
    Str message;  // "" when the level can be saved
  };
  const Case cases[] = {
      {"complete", {kStartRec, kGoalRec, kMassRec}, u""},
      {"edges of the field", {{kStart, 0, 80}, {kGoal, 800, 600}, kMassRec, {kPolygon}, {kCorner, 0, 600}, {kCorner, 800, 80}}, u""},
      {"no start", {kGoalRec, kMassRec}, u"Es fehlt der Start (Werkzeug S)."},
      {"no goal", {kStartRec, kMassRec}, u"Es fehlt ein Ziel (Werkzeug Z)."},
      {"no mass", {kStartRec, kGoalRec}, u"Es fehlt eine Masse (Werkzeug R oder B)."},
      {"start in the header band", {{kStart, 400, 79}, kGoalRec, kMassRec}, u"Bei 400, 79 liegt etwas außerhalb des Spielfelds."},
      {"goal right of the field", {kStartRec, {kGoal, 801, 300}, kMassRec}, u"Bei 801, 300 liegt etwas außerhalb des Spielfelds."},
      {"mass below the field", {kStartRec, kGoalRec, {kMass, 10, 601, 1, 2}}, u"Bei 10, 601 liegt etwas außerhalb des Spielfelds."},
      {"corner outside", {kStartRec, kGoalRec, kMassRec, {kPolygon}, {kCorner, 100, 100}, {kCorner, 900, 100}}, u"Bei 900, 100 liegt etwas außerhalb des Spielfelds."},
      {"two goals on one spot", {kStartRec, kGoalRec, kMassRec, {kGoal, 300, 300}, kGoalRec}, u"Bei 600, 340 liegen zwei Ziele aufeinander."},
      {"goals side by side", {kStartRec, kGoalRec, kMassRec, {kGoal, 601, 340}}, u""},
      {"a polygon of one corner", {kStartRec, kGoalRec, kMassRec, {kPolygon}, {kCorner, 100, 100}, {kCorner, 150, 100}, {kPolygon}, {kCorner, 200, 200}}, u"Das Polygon bei 200, 200 braucht mindestens zwei Ecken."},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckLevel(c.records), c.message) << c.what;
}

// A closed square outline of side 2 * half round (x, y), with a gap of gap
// pixels in the middle of its top wall (0: none).
Records Box(int x, int y, int half, int gap = 0) {
  Records r;
  if (gap == 0) {
    r = {{kPolygon}, {kCorner, x - half, y - half}, {kCorner, x + half, y - half}};
  } else {
    r = {{kPolygon}, {kCorner, x - gap / 2, y - half}, {kCorner, x - half, y - half}};
    r.push_back({kCorner, x - half, y + half});
    r.push_back({kCorner, x + half, y + half});
    r.push_back({kCorner, x + half, y - half});
    r.push_back({kCorner, x + gap / 2, y - half});
    return r;
  }
  r.push_back({kCorner, x + half, y + half});
  r.push_back({kCorner, x - half, y + half});
  r.push_back({kCorner, x - half, y - half});
  return r;
}

Records Join(Records a, const Records& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What keeps a level from being solved, as far as the editor can tell, each
// case worked out by hand.
TEST(EditorDoubts, NamesWhatKeepsALevelFromBeingSolved) {
  struct Case {
    const char* what;
    Records records;
    std::vector<Str> doubts;
  };
  const Case cases[] = {
      {"nothing wrong", {kStartRec, kGoalRec, kMassRec}, {}},
      {"a group after a missing one", {kStartRec, kGoalRec, kMassRec, {kMass, 700, 200, 0, 4}, {kMass, 700, 100, 0, 4}},
       {u"Rote Masse bei 700, 200 kommt nie ins Spiel (Gruppe 2 fehlt)."}},
      {"groups in a row come", {kStartRec, kGoalRec, kMassRec, {kMass, 700, 200, 0, 1}, {kMass, 100, 200, 1, 0}}, {}},
      {"the other colour's groups do not count",
       {kStartRec, kGoalRec, kMassRec, {kMass, 100, 200, 1, 1}},
       {u"Blaue Masse bei 100, 200 kommt nie ins Spiel (Gruppe 1 fehlt)."}},
      {"no first group at all", {kStartRec, kGoalRec, {kMass, 700, 340, 1, 2}},
       {u"Keine Masse hat Gruppe 1, zu Beginn zieht also nichts.",
        u"Blaue Masse bei 700, 340 kommt nie ins Spiel (Gruppe 1 fehlt)."}},
      {"a mass of no colour", {kStartRec, kGoalRec, kMassRec, {kMass, 10, 100, 2, 0}},
       {u"Masse bei 10, 100 hat keine Farbe, die zieht."}},
      {"the goal in a closed box", Join({kStartRec, kGoalRec, kMassRec}, Box(600, 340, 40)),
       {u"Kein Weg führt zum Ziel bei 600, 340."}},
      {"the start in a closed box", Join({kStartRec, kGoalRec, kMassRec}, Box(400, 340, 40)),
       {u"Kein Weg führt zum Ziel bei 600, 340."}},
      {"a box with a door", Join({kStartRec, kGoalRec, kMassRec}, Box(600, 340, 40, 30)), {}},
      {"a box whose door lets no ball through", Join({kStartRec, kGoalRec, kMassRec}, Box(600, 340, 40, 8)),
       {u"Kein Weg führt zum Ziel bei 600, 340."}},
      // The goal touched from outside the box: 26 pixels reach over its wall.
      {"a goal just inside the wall", Join({kStartRec, {kGoal, 600, 303}, kMassRec}, Box(600, 340, 40)), {}},
      // The ball may leave the field and come back round the wall's end.
      {"a wall across the whole field",
       {kStartRec, kGoalRec, kMassRec, {kPolygon}, {kCorner, 500, 80}, {kCorner, 500, 600}}, {}},
      {"the start on a wall", {{kStart, 400, 100}, kGoalRec, kMassRec, {kPolygon}, {kCorner, 300, 104}, {kCorner, 500, 104}},
       {u"Der Start berührt ein Hindernis."}},
  };
  for (const Case& c : cases) {
    std::vector<Str> doubts;
    for (const EdDoubt& d : LevelDoubts(c.records)) doubts.push_back(d.text);
    std::string shown;
    for (const Str& d : doubts) shown += ToUtf8(d) + " | ";
    EXPECT_EQ(doubts, c.doubts) << c.what << ": " << shown;
  }
}

TEST(EditorChecks, ANameIsNeitherEmptyNorADeviceNorAShippedLevels) {
  const auto shipped = [](const Str& name) { return SameName(name, u"01 Erster Zug"); };
  const Str device = u"Diesen Namen hält Windows für ein Gerät frei.";
  const struct {
    Str name, message;
  } cases[] = {
      {u"", u"Das Level braucht einen Namen."},
      {u"01 Erster Zug", u"Diesen Namen trägt schon ein Level des Spiels."},
      {u"01 erster zug", u"Diesen Namen trägt schon ein Level des Spiels."},
      {u"01 Erster Zug 2", u""},
      {u"Mein Käfig", u""},
      {u"NUL", device},
      {u"con", device},
      {u"Lpt9", device},
      {u"Nul Level", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckName(c.name, shipped), c.message) << ToUtf8(c.name);
}

// Names compare without case, umlauts too, and nothing else counts as a
// case: ß is no "ss", an accent no plain letter.
TEST(EditorNames, NamesAreTheSameWithoutRegardToCase) {
  const struct {
    Str a, b;
    bool same;
  } cases[] = {
      {u"Mein Level", u"mein level", true},
      {u"ÄRGER ÖL ÜBER", u"ärger öl über", true},
      {u"\u00C0\u00C9\u00DE", u"\u00E0\u00E9\u00FE", true},  // À É Þ, à é þ
      {u"Straße", u"STRASSE", false},
      {u"Käfig", u"Kafig", false},
      {u"\u00D7", u"\u00F7", false},  // × and ÷ are no letters
      {u"Level 1", u"Level 1 ", false},
      {u"Z", u"z", true},
      {u"@", u"`", false},  // the neighbours of A-Z
      {u"[", u"{", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameName(c.a, c.b), c.same) << ToUtf8(c.a) << " / " << ToUtf8(c.b);
    EXPECT_EQ(SameName(c.b, c.a), c.same) << ToUtf8(c.b) << " / " << ToUtf8(c.a);
  }
}

TEST(EditorNames, DeviceNamesInAnyCaseWithOrWithoutAnExtension) {
  const struct {
    Str name;
    bool device;
  } cases[] = {
      {u"CON", true},  {u"prn", true},     {u"Aux", true},      {u"nUl", true},     {u"COM1", true},
      {u"com9", true}, {u"LPT1", true},    {u"lpt9", true},     {u"nul.txt", true}, {u"Con.mvq", true},
      {u"NUL ", true}, {u"aux .x.y", true}, {u"COM0", false},   {u"COM10", false},  {u"LPT", false},
      {u"CONS", false}, {u"Nullpunkt", false}, {u"a.nul", false}, {u"", false},     {u"COMA", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceName(c.name), c.device) << ToUtf8(c.name);
}

// The free name: the first of stem + mark, stem + mark + " 2" ... that is
// free, cut to the longest name without a space before the suffix.
TEST(EditorNames, AFreeNameGetsTheFirstFreeNumber) {
  const auto taken_of = [](std::vector<Str> taken) {
    return [taken](const Str& name) {
      for (const Str& t : taken) {
        if (SameName(t, name)) return false;
      }
      return true;
    };
  };
  EXPECT_EQ(FreeName(u"Mein", u"", taken_of({})), u"Mein");
  EXPECT_EQ(FreeName(u"Mein", u"", taken_of({u"MEIN", u"mein 2"})), u"Mein 3");
  EXPECT_EQ(FreeName(u"01 Eins", u" Kopie", taken_of({})), u"01 Eins Kopie");
  EXPECT_EQ(FreeName(u"01 Eins", u" Kopie", taken_of({u"01 eins kopie"})), u"01 Eins Kopie 2");
  // 32 characters at most: the stem gives way, and no space is left before
  // the suffix.
  const Str long_stem = u"abcdefghijklmnopqrstuvwxy abcdef";
  ASSERT_EQ(long_stem.size(), kMaxNameLength);
  EXPECT_EQ(FreeName(long_stem, u" Kopie", taken_of({})), u"abcdefghijklmnopqrstuvwxy Kopie");
  EXPECT_EQ(FreeName(long_stem, u"", taken_of({long_stem})), u"abcdefghijklmnopqrstuvwxy abcd 2");
  EXPECT_EQ(FreeName(u"x", u"", [](const Str&) { return false; }), u"");
  // Never a device name when free says so.
  EXPECT_EQ(FreeName(u"NUL", u"", [](const Str& n) { return !DeviceName(n); }), u"NUL 2");
}

TEST(EditorChecks, ANameTakesLettersDigitsAndSpacesUpToItsLimits) {
  struct Case {
    Str before, typed, after;
  };
  const Case cases[] = {
      {u"", u"Große Übung 3", u"Große Übung 3"},
      {u"", u" äöüßÄÖÜ", u"äöüßÄÖÜ"},  // no space first
      {u"a", u"-/.:\\*?\"<>|\u00E9\u4E2D!", u"a"},  // nothing a file name or the font would trip on
      {u"", u"abcdefghijklmnopqrstuvwxyz0123456789", u"abcdefghijklmnopqrstuvwxyz012345"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeIntoName(c.before, c.typed, nullptr, 0), c.after) << ToUtf8(c.typed);
  // No wider than the header allows: here 10 pixels a character, 55 at most.
  const auto width = [](const Str& s) { return static_cast<int>(s.size()) * 10; };
  EXPECT_EQ(TypeIntoName(u"", u"WWWWWWWW", width, 55), u"WWWWW");
}

}  // namespace
}  // namespace zk
