// What the solver's search and whoever runs it share: the seconds searched,
// a cheap checkpoint that the search's loops call, which ends the search on
// Cancel and pauses it when its slice of time is over, and the counters a
// progress display reads from another thread. Depends on solver/slices.h.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace zk {

class Slices;

// Thrown by the checkpoint after Cancel: the search unwinds, and every level,
// attempt and layer it holds is freed on the way.
struct SearchCancelled {};

class SearchControl {
 public:
  using Clock = std::chrono::steady_clock;

  // The clock starts now: the level tool's search, which runs at once.
  SearchControl();
  SearchControl(const SearchControl&) = delete;
  SearchControl& operator=(const SearchControl&) = delete;

  // From the search.
  // Seconds searched: the wall clock since the start, less the time spent
  // paused between slices.
  double Elapsed() const;
  // The checkpoint, cheap enough for every frame the search runs: every
  // kEvery-th call publishes the counters, throws SearchCancelled after
  // Cancel, and pauses the search at the end of its slice.
  void Check() {
    if (++calls_ >= kEvery) Slow();
  }
  void Tried() { ++tried_; }   // one more candidate attempt
  void Completion(int ticks);  // a completing input found, not yet replayed

  // From any thread.
  void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  double Seconds() const { return seconds_.load(std::memory_order_relaxed); }  // as last published
  std::int64_t Attempts() const { return attempts_.load(std::memory_order_relaxed); }
  int BestTicks() const { return best_ticks_.load(std::memory_order_relaxed); }  // 0: none yet

  // From the thread that owns the search, while it is not running.
  // The search pauses through slices when its slice is over.
  void PauseThrough(Slices* slices) { slices_ = slices; }
  // The search runs (on) from now, for budget seconds when it pauses
  // through slices; the time since it paused does not count as searched.
  void BeginSlice(double budget);
  // The counters as they stand, when the search has ended.
  void Publish();

 private:
  static constexpr int kEvery = 64;  // a frame takes 0.1-1 microseconds

  void Slow();

  int calls_ = 0;
  std::int64_t tried_ = 0;
  Clock::time_point run_start_;  // the start of the search, or of the current slice
  Clock::time_point slice_end_ = Clock::time_point::max();
  double banked_ = 0;  // seconds searched in earlier slices
  Slices* slices_ = nullptr;
  std::atomic<bool> cancelled_{false};
  std::atomic<double> seconds_{0};
  std::atomic<std::int64_t> attempts_{0};
  std::atomic<int> best_ticks_{0};
};

}  // namespace zk
