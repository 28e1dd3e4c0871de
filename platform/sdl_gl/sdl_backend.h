// The real backend: an SDL2 window with an OpenGL 3.3 core context, keyboard
// and window events, and SDL's monotonic clock.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl_gl/gl_renderer.h"

namespace zk {

class SdlBackend : public Backend {
 public:
  // Starts SDL's video and event services and installs itself as the
  // current backend. The window's class (X11) and app id (Wayland) are
  // de.zugkraft.Zugkraft, the name of the desktop entry. Without a display
  // (SDL would fall back to a driver that shows nothing: offscreen, dummy)
  // prints one line on standard error and exits with 1; SDL_VIDEODRIVER may
  // still ask for those drivers by name.
  SdlBackend();
  ~SdlBackend() override;

  // Opens the window, resizable, titled "Zugkraft", with gfx/icon.png as
  // its icon when that picture loads (none otherwise). When no OpenGL 3.3
  // context can be had, prints one line on standard error and exits with 1.
  void OpenGraphics(int width, int height) override;
  void Draw(const DrawCall& call) override;
  void Flip() override;
  void ReleaseImage(TImage& image) override;
  void PumpEvents() override;
  std::int64_t NowNs() override;
  void WaitEventsUntil(std::int64_t deadline_ns) override;

  // For tests and tools: the back buffer as drawn so far, RGBA, top row first.
  std::vector<std::uint8_t> ReadBackBuffer(int& w, int& h);
  // Resizes the window (tests of the letterbox); handles the resize at once.
  void ResizeWindow(int w, int h);
  const GlRenderer& renderer() const { return renderer_; }
  GlRenderer& renderer() { return renderer_; }  // tests: switch the frame cache off and on

 private:
  void HandleEvent(const SDL_Event& event);
  void UpdateDrawableSize();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlRenderer renderer_;
  std::uint64_t counter_start_ = 0;
  std::uint64_t counter_hz_ = 1;
};

}  // namespace zk
