// Sampling the editor's and the level list's keys, the typed text and the
// mouse through the platform interface, once per frame.
#include "app/fixed_keys.h"

#include "app/globals.h"
#include "platform/platform.h"

namespace zk {
namespace {

constexpr int kCtrlLeft = 162, kCtrlRight = 163, kShiftLeft = 160, kShiftRight = 161;

// The keys a screen reads besides the designed ones.
bool Reads(int screen, int code) {
  if (screen == kLevelList) return code == 'N' || code == 'E' || code == 'J' || code == kKeyDelete;
  if (screen == kEditor) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == kKeyBackspace ||
           code == kKeyDelete;
  }
  return false;
}

}  // namespace

void FixedKeys::Sample(int screen) {
  // A screen's first frame drops the presses made before it.
  const bool first = screen != screen_;
  screen_ = screen;
  for (int code = 0; code < 256; ++code) {
    const int hits = Reads(screen, code) ? KeyHitCount(code) : 0;
    hits_[static_cast<std::size_t>(code)] = first ? 0 : hits;
  }
  Ctrl = KeyIsDown(kCtrlLeft) || KeyIsDown(kCtrlRight) ? 1 : 0;
  Shift = KeyIsDown(kShiftLeft) || KeyIsDown(kShiftRight) ? 1 : 0;
  Typed = TypedText();
  MouseX = zk::MouseX();
  MouseY = zk::MouseY();
  ClickLeft = MouseHitCount(kMouseLeft);
  ClickRight = MouseHitCount(kMouseRight);
  HeldLeft = MouseIsDown(kMouseLeft);
  Wheel = MouseWheel();
}

int FixedKeys::Hit(int code) { return code >= 0 && code < 256 ? hits_[static_cast<std::size_t>(code)] : 0; }

void FixedKeys::Reset() {
  hits_.fill(0);
  screen_ = -1;
  Ctrl = Shift = 0;
  Typed.clear();
  MouseX = MouseY = 0;
  ClickLeft = ClickRight = HeldLeft = Wheel = 0;
}

}  // namespace zk
