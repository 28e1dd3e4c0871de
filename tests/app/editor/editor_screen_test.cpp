// The editor screen end to end on the headless backend: a level built with
// the mouse and keys saves to the fixture's bytes, the checks speak before
// saving, trying the level and coming back keeps the layout and the history,
// a saved level is listed, plays and keeps its best time, and the questions
// before discarding and replacing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "app/editor/solve_check.h"
#include "tests/app/editor/editor_fixture.h"
#include "tools/level_tool/text_form.h"

namespace zk {
namespace {

using namespace zk::testing;

std::string FixtureBytes() {
  std::ifstream in(ZK_SOURCE_DIR "/tests/app/editor/scripted_level.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lvl::LineError error;
  const auto records = lvl::ParseLevelText(text, error);
  EXPECT_TRUE(records) << error.message;
  return records ? level_file::EncodeLevel(*records) : "";
}

TEST_F(EditorTest, MouseAndKeysBuildTheFixtureByteForByte) {
  OpenNewLevel();
  EXPECT_TRUE(Shows(u"Neues Level"));
  EXPECT_TRUE(Shows(u"S Start"));
  Click(103, 297);  // the start moves, snapped to the grid
  Key('R');
  Key('2');  // the group shown as 2
  Click(298, 304);
  Key('B');
  headless_.Wheel(2);
  Frame();
  Click(304, 452);
  Key('Z');
  Click(500, 300);
  Click(600, 400);
  Key('P');
  Click(200, 150);
  Click(250, 150);
  Click(250, 200);
  Click(201, 151);  // the first corner: the outline closes
  Click(400, 520);
  Click(450, 520);
  Key(kEnter);  // an open line
  EXPECT_EQ(State, kEditor);
  Key('V');
  Drag(601, 401, 622, 418);  // the goal moves by 20, 20
  Key('Z');
  Click(700, 200);
  Click(700, 200, kMouseRight);  // deleted again
  CtrlKey('Z');
  EXPECT_EQ(Ed::Session.Model.Records().back().op, level_file::kGoal);
  CtrlKey('Y');
  Key('G');  // the grid off: the mouse's own pixel
  Key('R');
  Click(333, 377);
  Key(kBackspace);  // no polygon is open: nothing
  EXPECT_EQ(Ed::Session.Model.Records().size(), 14u);

  CtrlKey('S');  // the name first
  EXPECT_TRUE(Ed::Session.Typing());
  Type(u"Übung 1");
  EXPECT_TRUE(Shows(u"Übung 1_"));
  Key(kEnter);
  EXPECT_FALSE(Ed::Session.Typing());
  // No solver asked, and no mass of group 1: saved, and it says so.
  EXPECT_TRUE(Shows(u"Gespeichert, nicht als lösbar geprüft."));
  EXPECT_TRUE(Shows(u"Keine Masse hat Gruppe 1, zu Beginn zieht also nichts."));
  const std::string saved = SavedLevel("\xC3\x9C" "bung 1");
  EXPECT_EQ(saved, FixtureBytes());
  EXPECT_FALSE(Ed::Session.Model.Dirty());
  // The list has it, selected.
  ASSERT_LT(static_cast<std::size_t>(Le::LvlSel), Le::Levels.size());
  EXPECT_EQ(Le::Levels[static_cast<std::size_t>(Le::LvlSel)]->n, u"Übung 1");
}

TEST_F(EditorTest, ChecksSpeakBeforeSavingAndSaveNothing) {
  OpenNewLevel();
  CtrlKey('S');
  EXPECT_TRUE(Shows(u"Es fehlt ein Ziel (Werkzeug Z)."));
  Key('Z');
  Click(600, 340);
  Key('R');
  Click(700, 340);
  Key('P');
  Click(100, 100);
  Key(kEnter);  // a polygon of one corner
  CtrlKey('S');
  EXPECT_TRUE(Shows(u"Das Polygon bei 100, 100 braucht mindestens zwei Ecken."));
  Key('P');
  Click(100, 100);
  Key(kBackspace);  // an open polygon loses its last corner, and goes
  // A drag ends at the field's edges: a mass stops at the header band, a
  // corner at the field's bottom right.
  Key('V');
  Drag(700, 340, 700, 50);
  const auto at = [](int op) {
    for (const level_file::Record& r : Ed::Session.Model.Records())
      if (r.op == op) return std::pair{r.x, r.y};
    return std::pair{-1, -1};
  };
  EXPECT_EQ(at(level_file::kMass), std::pair(700, 80));
  Drag(100, 100, 900, 700);
  EXPECT_EQ(at(level_file::kCorner), std::pair(800, 600));
  CtrlKey('S');
  EXPECT_TRUE(Shows(u"Das Polygon bei 800, 600 braucht mindestens zwei Ecken."));
  CtrlKey('Z');
  for (int i = 0; i < 5; ++i) CtrlKey('Z');  // the drag, the polygons
  EXPECT_EQ(Ed::Session.Model.Records().size(), 3u);
  CtrlKey('S');
  ASSERT_TRUE(Ed::Session.Typing());
  Key(kEnter);  // no name
  EXPECT_TRUE(Shows(u"Das Level braucht einen Namen."));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.OsPath("lvl")) ||
              !std::filesystem::exists(dir_.OsPath("lvl/.mvq")));
}

TEST_F(EditorTest, TryingTheLevelAndComingBackKeepsLayoutAndHistory) {
  OpenNewLevel();
  Key('Z');
  Click(400, 340);  // on the start: the first step completes the attempt
  Key('R');
  Click(700, 500);
  Click(100, 500);
  CtrlKey('Z');  // something to redo afterwards
  const EdState before = Ed::Session.Model.Now();
  const std::size_t steps = Ed::Session.Model.UndoSteps();
  Key(kEnter);
  EXPECT_EQ(State, kGame);
  EXPECT_TRUE(Ga::Trial);
  headless_.Press(kRed);
  Frame();
  Frame();
  headless_.Release(kRed);
  EXPECT_EQ(Phase, kPhaseCompleted);
  EXPECT_TRUE(Shows(u"Zeit: 0.01"));
  EXPECT_TRUE(Shows(u"Geschafft!"));
  Key(kEnter);  // back to the editor, nothing recorded
  EXPECT_EQ(State, -kEditor);
  Frame();
  EXPECT_EQ(State, kEditor);
  EXPECT_TRUE(Ed::Session.Model.Now() == before);
  EXPECT_EQ(Ed::Session.Model.UndoSteps(), steps);
  EXPECT_TRUE(Ed::Session.Model.Redo());
  // Escape in the game comes back too, and does not leave the editor.
  Key(kEnter);
  Key(kEsc);
  Frame();
  EXPECT_EQ(State, kEditor);
  EXPECT_FALSE(Shows(u"Änderungen verwerfen? (J/N)"));
  EXPECT_FALSE(std::filesystem::exists(dir_.OsPath("lvl/best.dat")));
}

TEST_F(EditorTest, ASavedLevelIsListedPlaysAndKeepsItsBestTime) {
  AddLevel("01 Eins", QuickLevel());
  OpenNewLevel();
  Key('Z');
  Click(400, 340);
  Key('B');
  Click(700, 500);
  CtrlKey('S');
  Type(u"Mein Level");
  Key(kEnter);
  Key(kEsc);  // saved: leaves without a question
  EXPECT_EQ(State, kLevelList);
  Frame();
  EXPECT_TRUE(Shows(u"Mein Level"));
  Key(kEnter);
  headless_.Press(kBlue);
  Frame();
  Frame();
  headless_.Release(kBlue);
  ASSERT_EQ(Phase, kPhaseCompleted);
  Key(kEnter);  // the time is stored
  EXPECT_NE(dir_.Read("lvl/best.dat").find("Mein Level > 1\r\n"), std::string::npos) << dir_.Read("lvl/best.dat");
  // After the last level the list; another visit from the menu reads it back.
  EXPECT_EQ(State, -kLevelList);
  Frame();
  Key(kEsc);
  Key(kEnter);
  Frame();
  Le::LvlSel = 1;
  Frame();
  EXPECT_TRUE(Shows(u"Mein Level"));
  EXPECT_TRUE(Shows(u"Bestzeit: 0.01"));
}

TEST_F(EditorTest, EscapeAsksBeforeDiscardingChanges) {
  OpenNewLevel();
  Key(kEsc);  // nothing changed: straight back
  EXPECT_EQ(State, kLevelList);
  Frame({'N'});  // a press in the list's first frame came before it: dropped
  EXPECT_EQ(State, kLevelList);
  Frame({'N'});
  Frame();
  Key('Z');
  Click(600, 300);
  Key(kEsc);
  EXPECT_TRUE(Shows(u"Änderungen verwerfen? (J/N)"));
  Key('N');
  EXPECT_EQ(State, kEditor);
  EXPECT_EQ(Ed::Session.Model.Records().size(), 2u);
  Key(kEsc);
  Key('J');
  EXPECT_EQ(State, kLevelList);
}

// The header says what the mouse and the keys do now: the tool's click,
// closing, ending and shortening a polygon, what Entf or a right click
// takes, and the keys; the solver's line does not push the keys away.
TEST_F(EditorTest, TheHeaderSaysWhatTheMouseAndTheKeysDo) {
  const Str keys = u"Strg+S speichern  Enter ausprobieren  Strg+Z rückgängig  Strg+Y wiederholen  Esc zur Liste";
  const Str line_keys = u"Enter oder Esc beenden die Linie  Strg+Z rückgängig  Strg+Y wiederholen";
  OpenNewLevel();
  struct Step {
    const char* what;
    std::function<void()> act;
    Str mouse, keys;
  };
  const Step steps[] = {
      {"over the start", [&] { Click(300, 300); }, u"Entf oder Rechtsklick löscht den Start.", keys},
      {"the start tool", [&] { headless_.MoveMouse(500, 400); Frame(); }, u"Klick setzt den Start.", keys},
      {"the polygon tool", [&] { Key('P'); }, u"Klick setzt die erste Ecke eines Polygons.", keys},
      {"a polygon open", [&] { Click(100, 150); Click(200, 150); },
       u"Klick: nächste Ecke  Klick auf die erste Ecke: Umriss schließen  Rücktaste: letzte Ecke weg", line_keys},
      {"ended, over a wall", [&] { Key(kEnter); headless_.MoveMouse(150, 150); Frame(); },
       u"Entf oder Rechtsklick löscht diese Wand, mit Umschalt das ganze Polygon.", keys},
      {"over a corner", [&] { headless_.MoveMouse(201, 151); Frame(); },
       u"Entf oder Rechtsklick löscht diese Ecke, mit Umschalt das ganze Polygon.", keys},
      {"red masses of group 3", [&] { Key('R'); Key('3'); headless_.MoveMouse(500, 400); Frame(); },
       u"Klick setzt eine rote Masse der Gruppe 3. Ziffern oder Mausrad wählen die Gruppe.", keys},
      {"moving, over a wall", [&] { Key('V'); headless_.MoveMouse(150, 150); Frame(); },
       u"Ziehen verschiebt das Polygon, Entf oder Rechtsklick löscht die Wand (mit Umschalt alles).", keys},
      {"moving, over the start", [&] { headless_.MoveMouse(300, 300); Frame(); },
       u"Ziehen verschiebt den Start, Entf oder Rechtsklick löscht ihn.", keys},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_TRUE(Shows(step.mouse)) << step.what;
    EXPECT_TRUE(Shows(step.keys)) << step.what;
  }
  // The solver's line and the keys in one frame.
  Key('L');
  const Str status = EdSolveCheck::Status();
  EXPECT_FALSE(status.empty());
  EXPECT_TRUE(Shows(status)) << ToUtf8(status);
  EXPECT_TRUE(Shows(keys));
}

// A right click (or Entf) takes what the mouse is over and no more: one
// wall of an outline opens it; with Shift the whole polygon goes.
TEST_F(EditorTest, ARightClickTakesOneWallAndShiftThePolygon) {
  OpenNewLevel();
  Key('P');
  for (const auto& [x, y] : {std::pair{100, 150}, {200, 150}, {200, 250}, {101, 151}}) Click(x, y);
  ASSERT_EQ(Ed::Session.Model.Now().open, -1);  // closed on its first corner
  const auto corners = [] {
    std::vector<std::pair<int, int>> at;
    for (const level_file::Record& r : Ed::Session.Model.Records())
      if (r.op == level_file::kCorner) at.emplace_back(r.x, r.y);
    return at;
  };
  Click(150, 150, kMouseRight);  // the top wall: a line round the other two
  EXPECT_EQ(corners(), (std::vector<std::pair<int, int>>{{200, 150}, {200, 250}, {100, 150}}));
  headless_.MoveMouse(200, 200);
  headless_.Press(kShift);
  Frame({kDelete});
  headless_.Release(kShift);
  EXPECT_TRUE(corners().empty());
  EXPECT_EQ(Ed::Session.Model.Records().size(), 1u);  // the start
}

// The level is built for drawing once a change, not every frame.
TEST_F(EditorTest, TheLevelIsBuiltForDrawingOnlyWhenItChanges) {
  OpenNewLevel();
  const int built = Ed::Session.Picture.builds;
  EXPECT_GE(built, 1);
  for (int x = 100; x < 700; x += 100) {
    headless_.MoveMouse(x, 300);
    Frame();
  }
  Key('G');
  EXPECT_EQ(Ed::Session.Picture.builds, built);
  Key('Z');
  Click(600, 300);
  EXPECT_EQ(Ed::Session.Picture.builds, built + 1);
  Key('V');
  Drag(600, 300, 650, 350);  // the goal moves once; grabbing and letting go move nothing
  EXPECT_EQ(Ed::Session.Picture.builds, built + 2);
  CtrlKey('Z');
  Frame();
  EXPECT_EQ(Ed::Session.Picture.builds, built + 3);
}

// The fixed keys take a press only in a screen that reads it, so the keys of
// the other screens (a game key bound to a letter, the list's and the game
// screen's own letters) still reach them.
TEST_F(EditorTest, FixedKeysTakeOnlyTheKeysTheirScreenReads) {
  struct Case {
    int screen, code;
    bool taken;
  };
  const Case cases[] = {
      {kMainMenu, 'N', false},    {kSettings, 'E', false},   {kGame, 'R', false},
      {kGame, 'G', false},        {kGame, kBackspace, false}, {kLevelList, 'R', false},
      {kLevelList, 'G', false},   {kLevelList, 'N', true},    {kLevelList, kDelete, true},
      {kEditor, 'R', true},       {kEditor, kBackspace, true}, {kEditor, '7', true},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "screen " << c.screen << ", key " << c.code);
    FixedKeys::Reset();
    FixedKeys::Sample(c.screen);  // the screen's first frame
    headless_.Tap(c.code);
    FixedKeys::Sample(c.screen);
    EXPECT_EQ(FixedKeys::Hit(c.code), c.taken ? 1 : 0);
    EXPECT_EQ(KeyHitCount(c.code), c.taken ? 0 : 1);  // what the screen itself reads
    KeyHitCount(c.code);
  }
}

}  // namespace
}  // namespace zk
