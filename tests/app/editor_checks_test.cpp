// The editor's checks before saving, each failure with its message, and the
// rules for what a level's name may hold.
#include <gtest/gtest.h>

#include "app/editor/model/checks.h"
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
