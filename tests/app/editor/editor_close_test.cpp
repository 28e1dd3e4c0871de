// Unsaved work in the editor and the end of the game: the window's close
// asks first, a second close or one the system forces keeps the work as a
// draft (settings.dat and best.dat untouched), and the level list offers
// the draft at the next start. Driven through the main loop itself.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/editor/draft.h"
#include "app/player_files.h"
#include "tests/app/editor/editor_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;
namespace fs = std::filesystem;

class EditorCloseTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    dir_.Write("lvl/best.dat", "Mein > 5\r\n");
    AddLevel("Mein", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(100, 300));
  }
  // The new level with a goal and a red mass placed: unsaved changes.
  void ChangedNewLevel() {
    OpenNewLevel();
    Key('Z');
    Click(600, 300);
    Key('R');
    Click(700, 300);
    ASSERT_TRUE(Ed::Session.Model.Dirty());
  }
  // The main loop until it ends; after each frame script(frame, asked)
  // learns whether that frame showed the close question, and may add the
  // next frame's input. At most 20 frames.
  int RunLoop(const std::function<void(int frame, bool asked)>& script) {
    int frames = 0;
    headless_.ClearCalls();
    headless_.on_wait = [&](HeadlessBackend& h) {
      ++frames;
      const bool asked = Shows(u"Änderungen verwerfen? (J/N)");
      h.ClearCalls();
      if (frames >= 20) h.RequestClose(), h.RequestClose();
      script(frames, asked);
    };
    A::Loop();
    headless_.on_wait = nullptr;
    return frames;
  }
  std::optional<EdDraftForm> Draft() const {
    return fs::exists(dir_.OsPath("draft.dat")) ? DecodeDraft(dir_.Read("draft.dat")) : std::nullopt;
  }
  std::string settings_ = "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n32\r\n";
};

TEST_F(EditorCloseTest, TheFirstCloseAsksAndTheSecondKeepsADraft) {
  ChangedNewLevel();
  const EdState made = Ed::Session.Model.Now();
  std::vector<bool> asked;
  headless_.RequestClose();
  const int frames = RunLoop([&](int frame, bool shown) {
    asked.push_back(shown);
    if (frame == 1) headless_.Tap('N');         // go on editing
    if (frame == 2) headless_.RequestClose();   // asked again
    if (frame == 3) headless_.RequestClose();   // closed while asking
  });
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(asked, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(Draft()) << "nothing kept before the game ends";
  A::End();
  const auto draft = Draft();
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->records, made.records);
  EXPECT_EQ(draft->name, u"");
  EXPECT_FALSE(draft->named);
  EXPECT_FALSE(draft->saved);
  EXPECT_EQ(dir_.Read("settings.dat"), settings_);
  EXPECT_EQ(dir_.Read("lvl/best.dat"), "Mein > 5\r\n");
}

// The system's close (SIGTERM) waits for nothing: no question, the draft.
TEST_F(EditorCloseTest, ACloseTheSystemForcesKeepsADraftAtOnce) {
  ChangedNewLevel();
  CatchEndSignals();
  std::raise(SIGTERM);
  EXPECT_EQ(RunLoop([](int, bool) {}), 0);
  A::End();
  ASSERT_TRUE(Draft());
  EXPECT_EQ(Draft()->records, Ed::Session.Model.Records());
}

// J to the close question ends the game at once and keeps nothing; without
// unsaved changes the first close ends it.
TEST_F(EditorCloseTest, NothingIsKeptOfWhatThePlayerLetGo) {
  ChangedNewLevel();
  headless_.RequestClose();
  EXPECT_THROW(RunLoop([this](int frame, bool) {
                 if (frame == 1) headless_.Tap('J');
               }),
               ProgramExit);
  headless_.on_wait = nullptr;
  A::End();
  EXPECT_FALSE(fs::exists(dir_.OsPath("draft.dat")));

  // Saved, then closed: no question, no draft.
  Key('B');
  Click(500, 500);
  CtrlKey('S');
  Type(u"Fertig");
  Key(kEnter);
  ASSERT_FALSE(Ed::Session.Model.Dirty());
  headless_.RequestClose();
  EXPECT_EQ(RunLoop([](int, bool) {}), 0);
  A::End();
  EXPECT_FALSE(fs::exists(dir_.OsPath("draft.dat")));

  // Changes dropped with Escape and J, then the game closed from the list.
  Key('Z');
  Click(300, 500);
  Key(kEsc);
  Key('J');
  ASSERT_EQ(State, kLevelList);
  headless_.RequestClose();
  EXPECT_EQ(RunLoop([](int, bool) {}), 0);
  A::End();
  EXPECT_FALSE(fs::exists(dir_.OsPath("draft.dat")));
}

// Trying the level in the game screen: the close comes back to the editor
// and asks there.
TEST_F(EditorCloseTest, ACloseWhileTryingTheLevelAsksInTheEditor) {
  ChangedNewLevel();
  Key(kEnter);
  ASSERT_EQ(State, kGame);
  headless_.RequestClose();
  bool asked = false;
  RunLoop([&](int frame, bool shown) {
    if (frame == 2) asked = shown && State == kEditor;
    if (frame == 2) headless_.RequestClose();
  });
  EXPECT_TRUE(asked);
}

// At the next start the list offers the draft: J goes on with it, unsaved,
// over the level it came from; N lets it go. Either way the file goes.
TEST_F(EditorCloseTest, TheListOffersTheDraftAtTheNextStart) {
  const std::vector<level_file::Record> records = {
      {level_file::kStart, 120, 300}, {level_file::kMass, 300, 300, 0, 0}, {level_file::kGoal, 100, 300},
      {level_file::kGoal, 500, 500}};
  const struct {
    const char* what;
    EdDraftForm draft;
    int answer;
  } cases[] = {
      {"a new level, J", {records, u"", false, false}, 'J'},
      {"a saved level, J", {records, u"Mein", true, true}, 'J'},
      {"N", {records, u"Mein", true, true}, 'N'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    dir_.Write("draft.dat", EncodeDraft(c.draft));
    Start();
    Frame({kEnter});
    Frame();
    EXPECT_TRUE(Shows(u"Ungespeichertes Level weiterbauen? (J/N)"));
    EXPECT_TRUE(Shows(c.draft.name.empty() ? u"Neues Level" : c.draft.name));
    Frame({kRight});  // only J or N answer
    EXPECT_EQ(Le::LvlSel, 0);
    Key(c.answer);
    Frame();
    EXPECT_FALSE(fs::exists(dir_.OsPath("draft.dat")));
    if (c.answer == 'N') {
      EXPECT_EQ(State, kLevelList);
      EXPECT_TRUE(Shows(u"wähle ein Level"));
      continue;
    }
    ASSERT_EQ(State, kEditor);
    EXPECT_EQ(Ed::Session.Model.Records(), records);
    EXPECT_EQ(Ed::Session.Model.Now().name, c.draft.name);
    EXPECT_TRUE(Ed::Session.Model.Dirty());
    if (!c.draft.saved) continue;
    // Back over its file: saved in place without a question.
    CtrlKey('S');
    EXPECT_TRUE(Shows(u"Gespeichert, nicht als lösbar geprüft."));
    EXPECT_EQ(dir_.Read("lvl/Mein.mvq"), level_file::EncodeLevel(records));
  }
}

}  // namespace
}  // namespace zk
