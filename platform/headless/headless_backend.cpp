// Headless backend: recorded draws, scripted keys and mouse, a manual clock.
#include "platform/headless/headless_backend.h"

#include "platform/png_file.h"

namespace zk {

HeadlessBackend::HeadlessBackend() {
  // The game's pictures decode as they do in the game.
  InstallPngDecoder();
  ResetPlatformState();
  SetBackend(this);
}

HeadlessBackend::~HeadlessBackend() {
  // Only uninstalls if this backend is still the current one, so destroying it cannot clear a
  // backend that was installed after it.
  if (CurrentBackend() == this) SetBackend(nullptr);
}

void HeadlessBackend::OpenGraphics(int, int) { graphics_open = true; }

bool HeadlessBackend::SetFullscreen(bool on) {
  // Only real changes are counted: asking for the mode already set leaves mode_switches alone. The
  // request always succeeds, since `on` is returned as given.
  if (on != fullscreen) ++mode_switches;
  fullscreen = on;
  return on;
}

void HeadlessBackend::Press(int code) { Push(Event::kKey, code, true, false); }
void HeadlessBackend::Release(int code) { Push(Event::kKey, code, false, false); }
void HeadlessBackend::Repeat(int code) { Push(Event::kKey, code, true, true); }
// Both events are delivered in one PumpEvents, down before up, so the game sees one hit and the
// key not held afterwards.
void HeadlessBackend::Tap(int code) {
  Press(code);
  Release(code);
}
void HeadlessBackend::FocusChange() { Push(Event::kFocus, 0, false, false); }
void HeadlessBackend::RequestClose() { Push(Event::kClose, 0, false, false); }
void HeadlessBackend::MoveMouse(double x, double y) {
  Event e;
  e.kind = Event::kMouseMove;
  e.x = x;
  e.y = y;
  pending_.push_back(e);
}
void HeadlessBackend::PressMouse(int button) { Push(Event::kMouseButton, button, true, false); }
void HeadlessBackend::ReleaseMouse(int button) { Push(Event::kMouseButton, button, false, false); }
void HeadlessBackend::Click(int button) {
  PressMouse(button);
  ReleaseMouse(button);
}
void HeadlessBackend::Wheel(int steps) { Push(Event::kWheel, steps, false, false); }
void HeadlessBackend::Type(const std::u16string& text) {
  Event e;
  e.kind = Event::kText;
  e.text = text;
  pending_.push_back(e);
}

void HeadlessBackend::PumpEvents() {
  // Events reach the game's handlers in the order the test scripted them, and the queue is emptied
  // only after all have been delivered.
  for (const Event& e : pending_) {
    switch (e.kind) {
      case Event::kKey: KeyEvent(e.code, e.down, e.repeat); break;
      case Event::kFocus: FocusChangedEvent(); break;
      case Event::kClose: CloseEvent(); break;
      case Event::kMouseMove: MouseMoveEvent(e.x, e.y); break;
      case Event::kMouseButton: MouseButtonEvent(e.code, e.down); break;
      case Event::kWheel: MouseWheelEvent(e.code); break;
      case Event::kText: TextEvent(e.text); break;
    }
  }
  pending_.clear();
}

void HeadlessBackend::WaitEventsUntil(std::int64_t deadline_ns) {
  // The hook runs before the clock moves and before the pump. Events it scripts are therefore
  // delivered by this same wait, and it can push now_ns past the deadline to make the wait take
  // longer.
  if (on_wait) on_wait(*this);
  // The clock never goes backwards. With now_ns 100 and a deadline of 50, it stays at 100; with a
  // deadline of 300, it becomes 300.
  if (now_ns < deadline_ns) now_ns = deadline_ns;
  PumpEvents();
}

}  // namespace zk
