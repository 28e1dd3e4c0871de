// Sampling the editor's and the level list's keys, the typed text and the
// mouse through the platform interface, once per frame.
#include "app/fixed_keys.h"

#include "platform/platform.h"

namespace zk {
namespace {

constexpr int kCtrlLeft = 162, kCtrlRight = 163, kShiftLeft = 160, kShiftRight = 161;

bool Sampled(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == kKeyBackspace ||
         code == kKeyDelete;
}

}  // namespace

void FixedKeys::Sample() {
  for (int code = 0; code < 256; ++code) {
    hits_[static_cast<std::size_t>(code)] = Sampled(code) ? KeyHitCount(code) : 0;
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
  Ctrl = Shift = 0;
  Typed.clear();
  MouseX = MouseY = 0;
  ClickLeft = ClickRight = HeldLeft = Wheel = 0;
}

}  // namespace zk
