// The key table (hit counts, and which sources hold each of the 256
// virtual-key codes), the window's shortcuts and mode, the close request,
// and which backend is current. Backends feed it from their window events;
// every query first lets the backend handle pending events.
#include <array>
#include <csignal>
#include <cstdint>

#include "platform/backend.h"

namespace zk {
namespace {

struct KeyTable {
  std::array<int, 256> hits{};
  // One bit per source (bit 0 the keyboard, bits 1-31 the pads) that holds
  // the key; it is down while any bit is set.
  std::array<std::uint32_t, 256> held{};
  int close_pending = 0;  // kCloseAsked, kCloseForced or 0
  // What the game takes as its own keys (SetGameKeys).
  std::array<int, 3> game_keys{};
  bool capturing = false;
  bool fullscreen = false;
  bool toggled = false;  // the player switched since the last FullscreenToggled()
};

KeyTable g_keys;
Backend* g_backend = nullptr;

// The signals that end a program, and whether one came (set in the
// handler, read by CloseRequested).
constexpr int kEndSignals[] = {
    SIGTERM, SIGINT,
#ifdef SIGHUP
    SIGHUP,
#endif
};
volatile std::sig_atomic_t g_end_signal = 0;
bool g_catching = false;

extern "C" void OnEndSignal(int signal) {
  g_end_signal = 1;
  // A second one ends the program as it always would.
  std::signal(signal, SIG_DFL);
}

// Code 0 is no key in the Windows numbering: a key the backend has no code
// for arrives as 0 and must not reach a binding of 0 (a short settings file
// binds 0), so it is never down and never hit.
bool IsKey(int code) { return code >= 1 && code < 256; }

void Pump() {
  if (g_backend) g_backend->PumpEvents();
}

bool IsGameKey(int code) {
  for (int key : g_keys.game_keys) {
    if (key == code) return true;
  }
  return false;
}

// A shortcut's key that the game does not take for itself.
bool FreeForShortcut(int code) { return !g_keys.capturing && !IsGameKey(code); }

bool KeyboardHolds(int code) { return (g_keys.held[static_cast<std::size_t>(code)] & 1u) != 0; }

void ToggleFullscreen() {
  if (!g_backend) return;
  const bool now = g_backend->SetFullscreen(!g_keys.fullscreen);
  if (now == g_keys.fullscreen) return;  // the window could not switch
  g_keys.fullscreen = now;
  g_keys.toggled = true;
}

// F11, and Enter while a keyboard Alt is held, switch the window mode when
// none of their keys is the game's. Such a press is swallowed, auto-repeats
// included, so it neither counts as F11 or Enter nor switches twice.
bool WindowShortcut(int code, bool down, bool repeat) {
  if (!down) return false;
  bool shortcut = false;
  if (code == kKeyF11) {
    shortcut = FreeForShortcut(kKeyF11);
  } else if (code == kKeyEnter && FreeForShortcut(kKeyEnter)) {
    shortcut = (KeyboardHolds(kKeyAltLeft) && FreeForShortcut(kKeyAltLeft)) ||
               (KeyboardHolds(kKeyAltRight) && FreeForShortcut(kKeyAltRight));
  }
  if (shortcut && !repeat) ToggleFullscreen();
  return shortcut;
}

}  // namespace

void ResetDrawState();       // draw.cpp
void ResetMouse();           // mouse.cpp
void ReleaseMouseButtons();  // mouse.cpp

void ResetPlatformState() {
  if (g_catching) {
    for (int signal : kEndSignals) std::signal(signal, SIG_DFL);
    g_catching = false;
  }
  g_end_signal = 0;
  EndPreload();
  ResetDrawState();
  g_keys = KeyTable{};
  ResetMouse();
}

void SetBackend(Backend* backend) { g_backend = backend; }
Backend* CurrentBackend() { return g_backend; }

void KeyEvent(int code, bool down, bool repeat, int source) {
  if (!IsKey(code) || source < 0 || source >= kKeySources) return;
  if (source == kKeyboardSource && WindowShortcut(code, down, repeat)) return;
  const std::uint32_t bit = 1u << source;
  std::uint32_t& held = g_keys.held[static_cast<std::size_t>(code)];
  if (down) {
    if (!repeat) ++g_keys.hits[static_cast<std::size_t>(code)];
    held |= bit;
  } else {
    held &= ~bit;
  }
}

void ReleaseKeysOf(int source) {
  if (source < 0 || source >= kKeySources) return;
  for (std::uint32_t& held : g_keys.held) held &= ~(1u << source);
}

void FocusChangedEvent() {
  g_keys.hits.fill(0);
  g_keys.held.fill(0);
  ReleaseMouseButtons();
}

void CloseEvent(bool forced) {
  const int close = forced ? kCloseForced : kCloseAsked;
  if (close > g_keys.close_pending) g_keys.close_pending = close;
}

void CatchEndSignals() {
  for (int signal : kEndSignals) std::signal(signal, OnEndSignal);
  g_catching = true;
}

int KeyHitCount(int code) {
  Pump();
  if (!IsKey(code)) return 0;
  const int hits = g_keys.hits[static_cast<std::size_t>(code)];
  g_keys.hits[static_cast<std::size_t>(code)] = 0;
  return hits;
}

int KeyIsDown(int code) {
  Pump();
  return IsKey(code) && g_keys.held[static_cast<std::size_t>(code)] != 0 ? 1 : 0;
}

void ClearKeys() {
  Pump();
  g_keys.hits.fill(0);
  g_keys.held.fill(0);
}

int CloseRequested() {
  Pump();
  if (g_end_signal) {
    g_end_signal = 0;
    CloseEvent(true);
  }
  const int close = g_keys.close_pending;
  g_keys.close_pending = 0;
  return close;
}

void SetGameKeys(int red, int blue, int bonus, int capturing) {
  g_keys.game_keys = {red, blue, bonus};
  g_keys.capturing = capturing != 0;
}

void SetFullscreen(int on) {
  if (g_backend) g_keys.fullscreen = g_backend->SetFullscreen(on != 0);
}

int IsFullscreen() { return g_keys.fullscreen ? 1 : 0; }

int FullscreenToggled() {
  Pump();
  if (!g_keys.toggled) return 0;
  g_keys.toggled = false;
  return 1;
}

}  // namespace zk
