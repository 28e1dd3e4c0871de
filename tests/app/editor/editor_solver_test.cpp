// "Lösbar?" in the editor: the solver finds the par time of shipped levels
// within its limit while the editor's frames go on, says so of a level that
// cannot be completed, its solution plays in the game screen to that time,
// and becomes the saved level's first run. The job searches on a thread of
// its own with the real clock: the frames wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "app/editor/first_run.h"
#include "app/editor/solve_check.h"
#include "runs/run_text.h"
#include "base/crc32.h"
#include "solver/input.h"
#include "tests/app/editor/editor_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The ticks in a shipped solution's header: "# NAME: completed in N ticks, ...".
int ShippedPar(const std::string& name) {
  const std::string text = ReadFile(ZK_SOURCE_DIR "/levels/" + name + ".solution");
  const std::size_t at = text.find("completed in ");
  return at == std::string::npos ? 0 : std::stoi(text.substr(at + 13));
}

class EditorSolverTest : public EditorTest {
 protected:
  // The level as the game's own, opened in the editor (a copy).
  void EditShipped(const std::string& name) {
    fs::copy_file(ZK_SOURCE_DIR "/data/lvl/" + name + ".mvq", dir_.OsPath("lvl/" + name + ".mvq"));
    dir_.Write("lvl/shipped.dat", name + ".mvq\r\n");
    Start();
    Frame({kEnter});
    Frame();
    Frame({'E'});
    Frame();
    ASSERT_EQ(State, kEditor);
  }
  // L, then frames until the search has ended; the editor's frames count.
  int Check() {
    Key('L');
    EXPECT_TRUE(EdSolveCheck::Running());
    EXPECT_TRUE(Shows(u"Lösbar? sucht ... 0 % (L bricht ab)"));
    int frames = 0;
    while (EdSolveCheck::Running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Frame();
      ++frames;
    }
    return frames;
  }
};

// Levels of each kind (a red pull, a blue one, a mass swallowed, the slow
// motion) that the search completes in a fraction of the editor's 30 s, even
// on a busy machine: 5 s of search find a par no slower than the shipped
// solution's (which is chosen to forgive a little, so the fastest input may
// beat it).
class EditorSolverPar : public EditorSolverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorSolverPar, FindsTheParOfAShippedLevel) {
  EdSolveCheck::Seconds = 5;
  EditShipped(GetParam());
  Check();
  const int par = EdSolveCheck::Par(Ed::Session.Model.Records());
  EXPECT_GT(par, 0);
  EXPECT_LE(par, ShippedPar(GetParam()));
  EXPECT_TRUE(Shows(u"Lösbar: Par " + Ga::TS(par) + u" s, W zeigt die Lösung"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditorSolverPar,
                         ::testing::Values("01 Erster Zug", "02 Blau gegen Rot", "04 Verschluckt", "09 Bremsen"));

TEST_F(EditorSolverTest, WatchingTheSolutionAndSavingItAsTheFirstRun) {
  EdSolveCheck::Seconds = 5;
  EditShipped("01 Erster Zug");
  Key('W');
  EXPECT_TRUE(Shows(u"Noch nicht gesucht: L lässt den Löser suchen."));
  Check();
  const int par = EdSolveCheck::Par(Ed::Session.Model.Records());
  ASSERT_GT(par, 0);
  Key('W');  // the game screen plays the solution, whatever the keys do
  ASSERT_EQ(State, kGame);
  headless_.Press(kBlue);
  for (int i = 0; i < 1000 && Phase != kPhaseCompleted; ++i) Frame();
  headless_.Release(kBlue);
  EXPECT_EQ(Phase, kPhaseCompleted);
  EXPECT_EQ(Ga::RunTime, par);
  Key(kEnter);
  Frame();
  ASSERT_EQ(State, kEditor);

  CtrlKey('S');
  Key(kEnter);  // under its copy's name
  EXPECT_TRUE(Shows(u"Gespeichert."));
  const std::string level = dir_.Read("lvl/01 Erster Zug Kopie.mvq");
  const std::string run = dir_.Read("runs/01 Erster Zug Kopie.run");
  std::ostringstream header;
  header << "# 01 Erster Zug Kopie: completed in " << par << " ticks, time " << ToBytes(Ga::TS(par))
         << "\n# level file: crc32 ";
  EXPECT_TRUE(run.starts_with(header.str())) << run.substr(0, 200);
  // The runs' own reader takes it: the level file's CRC-32 and size, the
  // frames that complete the level in its time.
  const auto parsed = ParseRun(run);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->name, "01 Erster Zug Kopie");
  EXPECT_EQ(parsed->ticks, par);
  EXPECT_EQ(parsed->crc, Crc32(level));
  EXPECT_EQ(parsed->size, static_cast<long long>(level.size()));
  std::vector<ReplayFrame> frames;
  for (const RunFrame& f : parsed->frames) frames.push_back({f.ticks, f.red, f.blue, f.bonus});
  const auto records = level_file::DecodeLevel(level).records;
  ASSERT_TRUE(records);
  EXPECT_EQ(ReplayTicks(*records, frames), par);

  // A changed level has no solution to watch, and a run already there stays.
  Key('Z');
  Click(700, 500);
  Key('W');
  EXPECT_TRUE(Shows(u"Die Lösung gehört zu einem älteren Stand: L sucht neu."));
  EXPECT_TRUE(Shows(u"Lösbar: Par " + Ga::TS(par) + u" s, W zeigt die Lösung (vor der letzten Änderung)"));
  EXPECT_FALSE(EdFirstRun::Save(dir_.OsPath("lvl/01 Erster Zug Kopie.mvq"), level, {par, frames}));
  EXPECT_EQ(dir_.Read("runs/01 Erster Zug Kopie.run"), run);
}

// The level saved while the search runs, then changed and saved again
// under the same name: the solution found later belongs to a layout the
// file no longer holds, and is no run of it.
TEST_F(EditorSolverTest, NoFirstRunForALayoutSavedOverTheSearchedOne) {
  EdSolveCheck::Seconds = 5;
  EditShipped("09 Bremsen");
  Key('L');
  CtrlKey('S');
  Key(kEnter);
  Key('Z');
  Click(700, 500);
  CtrlKey('S');
  ASSERT_TRUE(EdSolveCheck::Running()) << "the search ended before the second save: nothing shown";
  while (EdSolveCheck::Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Frame();
  }
  ASSERT_TRUE(EdSolveCheck::Status().starts_with(u"Lösbar: Par")) << ToBytes(EdSolveCheck::Status());
  EXPECT_TRUE(fs::exists(dir_.OsPath("lvl/09 Bremsen Kopie.mvq")));
  EXPECT_FALSE(fs::exists(dir_.OsPath("runs/09 Bremsen Kopie.run")));
}

TEST_F(EditorSolverTest, SaysSoOfALevelThatCannotBeCompleted) {
  EdSolveCheck::Seconds = 2;
  OpenNewLevel();
  // The goal in a closed box.
  Key('Z');
  Click(600, 340);
  Key('R');
  Click(200, 200);
  Key('P');
  for (const auto& [x, y] : {std::pair{560, 300}, {640, 300}, {640, 380}, {560, 380}, {560, 300}}) Click(x, y);
  const int frames = Check();
  EXPECT_GT(frames, 10);  // the editor went on meanwhile
  EXPECT_EQ(EdSolveCheck::Par(Ed::Session.Model.Records()), 0);
  // How long it searched (at most its 2 s), and the cause the editor sees.
  const Str status = EdSolveCheck::Status();
  EXPECT_TRUE(status == u"Keine Lösung nach 2 s Suche. Vermutlich: Kein Weg führt zum Ziel bei 600, 340." ||
              status == u"Keine Lösung nach 1 s Suche. Vermutlich: Kein Weg führt zum Ziel bei 600, 340." ||
              status == u"Keine Lösung nach unter 1 s Suche. Vermutlich: Kein Weg führt zum Ziel bei 600, 340.")
      << ToUtf8(status);
  EXPECT_TRUE(Shows(status));
  Key('W');
  EXPECT_TRUE(Shows(u"Der Löser fand keine Lösung: es gibt nichts zu zeigen."));
  // Saved so, it says it is unchecked, and why.
  CtrlKey('S');
  Type(u"Käfig");
  Key(kEnter);
  EXPECT_TRUE(Shows(u"Gespeichert, nicht als lösbar geprüft."));
  EXPECT_TRUE(Shows(u"Kein Weg führt zum Ziel bei 600, 340."));
  // L again searches again; L while it searches ends it.
  Key('L');
  Key('L');
  EXPECT_FALSE(EdSolveCheck::Running());
  EXPECT_TRUE(Shows(u"Suche abgebrochen."));
}

}  // namespace
}  // namespace zk
