// The editor's checks before saving, each failure with its message, and the
// rules for what a level's name may hold.
#include <gtest/gtest.h>

#include "app/editor/model/checks.h"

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

TEST(EditorChecks, ANameIsNeitherEmptyNorAShippedLevels) {
  const auto shipped = [](const Str& name) { return name == u"01 Erster Zug"; };
  EXPECT_EQ(CheckName(u"", shipped), u"Das Level braucht einen Namen.");
  EXPECT_EQ(CheckName(u"01 Erster Zug", shipped), u"Diesen Namen trägt schon ein Level des Spiels.");
  EXPECT_EQ(CheckName(u"01 erster Zug", shipped), u"");
  EXPECT_EQ(CheckName(u"Mein Käfig", shipped), u"");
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
