// Levels received from the web page: checked whole before anything is
// saved, saved as the player's own under a name made fit, shown in the list
// when the player gets there; and the level on show for "Level speichern".
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "app/editor/share.h"
#include "tests/app/editor/editor_fixture.h"

namespace zk {
namespace {

using namespace zk::testing;

class EditorShareTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    AddLevel("01 Eins", QuickLevel());
    dir_.Write("lvl/shipped.dat", "01 Eins.mvq\r\n");
  }
  std::size_t Files() const {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.OsPath("lvl"))) n += entry.path().extension() == ".mvq";
    return n;
  }
};

const std::string kLevel = LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(200, 300).str();

TEST_F(EditorShareTest, DamagedOrOversizedLevelsAreTakenNowhere) {
  Start();
  std::string huge = LevelBytes().str();
  huge.resize(EdShare::kMaxBytes + 1, '\x05');  // a level of skipped records, one byte too long
  std::string largest = huge.substr(0, EdShare::kMaxBytes);
  const struct {
    const char* what;
    std::string bytes;
    EdShare::Outcome outcome;
  } cases[] = {
      {"empty", "", EdShare::kNotALevel},
      {"another magic", "MVQ1", EdShare::kNotALevel},
      {"a record cut short", LevelBytes().Goal(1, 2).Cut(1).str(), EdShare::kNotALevel},
      {"too big", huge, EdShare::kTooBig},
      {"the largest taken", largest, EdShare::kTaken},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EdShare::Receive("Groß", c.bytes), c.outcome) << c.what;
    EXPECT_EQ(Files(), c.outcome == EdShare::kTaken ? 2u : 1u) << c.what;
  }
}

// The inbox's levels, and what the game said of them.
std::vector<std::pair<std::string, std::string>> g_inbox;
std::vector<std::pair<EdShare::Outcome, Str>> g_told;

TEST_F(EditorShareTest, AReceivedLevelIsShownInTheListSelected) {
  Start();
  Frame();
  g_inbox = {{"Netz", kLevel}, {"Kaputt", "MVQ2\x01"}};
  g_told.clear();
  EdShare::Inbox = [](std::string& name, std::string& bytes) {
    if (g_inbox.empty()) return false;
    name = g_inbox.back().first;
    bytes = g_inbox.back().second;
    g_inbox.pop_back();
    return true;
  };
  EdShare::Told = [](EdShare::Outcome outcome, const Str& name) { g_told.push_back({outcome, name}); };
  Frame();  // the damaged one: said, and nothing else
  ASSERT_EQ(g_told.size(), 1u);
  EXPECT_EQ(g_told[0].first, EdShare::kNotALevel);
  EXPECT_EQ(g_told[0].second, u"Kaputt");
  EXPECT_EQ(State, kMainMenu);
  Frame();  // the level, in the frame the game takes it
  ASSERT_EQ(g_told.size(), 2u);
  EXPECT_EQ(g_told[1].first, EdShare::kTaken);
  EdShare::Inbox = nullptr;
  EdShare::Told = nullptr;
  EXPECT_EQ(dir_.Read("lvl/Netz.mvq"), kLevel);
  // From the main menu to the list.
  EXPECT_EQ(State, -kLevelList);
  Frame();
  EXPECT_EQ(State, kLevelList);
  EXPECT_TRUE(Shows(u"Netz"));
  // While a level is played, it waits for the list.
  Frame({kEnter});
  EXPECT_EQ(State, kGame);
  ASSERT_EQ(EdShare::Receive("Netz 2", QuickLevel().str()), EdShare::kTaken);
  Frame();
  EXPECT_EQ(State, kGame);
  Frame({kEsc});
  Frame();
  EXPECT_EQ(State, kLevelList);
  EXPECT_TRUE(Shows(u"Netz 2"));
}

TEST_F(EditorShareTest, NamesAreMadeFitAndTakenOnesGetANumber) {
  Start();
  const struct {
    std::string name, bytes, file;
  } cases[] = {
      {"../../etc/passwd", kLevel, "etcpasswd"},
      {"", kLevel, "Geteiltes Level"},
      {" \xC3\xA4rger ", kLevel, "\xC3\xA4rger"},
      {"01 Eins", kLevel, "01 Eins 2"},           // the game's own name
      {"01 Eins", kLevel, "01 Eins 2"},           // the same level again: the same file
      {"01 Eins", QuickLevel().str(), "01 Eins 3"},  // another level of that name
  };
  for (const auto& c : cases) {
    ASSERT_EQ(EdShare::Receive(c.name, c.bytes), EdShare::kTaken) << c.name;
    EXPECT_EQ(dir_.Read("lvl/" + c.file + ".mvq"), c.bytes) << c.name;
  }
  EXPECT_EQ(Files(), 6u);
  EXPECT_EQ(dir_.Read("lvl/01 Eins.mvq"), QuickLevel().str());
}

TEST_F(EditorShareTest, TheLevelOnShowIsTheListsOrTheEditors) {
  Start();
  std::string bytes;
  Str name;
  EXPECT_FALSE(EdShare::Current(bytes, name));  // the main menu: no list yet
  Frame({kEnter});
  Frame();
  ASSERT_TRUE(EdShare::Current(bytes, name));
  EXPECT_EQ(bytes, QuickLevel().str());
  EXPECT_EQ(name, u"01 Eins");
  Frame({'N'});
  Frame();
  ASSERT_TRUE(EdShare::Current(bytes, name));
  EXPECT_EQ(bytes, LevelBytes().Start(400, 340).str());
  EXPECT_EQ(name, u"Neues Level");
}

}  // namespace
}  // namespace zk
