// The search's clock and checkpoint.
#include "solver/search_control.h"

#include <cmath>

#include "solver/slices.h"

namespace zk {
namespace {

double InSeconds(SearchControl::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

SearchControl::SearchControl() : run_start_(Clock::now()) {}

double SearchControl::Elapsed() const { return banked_ + InSeconds(Clock::now() - run_start_); }

void SearchControl::Completion(int ticks) {
  // Zero means no completion yet, so the first one is always kept; after that only a smaller tick
  // count replaces it.
  const int best = best_ticks_.load(std::memory_order_relaxed);
  if (best == 0 || ticks < best) best_ticks_.store(ticks, std::memory_order_relaxed);
}

void SearchControl::BeginSlice(double budget) {
  run_start_ = Clock::now();
  // With an infinite budget, as the thread mode passes, the slice never ends and Slow never
  // pauses.
  slice_end_ = Clock::time_point::max();
  if (std::isfinite(budget)) {
    slice_end_ = run_start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
  }
}

void SearchControl::Publish() {
  seconds_.store(Elapsed(), std::memory_order_relaxed);
  attempts_.store(tried_, std::memory_order_relaxed);
}

// Resetting calls_ makes the next kEvery checks cheap again before Slow runs once more.
void SearchControl::Slow() {
  calls_ = 0;
  const Clock::time_point now = Clock::now();
  seconds_.store(banked_ + InSeconds(now - run_start_), std::memory_order_relaxed);
  attempts_.store(tried_, std::memory_order_relaxed);
  if (Cancelled()) throw SearchCancelled{};
  if (slices_ && now >= slice_end_) {
    // This banks the slice's seconds before pausing, because BeginSlice resets run_start_ on
    // resume and the pause must not count as searched.
    banked_ += InSeconds(now - run_start_);
    slices_->Pause();  // the owner calls BeginSlice before it resumes
    // Cancel resumes a paused body, so the search throws here at once and unwinds.
    if (Cancelled()) throw SearchCancelled{};
  }
}

}  // namespace zk
