// Runs a function in slices for the thread that owns it: Resume() runs the
// function until it calls Pause() or returns. In the browser, which has no
// threads here, the function runs on a fiber of its own (emscripten_fiber_*,
// on the Asyncify the web build links with); on the desktop on a thread
// that strictly takes turns with the owner, so the same code pauses at the
// same points in both. Depends on the C++ library (and Emscripten's fibers).
#pragma once

#include <functional>
#include <memory>

namespace zk {

class Slices {
 public:
  explicit Slices(std::function<void()> body);
  // The body must have returned, or never have been resumed.
  ~Slices();
  Slices(const Slices&) = delete;
  Slices& operator=(const Slices&) = delete;

  // Runs the body from where it paused (the first call starts it) until it
  // pauses or returns. False once it has returned.
  bool Resume();
  // From inside the body: back to Resume's caller, until the next Resume.
  void Pause();

 private:
  struct Turns;  // how the body's stack is kept while it pauses
  std::function<void()> body_;
  bool ended_ = false;
  std::unique_ptr<Turns> turns_;
};

}  // namespace zk
