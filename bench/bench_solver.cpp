// Benchmarks of the solver as the level editor runs it, on a shipped level:
// one Work slice of a job in slices (the browser's way: the slice runs on
// the main thread between frames), and one frame of the main thread's work
// (the level and its texts drawn on the headless backend, the job's status
// read) alone, with a job searching on its own thread (the desktop's way),
// and with a slice of a job in it. The editor keeps 50 frames a second when
// a frame's wall time stays well under 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "base/stream.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "solver/solve_job.h"
#include "text/colours.h"
#include "text/draw_helpers.h"
#include "text/font.h"
#include "text/text_state.h"
#include "world/level.h"
#include "world/time_text.h"
#include "world/world_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLevel = "22 Achterbahn";  // 6 masses, 8 polygons: one of the larger shipped levels

std::vector<zk::level_file::Record> LevelRecords() {
  const auto file = zk::Stream::OpenReadOs(std::string(ZK_SOURCE_DIR "/data/lvl/") + kLevel + ".mvq");
  if (!file) return {};
  auto records = zk::level_file::DecodeLevel(file->ReadRest()).records;
  return records ? *records : std::vector<zk::level_file::Record>{};
}

// The pictures and the font, read from the source tree's data folder, on the
// headless backend; the level drawn as a screen shows it.
class Scene {
 public:
  Scene() : records_(LevelRecords()) {
    char old[4096];
    if (::getcwd(old, sizeof old) == nullptr || ::chdir(ZK_SOURCE_DIR "/data") != 0) return;
    zk::TM::Ld();
    zk::TW::Ld();
    zk::TC::Ld();
    zk::TG::Ld();
    zk::TB::Ld();
    zk::Font = zk::TF::Ld(u"gfx/font.png");
    if (::chdir(old) != 0) return;
    if (records_.empty() || !zk::Font) return;
    level_ = zk::TL::FromRecords(records_, zk::FromBytes(kLevel));
    level_->RS(zk::TB::kIdle);
  }
  ~Scene() {
    zk::ResetWorldState();
    zk::ResetTextState();
  }
  bool ok() const { return level_ != nullptr; }
  const std::vector<zk::level_file::Record>& records() const { return records_; }

  // The CPU work of an editor's frame without a graphics driver: the level,
  // its name, a bar of tools and, while a job runs, its progress.
  void Frame(const zk::SolveJob* job) {
    backend_.ClearCalls();
    zk::SetBlend(zk::kBlendAlpha);
    level_->Dr();
    zk::SetCol(zk::kInfoColour, 1, 1);
    zk::Font->D(level_->n, 400, 30, 2, 1);
    zk::Font->D(u"S Start  R Rot  B Blau  Z Ziel  P Polygon  V Verschieben  L L\xF6sbar?", 400, 590, 2, 1);
    if (job) {
      const zk::SolveStatus s = job->Status();
      zk::DrawRect(20, 50, static_cast<float>(200 * s.fraction), 8);
      zk::Font->D(zk::TimeText(static_cast<int>(s.seconds * 50)) + u" s", 230, 60, 0, 1);
    }
    benchmark::DoNotOptimize(backend_.calls.data());
  }

 private:
  zk::HeadlessBackend backend_;
  std::vector<zk::level_file::Record> records_;
  std::unique_ptr<zk::TL> level_;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// A job that searches for an hour, started again should it end sooner.
class Job {
 public:
  Job(const std::vector<zk::level_file::Record>& records, zk::SolveJob::Mode mode) : records_(records), mode_(mode) {
    Renew();
  }
  zk::SolveJob& operator*() {
    if (job_->Status().phase != zk::SolveStatus::kRunning) Renew();
    return *job_;
  }

 private:
  void Renew() {
    job_ = std::make_unique<zk::SolveJob>(records_, zk::SolveOptions{.seconds = 3600}, mode_);
    job_->Start();
  }
  const std::vector<zk::level_file::Record>& records_;
  const zk::SolveJob::Mode mode_;
  std::unique_ptr<zk::SolveJob> job_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One Work(budget) of a job in slices. The wall time per slice is the
// budget plus how far the search runs past it to its next checkpoint (and
// the hand-over); max_ms is the longest slice seen. The CPU time is the
// process's: the search's thread works while the caller waits, as the page's
// one thread does in the browser. On a busy machine the wall time of a slice
// includes the time its thread waited for a core, and its CPU time is less
// than the budget.
void BM_WorkSlice(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.ok()) {
    state.SkipWithError("no level");
    return;
  }
  const double budget = static_cast<double>(state.range(0)) / 1000;
  Job job(scene.records(), zk::SolveJob::Mode::kSlices);
  double longest = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    (*job).Work(budget);
    longest = std::max(longest, Ms(Clock::now() - start));
  }
  state.counters["max_ms"] = longest;
}
BENCHMARK(BM_WorkSlice)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->ArgName("budget_ms")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// One editor frame on the main thread: 0 without a job, 1 with a job
// searching on its own thread (the frame reads its status), 2 with a job in
// slices of 5 ms run in the frame. Real time per frame, max_ms the longest;
// the CPU time is the main thread's for 0 and 1, the process's for 2 (the
// slice is the frame's work in the browser).
void BM_EditorFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  if (!scene.ok()) {
    state.SkipWithError("no level");
    return;
  }
  std::unique_ptr<Job> job;
  if (state.range(0) == 1) job = std::make_unique<Job>(scene.records(), zk::SolveJob::Mode::kThread);
  if (state.range(0) == 2) job = std::make_unique<Job>(scene.records(), zk::SolveJob::Mode::kSlices);
  double longest = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (job) (**job).Work(0.005);
    scene.Frame(job ? &**job : nullptr);
    longest = std::max(longest, Ms(Clock::now() - start));
  }
  state.counters["max_ms"] = longest;
}
BENCHMARK(BM_EditorFrame)->Arg(0)->Arg(1)->ArgName("solver")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorFrame)
    ->Arg(2)
    ->ArgName("solver")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
