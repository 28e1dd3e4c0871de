// Benchmarks of the runs' cost per frame: recording a frame of an attempt
// (the recorder's buffer kept from attempt to attempt, as the game keeps
// it), drawing the ghost on the headless backend, preparing the ghost (read,
// parse and play a run, per frame of the run), and the run file's size per
// minute of play at one tick a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "app/ghost.h"
#include "runs/run_text.h"
#include "runs/run_play.h"
#include "runs/run_recorder.h"
#include "app/runs.h"
#include "platform/headless/headless_backend.h"
#include "world/ball.h"
#include "world/level.h"
#include "world/level_file.h"
#include "world/world_state.h"

namespace {

namespace fs = std::filesystem;

// One attempt frame recorded, held keys changing now and then; a new
// attempt every minute of frames. Items are frames.
void BM_RecordFrame(benchmark::State& state) {
  zk::RunRecorder recorder;
  int frame = 0;
  for (auto _ : state) {
    if (frame == 3000) {
      recorder.Start();
      frame = 0;
    }
    recorder.Frame(zk::kPhaseRunning, zk::kPhaseRunning, 1, (frame >> 4) & 1, (frame >> 5) & 1, 0);
    ++frame;
    benchmark::DoNotOptimize(recorder.frames().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordFrame);

// A level with a run in a scratch folder (the working folder while the
// benchmarks run), the ball's picture loaded for the headless backend.
class RunFolder {
 public:
  RunFolder() {
    char tmpl[] = "/tmp/zk_bench_runs_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return;
    dir_ = tmpl;
    old_dir_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directories("lvl");
    using namespace zk::level_file;
    std::string bytes(kMagic);
    AppendRecord(bytes, kStart, 100, 300);
    AppendRecord(bytes, kMass, 400, 300, 0, 0);
    AppendRecord(bytes, kGoal, 250, 300);
    std::ofstream("lvl/a.mvq", std::ios::binary) << bytes;
    level_ = zk::TL::LdOs("lvl/a.mvq");
    // Red held until the goal: the frames of the run.
    std::vector<zk::RunFrame> frames(1, {1, 1, 0, 0});
    zk::RunResult result;
    while ((result = zk::PlayRun(*level_, frames)).phase == zk::kPhaseRunning) frames.push_back({1, 1, 0, 0});
    frames_ = frames.size();
    level_->bt = result.ticks;
    zk::Runs::Save(*level_, frames, result.ticks);
    zk::TB::img = zk::TImage::Load(ZK_SOURCE_DIR u"/data/gfx/ball.png", -1);
    zk::CentreImageHandle(zk::TB::img);
    ok_ = zk::Runs::Best(*level_) != nullptr && zk::TB::img;
  }
  ~RunFolder() {
    zk::ResetProgramState();
    std::error_code ec;
    fs::current_path(old_dir_, ec);
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  const zk::TL& level() const { return *level_; }
  std::size_t frames() const { return frames_; }
  zk::HeadlessBackend& backend() { return backend_; }

 private:
  zk::HeadlessBackend backend_;
  std::string dir_;
  fs::path old_dir_;
  std::unique_ptr<zk::TL> level_;
  std::size_t frames_ = 0;
  bool ok_ = false;
};

RunFolder& TheFolder() {
  static RunFolder folder;
  return folder;
}

// The ghost of one frame: its position looked up and its picture drawn.
// Items are frames.
void BM_GhostDraw(benchmark::State& state) {
  RunFolder& folder = TheFolder();
  if (!folder.ok()) {
    state.SkipWithError("no run");
    return;
  }
  int t = 0;
  for (auto _ : state) {
    folder.backend().ClearCalls();
    zk::Ghost::Dr(folder.level(), t);
    t = (t + 1) % 200;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GhostDraw);

// The ghost prepared at the start of an attempt: the run file read,
// parsed and played for its positions. Items are frames of the run.
void BM_GhostPrepare(benchmark::State& state) {
  RunFolder& folder = TheFolder();
  if (!folder.ok()) {
    state.SkipWithError("no run");
    return;
  }
  for (auto _ : state) {
    zk::Runs::Reset();
    benchmark::DoNotOptimize(zk::Runs::Best(folder.level()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(folder.frames()));
}
BENCHMARK(BM_GhostPrepare);

// A minute of play written as a run file (3000 frames of one tick); the
// label gives the file's size.
void BM_FormatRunMinute(benchmark::State& state) {
  zk::Recording run;
  run.name = "01 Erster Zug";
  run.ticks = 3000;
  run.size = 123;
  for (int i = 0; i < 3000; ++i) run.frames.push_back({1, static_cast<std::uint8_t>(i & 1), 0, 0});
  std::size_t bytes = 0;
  for (auto _ : state) bytes = zk::FormatRun(run).size();
  state.SetLabel(std::to_string(bytes) + " bytes a minute");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FormatRunMinute);

}  // namespace
