// Benchmarks of the game world and the level tool: the level step per tick on
// a small and a large level, the game screen's attempt frame as the solver
// runs it, reading a level file, and replay throughput in ball ticks per
// second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <streambuf>
#include <string>

#include "app/app.h"
#include "app/game_screen.h"
#include "tools/level_tool/replay.h"
#include "tools/level_tool/text_form.h"
#include "world/level_step.h"
#include "world/world_state.h"

namespace {

using zk::lvl::Record;

// About the size of a hand-made level: two polygons, three masses, two goals.
std::vector<Record> SmallLevel() {
  return {{4, 120, 300},     {0},           {1, 330, 330}, {1, 470, 330}, {1, 400, 430}, {1, 330, 330},
          {0},               {1, 60, 560},  {1, 400, 590}, {1, 740, 560}, {2, 250, 450, 0, 0},
          {2, 560, 450, 0, 1}, {2, 400, 250, 1, 0}, {3, 680, 300},  {3, 400, 520}};
}

// Far beyond any real level: 40 closed squares (200 corners, 160 walls),
// 32 masses in four groups per colour, 12 goals.
std::vector<Record> LargeLevel() {
  std::vector<Record> r = {{4, 400, 90}};
  for (int i = 0; i < 40; ++i) {
    const int x = 40 + (i % 10) * 75, y = 220 + (i / 10) * 95;
    r.push_back({0});
    for (auto [dx, dy] : {std::pair{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}) r.push_back({1, x + dx, y + dy});
  }
  for (int i = 0; i < 32; ++i) r.push_back({2, 30 + i * 23, 150 + (i % 3) * 200, i % 2, (i / 2) % 4});
  for (int i = 0; i < 12; ++i) r.push_back({3, 50 + i * 60, 560});
  return r;
}

// What the level solver steps through: five polygons (three triangles, two
// squares), ten masses in groups of both colours, three goals. The start is
// placed so that the powered ball circles among them for a long while.
std::vector<Record> SolverLevel() {
  std::vector<Record> r = {{4, 400, 300}};
  const int tri[3][2] = {{150, 120}, {600, 120}, {380, 470}};
  for (auto [x, y] : tri) {
    r.push_back({0});
    for (auto [dx, dy] : {std::pair{0, 0}, {40, 0}, {20, 30}, {0, 0}}) r.push_back({1, x + dx, y + dy});
  }
  for (auto [x, y] : {std::pair{60, 480}, {700, 480}}) {
    r.push_back({0});
    for (auto [dx, dy] : {std::pair{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}) r.push_back({1, x + dx, y + dy});
  }
  const int masses[10][4] = {{250, 250, 0, 0}, {550, 250, 1, 0}, {250, 400, 1, 0}, {550, 400, 0, 0},
                             {400, 200, 0, 1}, {400, 420, 1, 1}, {180, 330, 0, 1}, {620, 330, 1, 1},
                             {320, 150, 0, 2}, {480, 480, 1, 2}};
  for (const auto& m : masses) r.push_back({2, m[0], m[1], m[2], m[3]});
  for (auto [x, y] : {std::pair{120, 200}, {680, 200}, {400, 560}}) r.push_back({3, x, y});
  return r;
}

// For the replay: the ball is pulled about for the whole replay and never
// ends the attempt (its obstacle and its last goal are out of reach), so
// every frame runs its ticks.
std::vector<Record> ReplayLevel() {
  return {{4, 400, 300},       {2, 200, 450, 0, 0}, {2, 600, 450, 0, 1}, {2, 400, 150, 1, 0},
          {0},                 {1, 60000, 60000},   {1, 60100, 60000},   {1, 60100, 60100},
          {1, 60000, 60000},   {3, 680, 300},       {3, 65000, 65000}};
}

// Level files in a scratch directory, removed at exit.
class LevelFiles {
 public:
  LevelFiles() {
    char tmpl[] = "/tmp/zk_bench_world_XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) dir_ = tmpl;
    Write("small.mvq", SmallLevel());
    Write("large.mvq", LargeLevel());
    Write("solver.mvq", SolverLevel());
    Write("replay.mvq", ReplayLevel());
  }
  ~LevelFiles() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

 private:
  void Write(const char* name, const std::vector<Record>& records) {
    std::ofstream(Path(name), std::ios::binary) << zk::lvl::EncodeLevel(records);
  }
  std::string dir_;
};

const LevelFiles& Files() {
  static const LevelFiles files;
  return files;
}

// TL::Up with one tick per call, both colours powered. The attempt starts
// over every 1000 ticks so that the ball stays among the objects.
void BM_LevelStep(benchmark::State& state, const char* file) {
  auto level = zk::TL::Ld(zk::FromBytes(Files().Path(file)));
  if (!level) {
    state.SkipWithError("no level");
    return;
  }
  zk::Step step;
  step.ticks = 1;
  step.dt = 1.0;
  int ticks = 0;
  for (auto _ : state) {
    if (ticks++ % 1000 == 0) {
      level->Re();
      level->AcM(1, 1);
    }
    level->Up(step);
    benchmark::DoNotOptimize(level->b->py);
  }
  state.SetItemsProcessed(state.iterations());
  zk::ResetProgramState();
}
BENCHMARK_CAPTURE(BM_LevelStep, small, "small.mvq");
BENCHMARK_CAPTURE(BM_LevelStep, large, "large.mvq");
// Items are ball ticks: the solver wants at least 9 million per second here.
BENCHMARK_CAPTURE(BM_LevelStep, solver_10_masses_5_polygons, "solver.mvq");

// What the solver runs for every frame it tries: an attempt frame of one tick with
// both colours held, on the solver's level. The attempt starts over when it
// ends and every 1000 frames. Items are ball ticks, against the bare level
// step above.
void BM_AttemptFrame(benchmark::State& state) {
  std::shared_ptr<zk::TL> level = zk::TL::Ld(zk::FromBytes(Files().Path("solver.mvq")));
  if (!level) {
    state.SkipWithError("no level");
    return;
  }
  zk::Attempt a;
  a.level = level;
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 1000 == 0 || a.step.phase != zk::kPhaseRunning) {
      a.Re();
      a.Frame(1, 1, 1, 0);  // the key that starts the attempt
    }
    a.Frame(1, 1, 1, 0);
    benchmark::DoNotOptimize(level->b->py);
  }
  state.SetItemsProcessed(state.iterations());
  zk::ResetProgramState();
}
BENCHMARK(BM_AttemptFrame);

void BM_LoadLevel(benchmark::State& state, const char* file) {
  const std::string path = Files().Path(file);
  const zk::Str game_path = zk::FromBytes(path);
  for (auto _ : state) benchmark::DoNotOptimize(zk::TL::Ld(game_path));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK_CAPTURE(BM_LoadLevel, small, "small.mvq");
BENCHMARK_CAPTURE(BM_LoadLevel, large, "large.mvq");

// Counts what the replay prints and throws it away.
class NullBuf : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int overflow(int c) override { return c; }
};

// 2000 frames with the red key held and ticks per frame as given (1 is the
// game's usual frame at full speed). Items are ball ticks.
void BM_Replay(benchmark::State& state) {
  const int ticks = static_cast<int>(state.range(0));
  const std::vector<zk::lvl::ReplayFrame> frames(2000, {ticks, 1, 0, 0});
  const std::string path = Files().Path("replay.mvq");
  NullBuf null;
  std::ostream out(&null);
  for (auto _ : state) {
    if (zk::lvl::RunReplay(path, frames, out, out) != 0) state.SkipWithError("replay failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames.size()) * ticks);
}
BENCHMARK(BM_Replay)->Arg(1)->Arg(10)->ArgName("ticks_per_frame")->Unit(benchmark::kMillisecond);

}  // namespace
