// The shipped levels. For every compiled level in data/lvl/: its source in
// levels/ compiles to the same bytes, its recorded solution beside the source
// completes it when the built zugkraft-lvl replays it (one tick per frame, as
// the game runs at 50 Hz), the gallery in docs/levels.md shows its par time
// and its leeway (the first ten levels forgive two frames), and its objects stay inside the field below the header band without
// covering each other. And the other way round: every level source has its
// compiled level, and the names number the levels 01, 02, ... in play order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_tool.h"
#include "base/str.h"
#include "tools/level_tool/leeway.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/text_form.h"
#include "world/level.h"

namespace zk::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSource = ZK_SOURCE_DIR;
const std::string kCompiled = kSource + "/data/lvl";
const std::string kLevels = kSource + "/levels";

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Names (file names without ".mvq") of the compiled levels, in play order.
std::vector<std::string> CompiledLevels() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCompiled, ec)) {
    if (entry.path().extension() == ".mvq") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Names of the level sources: levels/NN *.txt (the examples live in a folder).
std::vector<std::string> LevelSources() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kLevels, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) { return fs::is_regular_file(path); }

// A title is plain words: ASCII letters and digits, blanks, and the German
// letters as the file names spell them in UTF-8 ("26 Käfig"), which the game
// shows with its Latin-1 font. Nothing else, so no byte the font would draw
// oddly.
bool PlainTitle(std::string_view title) {
  static constexpr std::string_view kGermanLetters[] = {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"};
  while (!title.empty()) {
    const auto c = static_cast<unsigned char>(title.front());
    if (std::isalnum(c) || c == ' ') {
      title.remove_prefix(1);
      continue;
    }
    const auto* letter = std::find_if(std::begin(kGermanLetters), std::end(kGermanLetters),
                                      [&](std::string_view l) { return title.starts_with(l); });
    if (letter == std::end(kGermanLetters)) return false;
    title.remove_prefix(letter->size());
  }
  return true;
}

TEST(LevelSet, HasAtLeast24LevelsNumberedInPlayOrder) {
  const std::vector<std::string> names = CompiledLevels();
  EXPECT_GE(names.size(), 24u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    char number[3];
    std::snprintf(number, sizeof number, "%02zu", (i + 1) % 100);
    // "NN Title": the number gives the order; the title is what the player
    // reads, in plain words.
    EXPECT_TRUE(n.size() > 3 && n.compare(0, 2, number) == 0 && n[2] == ' ') << n << " should start with " << number;
    EXPECT_TRUE(PlainTitle(std::string_view(n).substr(3))) << n;
  }
}

TEST(LevelSet, EverySourceHasItsCompiledLevel) {
  const std::vector<std::string> compiled = CompiledLevels();
  for (const std::string& name : LevelSources()) {
    EXPECT_TRUE(std::binary_search(compiled.begin(), compiled.end(), name))
        << "levels/" << name << ".txt has no data/lvl/" << name << ".mvq (scripts/make-levels makes it)";
  }
}

// data/lvl/shipped.dat names the game's levels, so that a portable folder
// tells them from the player's own (which the editor saves beside them).
TEST(LevelSet, ShippedListNamesEveryCompiledLevel) {
  std::string expected;
  for (const std::string& name : CompiledLevels()) expected += name + ".mvq\r\n";
  EXPECT_EQ(ReadAll(kCompiled + "/shipped.dat"), expected) << "run scripts/make-levels";
}

// The files of one level: the compiled level and, in levels/, its source
// and its solution.
std::string Compiled(const std::string& name) { return kCompiled + "/" + name + ".mvq"; }
std::string Source(const std::string& name) { return kLevels + "/" + name + ".txt"; }
std::string Solution(const std::string& name) { return kLevels + "/" + name + ".solution"; }

// The checks below run over every level the game would list, so a level
// added to data/lvl/ is checked without rebuilding the tests; a failure
// names the level.
void CheckCompiledFromSource(const std::string& name) {
  ASSERT_TRUE(Exists(Source(name))) << "no source " << Source(name);
  lvl::LineError error;
  const auto records = lvl::ParseLevelText(ReadAll(Source(name)), error);
  ASSERT_TRUE(records) << lvl::FormatLineError(Source(name), error);
  EXPECT_TRUE(lvl::EncodeLevel(*records) == ReadAll(Compiled(name)))
      << Compiled(name) << " differs from its source; run scripts/make-levels";
}

TEST(LevelSet, EveryLevelIsCompiledFromItsSource) {
  for (const std::string& name : CompiledLevels()) {
    SCOPED_TRACE(name);
    CheckCompiledFromSource(name);
  }
}

void CheckSolution(const std::string& name, const std::string& gallery) {
  ASSERT_TRUE(Exists(Solution(name))) << "no solution " << Solution(name);
  lvl::LineError error;
  const auto frames = lvl::ParseReplayInput(ReadAll(Solution(name)), error);
  ASSERT_TRUE(frames) << lvl::FormatLineError(Solution(name), error);
  ASSERT_FALSE(frames->empty());
  // One tick per frame: the input a player gives at the game's 50 Hz.
  for (const lvl::ReplayFrame& f : *frames) ASSERT_EQ(f.ticks, 1);

  const ToolRun run = RunTool(kSource, "replay " + Quote(Compiled(name)) + " " + Quote(Solution(name)));
  ASSERT_EQ(run.code, 0) << run.err;
  const std::size_t last = run.out.rfind("result: ");
  ASSERT_NE(last, std::string::npos) << run.out.substr(0, 200);
  const std::string result = run.out.substr(last);
  EXPECT_TRUE(result.starts_with("result: completed ")) << result;

  // The gallery shows this time as the level's par time.
  const std::size_t at = result.find("time=");
  ASSERT_NE(at, std::string::npos);
  std::string time = result.substr(at + 5);
  time.erase(time.find_last_not_of("\n ") + 1);
  const std::string heading = "## " + name + " (Par " + time + " s)";
  EXPECT_NE(gallery.find(heading), std::string::npos) << "docs/levels.md lacks the heading \"" << heading << "\"";
}

// The leeway of each solution, as the gallery's table shows it; the first
// ten levels are the ones a newcomer plays: their solutions forgive a key
// change two frames early or late.
TEST(LevelSet, TheGalleryShowsEachLeewayAndTheFirstTenForgiveTwoFrames) {
  const std::string gallery = ReadAll(kSource + "/docs/levels.md");
  for (const std::string& name : CompiledLevels()) {
    SCOPED_TRACE(name);
    lvl::LineError error;
    const auto frames = lvl::ParseReplayInput(ReadAll(Solution(name)), error);
    ASSERT_TRUE(frames);
    lvl::LeewayResult leeway;
    std::ostringstream err;
    ASSERT_EQ(lvl::MeasureLeeway(Compiled(name), *frames, 10, leeway, err), 0) << err.str();
    ASSERT_TRUE(leeway.completes);
    const bool change = leeway.decisive >= 0;
    // Moved 10 frames at most: a change that forgives all of them forgives 10 or more.
    std::string cell = change ? "±" + std::to_string(leeway.Leeway()) : "no key change";
    if (change && leeway.Leeway() >= 10) cell += " or more";
    const std::size_t row = gallery.find("\n| " + name + " | ");
    ASSERT_NE(row, std::string::npos) << "docs/levels.md has no row for the level";
    const std::string line = gallery.substr(row + 1, gallery.find('\n', row + 1) - row - 1);
    EXPECT_TRUE(line.ends_with(" s | " + cell + " |")) << line << "\n" << lvl::FormatLeeway(leeway);
    if (name < "11") {
      EXPECT_GE(leeway.Leeway(), 2) << lvl::FormatLeeway(leeway);
    }
  }
}

TEST(LevelSet, EveryLevelIsCompletedByItsSolution) {
  const std::string gallery = ReadAll(kSource + "/docs/levels.md");
  for (const std::string& name : CompiledLevels()) {
    SCOPED_TRACE(name);
    CheckSolution(name, gallery);
  }
}

// Distance from (x, y) to the segment a-b.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay, q = vx * vx + vy * vy;
  const double t = q == 0 ? 0 : std::clamp(((x - ax) * vx + (y - ay) * vy) / q, 0.0, 1.0);
  return std::hypot(x - ax - t * vx, y - ay - t * vy);
}

void CheckLayout(const std::string& name) {
  const std::unique_ptr<TL> level = TL::LdOs(Compiled(name));
  ASSERT_TRUE(level);
  // Drawn sizes: goal picture 46 px, mass 26, ball 12, corner 8, wall 8 wide.
  struct Thing {
    const char* kind;
    int x, y, r;
  };
  std::vector<Thing> things;
  for (const TG& g : level->gs) things.push_back({"goal", g.px, g.py, 23});
  for (const TM& m : level->ms) things.push_back({"mass", m.px, m.py, 13});
  things.push_back({"start", level->sx, level->sy, 6});
  ASSERT_FALSE(level->gs.empty());
  ASSERT_FALSE(level->ms.empty());

  for (std::size_t i = 0; i < things.size(); ++i) {
    const Thing& a = things[i];
    const std::string where = std::string(a.kind) + " " + std::to_string(a.x) + "," + std::to_string(a.y);
    // The field below the header band: y from 90 to 590.
    EXPECT_TRUE(a.x - a.r >= 0 && a.x + a.r <= 800 && a.y - a.r >= 90 && a.y + a.r <= 590) << where;
    for (std::size_t j = i + 1; j < things.size(); ++j) {
      const Thing& b = things[j];
      EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), a.r + b.r)
          << where << " covers " << b.kind << " " << b.x << "," << b.y;
    }
    // Clear of the obstacles' pictures; the ball clear of their touch band
    // (8 px), or the attempt would fail at once.
    const double clear = std::string(a.kind) == "start" ? 12 : a.r + 4;
    for (const TP& p : level->ps) {
      for (const auto& c : p.cs) EXPECT_GE(std::hypot(a.x - c->px, a.y - c->py), clear) << where << " on a corner";
      for (const auto& w : p.ws) {
        EXPECT_GE(SegmentDistance(a.x, a.y, w->px, w->py, w->px + w->vx, w->py + w->vy), clear)
            << where << " on a wall";
      }
    }
  }
  // In the level list the panel lies over y 100-200 of the preview, and its
  // two lines of text hide what is under them: "wähle ein Level" covers x
  // 307-497, y 124-139, "drücke Enter, um zu starten" x 227-577, y 164-182
  // (measured on the drawn list). The ball, masses and goals stay clear of
  // both, so the preview shows the whole puzzle.
  struct Box {
    int x0, y0, x1, y1;
  };
  for (const Box& text : {Box{307, 124, 497, 139}, Box{227, 164, 577, 182}}) {
    for (const Thing& a : things) {
      const double nx = std::clamp<double>(a.x, text.x0, text.x1), ny = std::clamp<double>(a.y, text.y0, text.y1);
      EXPECT_GE(std::hypot(a.x - nx, a.y - ny), a.r)
          << a.kind << " " << a.x << "," << a.y << " under the list panel's text";
    }
  }
  // The start is not inside a goal's reach (26 px): that goal would count
  // before the player did anything.
  for (const TG& g : level->gs) EXPECT_GT(std::hypot(g.px - level->sx, g.py - level->sy), 26.0);
  for (const TP& p : level->ps) {
    for (const auto& c : p.cs) {
      EXPECT_TRUE(c->px >= 4 && c->px <= 796 && c->py >= 94 && c->py <= 586)
          << "corner " << c->px << "," << c->py << " leaves the field";
    }
  }
}

TEST(LevelSet, EveryLevelKeepsItsObjectsInTheFieldAndApart) {
  for (const std::string& name : CompiledLevels()) {
    SCOPED_TRACE(name);
    CheckLayout(name);
  }
}

}  // namespace
}  // namespace zk::testing
