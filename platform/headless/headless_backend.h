// The backend for tests and tools: no window. It records every draw call with
// its whole draw state, takes scripted key presses, holds and close requests,
// and runs on a clock that only moves when the test (or a wait) moves it.
#pragma once

#include <functional>
#include <vector>

#include "platform/backend.h"

namespace zk {

class HeadlessBackend : public Backend {
 public:
  // Installs itself as the current backend and resets the platform state;
  // the destructor uninstalls it.
  HeadlessBackend();
  ~HeadlessBackend() override;

  // ---- What the game drew ----
  std::vector<DrawCall> calls;  // since construction or the last ClearCalls()
  int flips = 0;                // number of Flip() calls
  bool graphics_open = false;
  bool fullscreen = false;      // the window mode last asked for
  int mode_switches = 0;        // SetFullscreen() calls that changed it
  void ClearCalls() { calls.clear(); }

  // ---- Scripted input (takes effect at the game's next key query) ----
  void Press(int code);    // key goes down: one hit, held
  void Release(int code);  // key goes up
  void Tap(int code);      // one hit, not held afterwards
  void Repeat(int code);   // an auto-repeat of a held key: no hit
  void FocusChange();      // focus moved to or from another program
  void RequestClose();     // the window's close button

  // ---- Clock ----
  std::int64_t now_ns = 0;
  void AdvanceMs(std::int64_t ms) { now_ns += ms * 1000000; }
  // Called at every wait before the clock moves, e.g. to script the keys of
  // the next frame or to make a wait take longer.
  std::function<void(HeadlessBackend&)> on_wait;

  // Backend
  void OpenGraphics(int width, int height) override;
  void Draw(const DrawCall& call) override { calls.push_back(call); }
  void Flip() override { ++flips; }
  void ReleaseImage(TImage& image) override { image.texture = 0; }
  void PumpEvents() override;
  std::int64_t NowNs() override { return now_ns; }
  void WaitEventsUntil(std::int64_t deadline_ns) override;
  bool SetFullscreen(bool on) override;

 private:
  struct Event {
    enum Kind { kKey, kFocus, kClose } kind;
    int code;
    bool down;
    bool repeat;
  };
  std::vector<Event> pending_;
};

}  // namespace zk
