// Headless backend: recorded draws, scripted keys, a manual clock.
#include "platform/headless/headless_backend.h"

namespace zk {

HeadlessBackend::HeadlessBackend() {
  ResetPlatformState();
  SetBackend(this);
}

HeadlessBackend::~HeadlessBackend() {
  if (CurrentBackend() == this) SetBackend(nullptr);
}

void HeadlessBackend::OpenGraphics(int, int) { graphics_open = true; }

bool HeadlessBackend::SetFullscreen(bool on) {
  if (on != fullscreen) ++mode_switches;
  fullscreen = on;
  return on;
}

void HeadlessBackend::Press(int code) { pending_.push_back({Event::kKey, code, true, false}); }
void HeadlessBackend::Release(int code) { pending_.push_back({Event::kKey, code, false, false}); }
void HeadlessBackend::Repeat(int code) { pending_.push_back({Event::kKey, code, true, true}); }
void HeadlessBackend::Tap(int code) {
  Press(code);
  Release(code);
}
void HeadlessBackend::FocusChange() { pending_.push_back({Event::kFocus, 0, false, false}); }
void HeadlessBackend::RequestClose() { pending_.push_back({Event::kClose, 0, false, false}); }

void HeadlessBackend::PumpEvents() {
  for (const Event& e : pending_) {
    switch (e.kind) {
      case Event::kKey: KeyEvent(e.code, e.down, e.repeat); break;
      case Event::kFocus: FocusChangedEvent(); break;
      case Event::kClose: CloseEvent(); break;
    }
  }
  pending_.clear();
}

void HeadlessBackend::WaitEventsUntil(std::int64_t deadline_ns) {
  if (on_wait) on_wait(*this);
  if (now_ns < deadline_ns) now_ns = deadline_ns;
  PumpEvents();
}

}  // namespace zk
