// What a backend supplies under the platform interface: a window (or none),
// quads to draw, window events, and a monotonic clock to sleep on. The draw
// state, the matrix, pictures and the key table live in the common layer, so
// the real and the headless backend agree on every coordinate.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace zk {

// One draw call as the game made it, with the state it was made in and the
// four corners it covers in drawing-area pixels.
struct DrawCall {
  enum Kind { kImage, kRect, kCls };
  Kind kind = kImage;
  const TImage* image = nullptr;  // kImage only
  int frame = 0;
  float x = 0, y = 0;             // position passed by the game
  float w = 0, h = 0;             // kRect: size; kImage: frame size
  float hx = 0, hy = 0;           // kImage: image handle
  int r = 255, g = 255, b = 255;  // colour (kCls: the clear colour)
  float alpha = 1;
  float sx = 1, sy = 1;           // scale
  float rotation = 0;             // degrees
  int blend = kBlendSolid;
  // Corners in order: top-left, top-right, bottom-right, bottom-left of the
  // unturned picture or rectangle.
  float cx[4] = {0, 0, 0, 0};
  float cy[4] = {0, 0, 0, 0};
  // Texture coordinates of the frame, 0-1 (kImage only).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void OpenGraphics(int width, int height) = 0;
  virtual void Draw(const DrawCall& call) = 0;  // image, rect or clear
  virtual void Flip() = 0;
  // Frees what Draw made for an image (its texture); called when it dies.
  virtual void ReleaseImage(TImage& image) = 0;

  // Handles pending window events: keys go to the key table through
  // KeyEvent(), a close request through CloseEvent().
  virtual void PumpEvents() = 0;
  // Monotonic clock in nanoseconds.
  virtual std::int64_t NowNs() = 0;
  // Sleeps until the clock reaches deadline_ns or an event arrives, then
  // handles pending events. Never spins.
  virtual void WaitEventsUntil(std::int64_t deadline_ns) = 0;
  // Switches the window to fullscreen on the desktop or back to its old
  // size; returns whether it is fullscreen afterwards.
  virtual bool SetFullscreen(bool on) = 0;
};

// The backend in use; the game runs on exactly one at a time.
void SetBackend(Backend* backend);
Backend* CurrentBackend();

// Who holds a key: the keyboard, or one of up to 31 game pads (1-31).
constexpr int kKeyboardSource = 0;
constexpr int kKeySources = 32;

// Called by backends when window events arrive. A key event with code 1-255
// from a source 0-31 reaches the table (others are ignored: 0 is no code);
// a keyboard press that is a window shortcut switches the window mode
// instead (see SetGameKeys).
void KeyEvent(int code, bool down, bool repeat, int source = kKeyboardSource);
void ReleaseKeysOf(int source);  // every key the source holds goes up (a pad pulled out)
void FocusChangedEvent();        // clears every key of every source and the mouse's buttons
void CloseEvent(bool forced = false);  // a close request: kCloseAsked, or kCloseForced
// The mouse: its position in drawing-area pixels (backends map the window's
// point through the letterbox with MapToArea), a button 1-3 going down or up
// (others are ignored), wheel steps (away from the player positive), and
// typed text (UTF-16; control characters are dropped).
void MouseMoveEvent(double x, double y);
void MouseButtonEvent(int button, bool down);
void MouseWheelEvent(int steps);
void TextEvent(const std::u16string& text);

// The letterbox: where a drawable of w x h pixels shows the drawing area of
// area_w x area_h, at the largest uniform scale that fits, centred; the
// rest are black bars. y counts from the bottom, as OpenGL counts.
struct Letterbox {
  int x, y, w, h;
};
Letterbox FitArea(int w, int h, int area_w, int area_h);
// A point of that drawable (pixels from its top-left corner) as a point of
// the drawing area; outside the area where the point lies over a bar.
void MapToArea(double x, double y, int w, int h, int area_w, int area_h, double& ax, double& ay);

}  // namespace zk
