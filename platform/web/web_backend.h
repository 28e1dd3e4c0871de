// The web backend (Emscripten): a WebGL2 canvas drawn by the same renderer as
// the desktop, keyboard, mouse and focus events from the page, the browser's
// monotonic clock, and the game's mixer playing through Web Audio. The game's
// blocking main loop runs unchanged: its waits yield to the browser
// (Asyncify), which shows the frame and delivers events meanwhile.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/gl/gl_renderer.h"

namespace zk {

class WebBackend : public Backend {
 public:
  // Listens to the page's keyboard, mouse and focus events, registers the Web Audio
  // output and installs itself as the current backend.
  WebBackend();
  ~WebBackend() override;

  // Opens a WebGL2 context on the page's canvas (#canvas). Without WebGL2,
  // shows the reason on the page and ends the program.
  void OpenGraphics(int width, int height) override;
  void Draw(const DrawCall& call) override;
  void Flip() override;
  void ReleaseImage(TImage& image) override;
  void PumpEvents() override;
  std::int64_t NowNs() override;
  void WaitEventsUntil(std::int64_t deadline_ns) override;
  // The page stays as it is: full screen is the page's button or the
  // browser's own F11, which need the player's click or key, not the game's.
  bool SetFullscreen(bool on) override;
  // The mouse at a point of the canvas, in CSS pixels from its top left.
  void MouseAt(double css_x, double css_y);

 private:
  // Matches the canvas's pixels to its size on the page (device pixels).
  void UpdateDrawableSize();

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  GlRenderer renderer_;
  int canvas_w_ = 0, canvas_h_ = 0;
  double css_w_ = 0, css_h_ = 0;  // the canvas's size on the page
  bool yielded_ = false;  // the browser had control since the last Flip
};

// Shows a message over the canvas (errors the player must see).
void ShowPageError(const std::string& message);

// The browser's Web Audio output under the driver names the game asks for.
void RegisterWebAudioDrivers();
void UnregisterWebAudioDrivers();
// Lets the audio play: browsers keep it suspended until the player acts.
void ResumeWebAudio();

}  // namespace zk
