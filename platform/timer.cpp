// The periodic timer. Ticks are counted from the moment of creation on the
// backend's monotonic clock, so waits never accumulate drift however long
// the game runs; a wait sleeps on window events, never spins.
#include "platform/backend.h"

namespace zk {

std::unique_ptr<TTimer> TTimer::Create(double hz) {
  auto timer = std::unique_ptr<TTimer>(new TTimer());
  int period = hz > 0 ? static_cast<int>(1000.0 / hz) : 1000;
  if (period < 1) period = 1;
  timer->period_ms_ = period;
  timer->period_ns_ = static_cast<std::int64_t>(period) * 1000000;
  Backend* backend = CurrentBackend();
  timer->start_ns_ = backend ? backend->NowNs() : 0;
  return timer;
}

int TTimer::Wait() {
  Backend* backend = CurrentBackend();
  if (!backend) return 1;
  const std::int64_t wanted = last_tick_ + 1;
  std::int64_t now_tick = (backend->NowNs() - start_ns_) / period_ns_;
  while (now_tick < wanted) {
    backend->WaitEventsUntil(start_ns_ + wanted * period_ns_);
    now_tick = (backend->NowNs() - start_ns_) / period_ns_;
  }
  const std::int64_t passed = now_tick - last_tick_;
  last_tick_ = now_tick;
  return passed > 1000000 ? 1000000 : static_cast<int>(passed);
}

}  // namespace zk
