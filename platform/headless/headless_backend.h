// The backend for tests and tools: no window. It records every draw call with
// its whole draw state, takes scripted key presses, holds, close requests,
// mouse moves, clicks, wheel steps and typed text,
// and runs on a clock that only moves when the test (or a wait) moves it.
#pragma once

#include <functional>
#include <string>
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
  // The mouse, in drawing-area pixels, and typed text.
  void MoveMouse(double x, double y);
  void PressMouse(int button);
  void ReleaseMouse(int button);
  void Click(int button = kMouseLeft);  // pressed and let go at the current position
  void Wheel(int steps);
  void Type(const std::u16string& text);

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
    enum Kind { kKey, kFocus, kClose, kMouseMove, kMouseButton, kWheel, kText } kind = kKey;
    int code = 0;  // key code, mouse button or wheel steps
    bool down = false;
    bool repeat = false;
    double x = 0, y = 0;  // kMouseMove
    std::u16string text;  // kText
  };
  void Push(Event::Kind kind, int code = 0, bool down = false, bool repeat = false) {
    Event e;
    e.kind = kind;
    e.code = code;
    e.down = down;
    e.repeat = repeat;
    pending_.push_back(e);
  }
  std::vector<Event> pending_;
};

}  // namespace zk
