// Benchmarks of the game's own CPU work per frame, without a graphics driver:
// one frame of each screen drawn on the headless backend (the background,
// the screen's texts, buttons and objects turned into draw calls), the level
// editor's frame while the solver searches and on a large level, the font drawing a menu's worth
// of text, and loading each shipped picture.
//
// The game runs from a scratch copy of the shipped data folder with one of
// the end-to-end test levels, so nothing in the source tree is written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/background.h"
#include "app/editor/editor.h"
#include "app/editor/solve_check.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/menu.h"
#include "app/settings.h"
#include "platform/headless/headless_backend.h"
#include "text/font.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;

// The shipped game folder in a scratch directory, started on the headless
// backend once for all benchmarks of this program.
class Game {
 public:
  Game() {
    char tmpl[] = "/tmp/zk_bench_screens_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return;
    dir_ = tmpl;
    fs::copy(ZK_SOURCE_DIR "/data", dir_, fs::copy_options::recursive);
    fs::create_directories(dir_ + "/lvl");
    fs::copy_file(ZK_SOURCE_DIR "/tests/e2e/lvl/01 Zieh.mvq", dir_ + "/lvl/01 Zieh.mvq",
                  fs::copy_options::overwrite_existing);
    old_dir_ = fs::current_path();
    fs::current_path(dir_);
    zk::A::Start();
    zk::Le::Ld();
    zk::Le::LdB();
    ok_ = zk::Font && !zk::Le::Levels.empty();
  }
  ~Game() {
    zk::ResetProgramState();
    std::error_code ec;
    fs::current_path(old_dir_, ec);
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  zk::HeadlessBackend& backend() { return backend_; }

 private:
  zk::HeadlessBackend backend_;
  std::string dir_;
  fs::path old_dir_;
  bool ok_ = false;
};

Game& TheGame() {
  static Game game;
  return game;
}

// One frame of the screen `state` as the main loop draws it (background
// first, then the screen), with no key pressed. Items are draw calls.
void BM_ScreenFrame(benchmark::State& state, int screen) {
  Game& game = TheGame();
  if (!game.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  if (screen == zk::kGame) {
    zk::Le::Start(0);
  }
  std::size_t calls = 0;
  for (auto _ : state) {
    game.backend().ClearCalls();
    zk::SetBlend(zk::kBlendAlpha);
    zk::State = screen;
    zk::Bg::Do();
    zk::Mn::Do();
    zk::Le::Do();
    zk::Se::Do();
    zk::Ga::Do();
    zk::Ed::Do();
    calls = game.backend().calls.size();
  }
  state.counters["calls"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls));
  zk::State = zk::kMainMenu;
}
BENCHMARK_CAPTURE(BM_ScreenFrame, main_menu, zk::kMainMenu);
BENCHMARK_CAPTURE(BM_ScreenFrame, settings, zk::kSettings);
BENCHMARK_CAPTURE(BM_ScreenFrame, level_list, zk::kLevelList);
BENCHMARK_CAPTURE(BM_ScreenFrame, game, zk::kGame);
BENCHMARK_CAPTURE(BM_ScreenFrame, editor, zk::kEditor);

// One frame of the level editor on a shipped level (a copy of level 1 of the
// list), with the mouse over the field: 0 alone, 1 while "Lösbar?" searches
// (on its own thread, as on the desktop; a search that ends starts again).
// Real time per frame, and max_ms the longest: the editor keeps its 50
// frames a second while that stays well under 20 ms.
void BM_EditorFrame(benchmark::State& state) {
  Game& game = TheGame();
  if (!game.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  zk::Ed::Edit(0);
  zk::State = zk::kEditor;
  const bool solving = state.range(0) == 1;
  double longest = 0;
  for (auto _ : state) {
    if (solving && !zk::EdSolveCheck::Running()) zk::EdSolveCheck::Toggle(zk::Ed::Session.Model.Records());
    const auto start = std::chrono::steady_clock::now();
    game.backend().ClearCalls();
    game.backend().MoveMouse(400, 340);
    zk::SetBlend(zk::kBlendAlpha);
    zk::Bg::Do();
    zk::Ed::Do();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    longest = std::max(longest, took.count());
  }
  state.counters["max_ms"] = longest;
  zk::EdSolveCheck::Forget();
  zk::State = zk::kMainMenu;
}
BENCHMARK(BM_EditorFrame)->Arg(0)->Arg(1)->ArgName("solver")->UseRealTime()->Unit(benchmark::kMicrosecond);

// A level as large as players make them: 1,000 masses and a polygon of
// 1,000 corners.
std::vector<zk::level_file::Record> BigLevel() {
  using namespace zk::level_file;
  std::vector<Record> records = {{kStart, 400, 340}, {kGoal, 700, 500}, {kPolygon}};
  for (int i = 0; i < 1000; ++i) records.push_back({kCorner, 100 + (i % 50) * 12, 100 + (i / 50) * 20});
  for (int i = 0; i < 1000; ++i) records.push_back({kMass, 20 + (i % 40) * 19, 90 + (i / 40) * 20, i % 2, 0});
  return records;
}

// One frame of the editor on that level with the mouse moving over the
// field and nothing changed: the level's picture is built once, not in
// every frame.
void BM_EditorFrameBigLevel(benchmark::State& state) {
  Game& game = TheGame();
  if (!game.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  zk::Ed::New();
  zk::Ed::Session.Model.Load(BigLevel(), u"Groß");
  zk::State = zk::kEditor;
  int x = 0;
  for (auto _ : state) {
    game.backend().ClearCalls();
    game.backend().MoveMouse(100 + (x++ % 600), 340);
    zk::SetBlend(zk::kBlendAlpha);
    zk::Ed::Do();
  }
  state.counters["builds"] = zk::Ed::Session.Picture.builds;
  zk::State = zk::kMainMenu;
}
BENCHMARK(BM_EditorFrameBigLevel)->Unit(benchmark::kMicrosecond);

// What each of those frames would cost on top when it built the picture
// again: the level from its records, at the start of an attempt.
void BM_BuildBigLevel(benchmark::State& state) {
  const auto records = BigLevel();
  for (auto _ : state) {
    auto level = zk::TL::FromRecords(records, u"Groß");
    level->Re();
    benchmark::DoNotOptimize(level);
  }
}
BENCHMARK(BM_BuildBigLevel)->Unit(benchmark::kMicrosecond);

// TF.D of the main menu's help text, line by line as the menu draws it.
// Items are characters.
void BM_FontDrawMenuText(benchmark::State& state) {
  Game& game = TheGame();
  if (!game.ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  std::vector<zk::Str> lines;
  std::int64_t chars = 0;
  const zk::Str& text = zk::Mn::MenuText;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t lf = text.find(u'\n', start);
    if (lf == zk::Str::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    chars += static_cast<std::int64_t>(lf - start);
    start = lf + 1;
  }
  for (auto _ : state) {
    game.backend().ClearCalls();
    int y = 50;
    for (const zk::Str& line : lines) {
      zk::Font->D(line, 400, y, 2, 1);
      y += 30;
    }
    benchmark::DoNotOptimize(game.backend().calls.data());
  }
  state.SetItemsProcessed(state.iterations() * chars);
}
BENCHMARK(BM_FontDrawMenuText);

// Decoding a shipped picture from its file into RGBA.
void BM_LoadPng(benchmark::State& state, const char* name) {
  const std::string path = std::string(ZK_SOURCE_DIR "/data/gfx/") + name;
  const std::u16string game_path(path.begin(), path.end());
  std::int64_t bytes = 0;
  for (auto _ : state) {
    zk::Image image = zk::TImage::Load(game_path, -1);
    if (!image) {
      state.SkipWithError("cannot load the picture");
      break;
    }
    bytes = static_cast<std::int64_t>(image->pixels().size());
    benchmark::DoNotOptimize(image.get());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK_CAPTURE(BM_LoadPng, font, "font.png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPng, bg_grad, "bg_grad.png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPng, bg_tex, "bg_tex.png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPng, btn, "btn.png")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPng, goal, "goal.png")->Unit(benchmark::kMicrosecond);

}  // namespace
