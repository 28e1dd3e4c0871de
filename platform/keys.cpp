// The key table (hit counts and held state of the 256 virtual-key codes), the
// close request, and which backend is current. Backends feed it from their
// window events; every query first lets the backend handle pending events.
#include <array>

#include "platform/backend.h"

namespace zk {
namespace {

struct KeyTable {
  std::array<int, 256> hits{};
  std::array<int, 256> down{};
  bool close_pending = false;
};

KeyTable g_keys;
Backend* g_backend = nullptr;

// Code 0 is no key in the Windows numbering: a key the backend has no code
// for arrives as 0 and must not reach a binding of 0 (a short settings file
// binds 0), so it is never down and never hit.
bool IsKey(int code) { return code >= 1 && code < 256; }

void Pump() {
  if (g_backend) g_backend->PumpEvents();
}

}  // namespace

void ResetDrawState();  // draw.cpp

void ResetPlatformState() {
  ResetDrawState();
  g_keys = KeyTable{};
}

void SetBackend(Backend* backend) { g_backend = backend; }
Backend* CurrentBackend() { return g_backend; }

void KeyEvent(int code, bool down, bool repeat) {
  if (!IsKey(code)) return;
  if (down) {
    if (!repeat) ++g_keys.hits[code];
    g_keys.down[code] = 1;
  } else {
    g_keys.down[code] = 0;
  }
}

void FocusChangedEvent() {
  g_keys.hits.fill(0);
  g_keys.down.fill(0);
}

void CloseEvent() { g_keys.close_pending = true; }

int KeyHitCount(int code) {
  Pump();
  if (!IsKey(code)) return 0;
  const int hits = g_keys.hits[code];
  g_keys.hits[code] = 0;
  return hits;
}

int KeyIsDown(int code) {
  Pump();
  return IsKey(code) ? g_keys.down[code] : 0;
}

void ClearKeys() {
  Pump();
  g_keys.hits.fill(0);
  g_keys.down.fill(0);
}

int CloseRequested() {
  Pump();
  if (!g_keys.close_pending) return 0;
  g_keys.close_pending = false;
  return 1;
}

}  // namespace zk
