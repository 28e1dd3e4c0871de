// The background job: starting the search on its thread or in its slices,
// cancelling it through the checkpoint, and the status snapshot.
#include "solver/solve_job.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace zk {

SolveJob::SolveJob(std::vector<level_file::Record> records, SolveOptions options, Mode mode)
    : records_(std::move(records)), options_(options), mode_(mode) {
#ifdef __EMSCRIPTEN__
  mode_ = Mode::kSlices;
#endif
}

SolveJob::~SolveJob() { Cancel(); }

void SolveJob::Start() {
  if (started_) return;
  started_ = true;
  phase_.store(SolveStatus::kRunning, std::memory_order_release);
#ifndef __EMSCRIPTEN__
  if (mode_ == Mode::kThread) {
    thread_ = std::thread([this] {
      control_.BeginSlice(std::numeric_limits<double>::infinity());
      Run();
    });
    return;
  }
#endif
  slices_ = std::make_unique<Slices>([this] { Run(); });
  control_.PauseThrough(slices_.get());
}

void SolveJob::Work(double budget) {
  if (!slices_ || phase_.load(std::memory_order_acquire) != SolveStatus::kRunning) return;
  control_.BeginSlice(budget);
  slices_->Resume();
}

void SolveJob::Cancel() {
  control_.Cancel();
  if (thread_.joinable()) thread_.join();
  // Each resume ends at once: the search throws at its checkpoint and
  // unwinds, or never starts.
  if (slices_) {
    while (slices_->Resume()) {
    }
  }
  started_ = true;  // a job cancelled before its start never starts
  SolveStatus::Phase waiting = SolveStatus::kWaiting;
  phase_.compare_exchange_strong(waiting, SolveStatus::kCancelled);
}

void SolveJob::Run() {
  SolveResult result;
  int code = 1;
  bool cancelled = control_.Cancelled();
  if (!cancelled) {
    try {
      std::ostream quiet(nullptr);  // the progress lines are the level tool's
      code = Search(records_, options_, control_, quiet, result);
    } catch (const SearchCancelled&) {
      cancelled = true;
    }
  }
  control_.Publish();
  {
    std::lock_guard lock(m_);
    if (!cancelled && code == 0) solution_ = Solution{result.ticks, std::move(result.frames)};
    too_big_ = !cancelled && code == 2;
  }
  phase_.store(cancelled ? SolveStatus::kCancelled : SolveStatus::kDone, std::memory_order_release);
}

SolveStatus SolveJob::Status() const {
  SolveStatus s;
  s.phase = phase_.load(std::memory_order_acquire);
  s.seconds = control_.Seconds();
  s.attempts = control_.Attempts();
  s.best_ticks = control_.BestTicks();
  s.found = s.best_ticks > 0;
  s.fraction = options_.seconds > 0 ? std::clamp(s.seconds / options_.seconds, 0.0, 1.0) : 0;
  if (s.phase == SolveStatus::kDone) {
    std::lock_guard lock(m_);
    s.fraction = 1;
    s.found = solution_.has_value();
    s.best_ticks = solution_ ? solution_->ticks : 0;
    s.too_big = too_big_;
  }
  return s;
}

std::optional<Solution> SolveJob::Result() const {
  if (phase_.load(std::memory_order_acquire) != SolveStatus::kDone) return std::nullopt;
  std::lock_guard lock(m_);
  return solution_;
}

}  // namespace zk
