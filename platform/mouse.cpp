// The mouse table (position in drawing-area pixels, three buttons with their
// hit counts, the wheel), the characters typed since the last query, and the
// letterbox rule that maps a window's point into the drawing area. Backends
// feed it from their window events; every query first lets the backend handle
// pending events, as the key queries do.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/backend.h"

namespace zk {
namespace {

// Typed characters kept between two queries: enough for a fast typist in
// one frame, and a bound for a game that never asks.
constexpr std::size_t kTypedKept = 64;

struct MouseTable {
  double x = 0, y = 0;           // drawing-area pixels
  std::array<int, 4> hits{};     // by button 1-3
  std::array<bool, 4> held{};
  int wheel = 0;
  std::u16string typed;
};

MouseTable g_mouse;

bool IsButton(int button) { return button >= kMouseLeft && button <= kMouseMiddle; }

void Pump() {
  if (Backend* backend = CurrentBackend()) backend->PumpEvents();
}

}  // namespace

void ResetMouse() { g_mouse = MouseTable{}; }

void ReleaseMouseButtons() {
  g_mouse.hits.fill(0);
  g_mouse.held.fill(false);
}

void MouseMoveEvent(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  g_mouse.x = x;
  g_mouse.y = y;
}

void MouseButtonEvent(int button, bool down) {
  if (!IsButton(button)) return;
  const auto at = static_cast<std::size_t>(button);
  if (down && !g_mouse.held[at]) ++g_mouse.hits[at];
  g_mouse.held[at] = down;
}

void MouseWheelEvent(int steps) {
  // Bounded, so that no wheel, however fast, can overflow the count.
  g_mouse.wheel = std::clamp(g_mouse.wheel + steps, -1000, 1000);
}

void TextEvent(const std::u16string& text) {
  for (const char16_t c : text) {
    if (c < 32 || c == 127) continue;
    g_mouse.typed.push_back(c);
  }
  if (g_mouse.typed.size() > kTypedKept) g_mouse.typed.erase(0, g_mouse.typed.size() - kTypedKept);
}

int MouseX() {
  Pump();
  return static_cast<int>(std::floor(g_mouse.x));
}

int MouseY() {
  Pump();
  return static_cast<int>(std::floor(g_mouse.y));
}

int MouseHitCount(int button) {
  Pump();
  if (!IsButton(button)) return 0;
  const auto at = static_cast<std::size_t>(button);
  const int hits = g_mouse.hits[at];
  g_mouse.hits[at] = 0;
  return hits;
}

int MouseIsDown(int button) {
  Pump();
  return IsButton(button) && g_mouse.held[static_cast<std::size_t>(button)] ? 1 : 0;
}

int MouseWheel() {
  Pump();
  const int steps = g_mouse.wheel;
  g_mouse.wheel = 0;
  return steps;
}

std::u16string TypedText() {
  Pump();
  std::u16string typed;
  typed.swap(g_mouse.typed);
  return typed;
}

Letterbox FitArea(int w, int h, int area_w, int area_h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const double scale = std::min(static_cast<double>(w) / area_w, static_cast<double>(h) / area_h);
  Letterbox box;
  box.w = std::max(1, static_cast<int>(std::lround(area_w * scale)));
  box.h = std::max(1, static_cast<int>(std::lround(area_h * scale)));
  box.x = (w - box.w) / 2;
  box.y = (h - box.h) / 2;
  return box;
}

void MapToArea(double x, double y, int w, int h, int area_w, int area_h, double& ax, double& ay) {
  const Letterbox box = FitArea(w, h, area_w, area_h);
  // The box's top edge, counted from the top: box.y counts from the bottom.
  const int top = std::max(h, 1) - box.y - box.h;
  ax = (x - box.x) * area_w / box.w;
  ay = (y - top) * area_h / box.h;
}

}  // namespace zk
