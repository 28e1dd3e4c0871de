// The input beyond the designed key variables, sampled once per frame by the
// main loop as they are: the level list's N, E, J and Entf, the editor's
// letters, digits, Backspace and Entf, Ctrl and Shift held, the characters
// typed, and the mouse in drawing-area pixels. These keys act whatever the
// game keys are bound to. A key's presses are taken (and cleared) only in
// the screens that read it, and only from a screen's second frame on, so
// other screens keep their own keys and a press made elsewhere does not act
// here. While KeyCapture is set nothing is sampled, so the settings screen's
// key scan sees every press.
#pragma once

#include <array>

#include "base/str.h"
#include "platform/platform.h"

namespace zk {

// A key code the editor and the level list read besides the designed ones
// (Backspace is platform.h's kKeyBackspace).
constexpr int kKeyDelete = 46;  // "Entf"

class FixedKeys {
 public:
  // Reads the presses of the keys screen reads (which clears them), the
  // held modifiers, the typed text and the mouse.
  static void Sample(int screen);
  static void Reset();

  // Presses of a sampled key in this frame (0 for a key not sampled).
  static int Hit(int code);
  // A letter or digit pressed without Ctrl: a command of its own.
  static int Plain(int code) { return Ctrl ? 0 : Hit(code); }
  // A letter pressed with Ctrl held (Strg+S, Strg+Z ...).
  static int WithCtrl(int code) { return Ctrl ? Hit(code) : 0; }

  static inline int Ctrl = 0;    // 0/1: a Ctrl key is held
  static inline int Shift = 0;   // 0/1: a Shift key is held
  static inline Str Typed;       // characters typed since the last frame
  static inline int MouseX = 0;  // drawing-area pixels; outside 0-799 x 0-599 over a bar
  static inline int MouseY = 0;
  static inline int ClickLeft = 0;   // presses since the last frame
  static inline int ClickRight = 0;
  static inline int HeldLeft = 0;    // 0/1
  static inline int Wheel = 0;       // steps, away from the player positive

 private:
  static inline std::array<int, 256> hits_{};
  static inline int screen_ = -1;  // the screen sampled last
};

}  // namespace zk
