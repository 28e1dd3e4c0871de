// SDL key reports to the game's virtual-key codes, and keys without a code
// through the real backend's event handling into the key table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl_gl/keymap.h"
#include "platform/sdl_gl/sdl_backend.h"

namespace zk {
namespace {

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  SDL_Scancode scancode;
  int code;
};

const KeyCase kKeys[] = {
    {"A", SDLK_a, SDL_SCANCODE_A, 65},
    {"Z on a German layout (Y position)", SDLK_z, SDL_SCANCODE_Y, 90},
    {"0", SDLK_0, SDL_SCANCODE_0, 48},
    {"9", SDLK_9, SDL_SCANCODE_9, 57},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, 112},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, 123},
    {"F13", SDLK_F13, SDL_SCANCODE_F13, 124},
    {"F24", SDLK_F24, SDL_SCANCODE_F24, 135},
    {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
    {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
    {"keypad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
    {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
    {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
    {"keypad ,", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
    {"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 9},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
    {"up", SDLK_UP, SDL_SCANCODE_UP, 38},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
    {"Page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
    {"Page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
    {"End", SDLK_END, SDL_SCANCODE_END, 35},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 36},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
    {"Shift left", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160},
    {"Shift right", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
    {"Ctrl left", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162},
    {"Ctrl right", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163},
    {"Alt left", SDLK_LALT, SDL_SCANCODE_LALT, 164},
    {"Alt Gr", SDLK_RALT, SDL_SCANCODE_RALT, 165},
    // German punctuation, by the character the key types...
    {"ü", 0xFC, SDL_SCANCODE_LEFTBRACKET, 186},
    {"+", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 187},
    {",", SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
    {"-", SDLK_MINUS, SDL_SCANCODE_SLASH, 189},
    {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
    {"#", SDLK_HASH, SDL_SCANCODE_BACKSLASH, 191},
    {"ö", 0xF6, SDL_SCANCODE_SEMICOLON, 192},
    {"ß", 0xDF, SDL_SCANCODE_MINUS, 219},
    {"^", SDLK_CARET, SDL_SCANCODE_GRAVE, 220},
    {"ä", 0xE4, SDL_SCANCODE_APOSTROPHE, 222},
    {"<", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 226},
    // ...and by position where the keycode says nothing (a dead ^).
    {"dead ^", SDLK_UNKNOWN, SDL_SCANCODE_GRAVE, 220},
    {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
};

TEST(KeyMap, SdlKeysToVirtualKeyCodes) {
  for (const KeyCase& c : kKeys) {
    EXPECT_EQ(VirtualKeyOf(c.key, c.scancode), c.code) << c.name;
  }
}

// Keys SDL knows that have no code in the game's numbering.
const KeyCase kUnmapped[] = {
    {"Mute", SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
    {"Volume up", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
    {"Volume down", SDLK_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, 0},
    {"keypad =", SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, 0},
    {"Play", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},
    {"Next track", SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 0},
    {"Brightness up", SDLK_BRIGHTNESSUP, SDL_SCANCODE_BRIGHTNESSUP, 0},
    {"Menu", SDLK_MENU, SDL_SCANCODE_MENU, 0},
    {"Power", SDLK_POWER, SDL_SCANCODE_POWER, 0},
    {"Calculator", SDLK_CALCULATOR, SDL_SCANCODE_CALCULATOR, 0},
    {"Eject", SDLK_EJECT, SDL_SCANCODE_EJECT, 0},
    {"unknown key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
};

SDL_Event KeyReport(const KeyCase& c, Uint32 type, bool repeat) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = c.key;
  e.key.keysym.scancode = c.scancode;
  return e;
}

// Held (with an auto-repeat), such a key is down and hit under no code, 0
// included, which a short settings file binds; a mapped key pressed the
// same way arrives, so the reports do reach the key table. SDL's dummy
// video driver, asked for by name, needs no display.
TEST(KeyMap, KeysWithoutACodeReachNoCodeThroughTheBackend) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlBackend backend;
  for (const KeyCase& c : kUnmapped) {
    SDL_Event down = KeyReport(c, SDL_KEYDOWN, false);
    SDL_Event again = KeyReport(c, SDL_KEYDOWN, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&again), 1) << SDL_GetError();
    backend.PumpEvents();
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(KeyIsDown(code), 0) << c.name << " held reaches code " << code;
      EXPECT_EQ(KeyHitCount(code), 0) << c.name << " pressed reaches code " << code;
    }
    SDL_Event up = KeyReport(c, SDL_KEYUP, false);
    SDL_PushEvent(&up);
    backend.PumpEvents();
  }
  SDL_Event a = KeyReport(kKeys[0], SDL_KEYDOWN, false);
  SDL_PushEvent(&a);
  EXPECT_EQ(KeyIsDown(65), 1);
  EXPECT_EQ(KeyHitCount(65), 1);
}

}  // namespace
}  // namespace zk
