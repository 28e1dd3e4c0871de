// Translates SDL's key and game controller reports into the Windows
// virtual-key codes the game uses (0 when a key has no code: the key table
// then ignores it).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

namespace zk {

// The keycode decides where it knows the key (letters follow the layout, as
// their names do); otherwise the physical position on a German keyboard.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode);

// The key of a game controller button: the d-pad as the cursor keys, A
// (south) as Enter, B (east) as Escape, the others on the Windows game pad
// codes; 0 for the guide button (the system's own), the paddles, misc and
// the touchpad.
int PadButtonKey(SDL_GameControllerButton button);

// Where a stick or trigger direction counts as held, in SDL's axis units
// (sticks -32768 to 32767, triggers 0 to 32767): pressed at the first value
// and let go below the second, so that a stick resting near the threshold
// does not flicker.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 10000;
constexpr int kTriggerPress = 16384;   // half way
constexpr int kTriggerRelease = 8192;  // a quarter

// One game controller as a source of keys (1-31, see KeyEvent): its buttons
// by PadButtonKey, the left stick's directions as the cursor keys, the right
// stick's on codes 215-218 and the triggers on 201 and 202. A direction held
// past its threshold is one press however long it stays (no repeats). Inputs
// of the pad that act as the same key (the d-pad and the left stick) hold it
// together: it goes up when the last of them lets go.
class PadKeys {
 public:
  explicit PadKeys(int source) : source_(source) {}

  void Button(int button, bool down);  // an SDL_GameControllerButton
  void Axis(int axis, int value);      // an SDL_GameControllerAxis and its value
  // Every key the pad holds goes up (the pad was pulled out).
  void ReleaseAll();
  // Holds nothing any more, without key events: the key table was cleared
  // (focus change), so a stick still pushed presses again when it moves.
  void Forget();
  int source() const { return source_; }

 private:
  // The buttons, then each axis's negative and positive direction.
  static constexpr int kButtons = SDL_CONTROLLER_BUTTON_MAX;
  static constexpr int kInputs = kButtons + 2 * SDL_CONTROLLER_AXIS_MAX;
  void Set(int input, int code, bool held);

  int source_;
  std::array<bool, kInputs> held_{};
  std::array<std::uint8_t, 256> holders_{};  // inputs of this pad holding each code
};

}  // namespace zk
