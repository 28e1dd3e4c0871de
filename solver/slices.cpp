// The two ways to keep a paused body's stack: an Emscripten fiber (a stack of
// our own, swapped with Asyncify's unwinding and rewinding), or a thread
// whose turns are handed over under a mutex.
#include "solver/slices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fiber.h>

#include <vector>
#else
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace zk {

#ifdef __EMSCRIPTEN__

struct Slices::Turns {
  static constexpr std::size_t kStack = 1 << 20;  // the body's C stack
  static constexpr std::size_t kAsync = 1 << 16;  // Asyncify's record of a paused call stack
  emscripten_fiber_t owner{}, body{};
  std::vector<std::max_align_t> stack = std::vector<std::max_align_t>(kStack / sizeof(std::max_align_t));
  std::vector<std::max_align_t> owner_async = std::vector<std::max_align_t>(kAsync / sizeof(std::max_align_t));
  std::vector<std::max_align_t> body_async = std::vector<std::max_align_t>(kAsync / sizeof(std::max_align_t));
  bool started = false;
};

Slices::Slices(std::function<void()> body) : body_(std::move(body)), turns_(std::make_unique<Turns>()) {}

Slices::~Slices() = default;

bool Slices::Resume() {
  if (ended_) return false;
  Turns& t = *turns_;
  if (!t.started) {
    t.started = true;
    // A fiber's entry function must never return: after the body it hands
    // back to the owner for good.
    auto enter = [](void* arg) {
      auto* self = static_cast<Slices*>(arg);
      self->body_();
      self->ended_ = true;
      emscripten_fiber_swap(&self->turns_->body, &self->turns_->owner);
    };
    emscripten_fiber_init(&t.body, enter, this, t.stack.data(), Turns::kStack, t.body_async.data(), Turns::kAsync);
  }
  emscripten_fiber_init_from_current_context(&t.owner, t.owner_async.data(), Turns::kAsync);
  emscripten_fiber_swap(&t.owner, &t.body);
  return !ended_;
}

void Slices::Pause() { emscripten_fiber_swap(&turns_->body, &turns_->owner); }

#else

struct Slices::Turns {
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  bool body_turn = false;  // the body runs; the owner waits in Resume
};

Slices::Slices(std::function<void()> body) : body_(std::move(body)), turns_(std::make_unique<Turns>()) {}

Slices::~Slices() {
  if (turns_->thread.joinable()) turns_->thread.join();
}

bool Slices::Resume() {
  Turns& t = *turns_;
  std::unique_lock lock(t.m);
  if (ended_) return false;
  if (!t.thread.joinable()) {
    t.thread = std::thread([this] {
      Turns& t = *turns_;
      {
        std::unique_lock lock(t.m);
        t.cv.wait(lock, [&] { return t.body_turn; });
      }
      body_();
      std::lock_guard lock(t.m);
      ended_ = true;
      t.body_turn = false;
      t.cv.notify_all();
    });
  }
  t.body_turn = true;
  t.cv.notify_all();
  t.cv.wait(lock, [&] { return !t.body_turn; });
  return !ended_;
}

void Slices::Pause() {
  Turns& t = *turns_;
  std::unique_lock lock(t.m);
  t.body_turn = false;
  t.cv.notify_all();
  t.cv.wait(lock, [&] { return t.body_turn; });
}

#endif

}  // namespace zk
