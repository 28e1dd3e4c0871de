// SDL key -> Windows virtual-key code. Letters 65-90, digits 48-57, F1-F24
// 112-135, keypad 96-111 (keypad Enter reports 13), Shift/Ctrl/Alt left and
// right 160-165, and the punctuation keys of a German keyboard on the OEM
// codes that Windows gives them (Ü 186, + 187, , 188, - 189, . 190, # 191,
// Ö 192, ß 219, ^ 220, ´ 221, Ä 222, < 226). Game controllers: buttons and
// stick and trigger directions to the same codes.
#include "platform/sdl_gl/keymap.h"

#include "platform/backend.h"

namespace zk {
namespace {

int ByKeycode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
  switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_CLEAR: return 12;
    case SDLK_RETURN: return 13;
    case SDLK_KP_ENTER: return 13;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 96;
    case SDLK_KP_1: return 97;
    case SDLK_KP_2: return 98;
    case SDLK_KP_3: return 99;
    case SDLK_KP_4: return 100;
    case SDLK_KP_5: return 101;
    case SDLK_KP_6: return 102;
    case SDLK_KP_7: return 103;
    case SDLK_KP_8: return 104;
    case SDLK_KP_9: return 105;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_COMMA: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_LSHIFT: return 160;
    case SDLK_RSHIFT: return 161;
    case SDLK_LCTRL: return 162;
    case SDLK_RCTRL: return 163;
    case SDLK_LALT: return 164;
    case SDLK_RALT: return 165;
    case SDLK_MODE: return 165;  // AltGr on some X layouts
    // German layout, by the character the key types.
    case 0xFC: return 186;  // ü
    case SDLK_PLUS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_HASH: return 191;
    case 0xF6: return 192;  // ö
    case 0xDF: return 219;  // ß
    case SDLK_CARET: return 220;
    case 0xB4: return 221;  // ´
    case 0xE4: return 222;  // ä
    case SDLK_LESS: return 226;
    // US layout punctuation, on the codes of the same positions.
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

// Keys whose keycode says nothing useful (dead keys, unknown layouts): the
// code of the key at that place on a German keyboard.
int ByPosition(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_LEFTBRACKET: return 186;   // Ü
    case SDL_SCANCODE_RIGHTBRACKET: return 187;  // +
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_SLASH: return 189;         // -
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_BACKSLASH: return 191;     // #
    case SDL_SCANCODE_NONUSHASH: return 191;     // #
    case SDL_SCANCODE_SEMICOLON: return 192;     // Ö
    case SDL_SCANCODE_MINUS: return 219;         // ß
    case SDL_SCANCODE_GRAVE: return 220;         // ^
    case SDL_SCANCODE_EQUALS: return 221;        // ´
    case SDL_SCANCODE_APOSTROPHE: return 222;    // Ä
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;  // <
    default: return 0;
  }
}

}  // namespace

int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode) {
  const int code = ByKeycode(key);
  if (code != 0) return code;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return 'A' + (scancode - SDL_SCANCODE_A);  // non-Latin layouts
  }
  return ByPosition(scancode);
}

int PadButtonKey(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return kKeyEnter;
    case SDL_CONTROLLER_BUTTON_B: return kKeyEscape;
    case SDL_CONTROLLER_BUTTON_X: return kPadX;
    case SDL_CONTROLLER_BUTTON_Y: return kPadY;
    case SDL_CONTROLLER_BUTTON_BACK: return kPadView;
    case SDL_CONTROLLER_BUTTON_START: return kPadMenu;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return kPadLeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return kPadRightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kKeyUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kKeyDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kKeyLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kKeyRight;
    default: return 0;
  }
}

namespace {

// The keys of an axis's two directions (0: none) and whether it is a trigger.
struct AxisKeys {
  int negative, positive;
  bool trigger;
};

AxisKeys KeysOfAxis(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return {kKeyLeft, kKeyRight, false};
    case SDL_CONTROLLER_AXIS_LEFTY: return {kKeyUp, kKeyDown, false};  // SDL: up is negative
    case SDL_CONTROLLER_AXIS_RIGHTX: return {kPadRightStickLeft, kPadRightStickRight, false};
    case SDL_CONTROLLER_AXIS_RIGHTY: return {kPadRightStickUp, kPadRightStickDown, false};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return {0, kPadLeftTrigger, true};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return {0, kPadRightTrigger, true};
    default: return {0, 0, false};
  }
}

// amount: how far the axis goes in the direction's own sense.
bool DirectionHeld(bool was_held, int amount, bool trigger) {
  const int press = trigger ? kTriggerPress : kStickPress;
  const int release = trigger ? kTriggerRelease : kStickRelease;
  return amount >= (was_held ? release : press);
}

}  // namespace

void PadKeys::Set(int input, int code, bool held) {
  bool& was = held_[static_cast<std::size_t>(input)];
  if (was == held) return;
  was = held;
  if (code <= 0 || code > 255) return;
  std::uint8_t& holders = holders_[static_cast<std::size_t>(code)];
  if (held) {
    if (holders++ == 0) KeyEvent(code, true, false, source_);
  } else {
    if (--holders == 0) KeyEvent(code, false, false, source_);
  }
}

void PadKeys::Button(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  Set(button, PadButtonKey(static_cast<SDL_GameControllerButton>(button)), down);
}

void PadKeys::Axis(int axis, int value) {
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  const AxisKeys keys = KeysOfAxis(axis);
  const int negative = kButtons + 2 * axis;
  const int positive = negative + 1;
  Set(negative, keys.negative, DirectionHeld(held_[static_cast<std::size_t>(negative)], -value, keys.trigger));
  Set(positive, keys.positive, DirectionHeld(held_[static_cast<std::size_t>(positive)], value, keys.trigger));
}

void PadKeys::ReleaseAll() {
  ReleaseKeysOf(source_);
  Forget();
}

void PadKeys::Forget() {
  held_.fill(false);
  holders_.fill(0);
}

}  // namespace zk
