// The real backend: an SDL2 window with an OpenGL 3.3 core context, keyboard,
// mouse, game controller and window events, and SDL's monotonic clock.
#pragma once

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/gl/gl_renderer.h"
#include "platform/sdl_gl/keymap.h"

namespace zk {

class SdlBackend : public Backend {
 public:
  // Starts SDL's video and event services and installs itself as the
  // current backend. The window's class (X11) and app id (Wayland) are
  // de.zugkraft.Zugkraft, the name of the desktop entry. Without a display
  // (SDL would fall back to a driver that shows nothing: offscreen, dummy)
  // prints one line on standard error and exits with 1; SDL_VIDEODRIVER may
  // still ask for those drivers by name.
  // Opens every game controller SDL knows, now and when one is plugged in
  // (SDL's own mapping database, SDL_GAMECONTROLLERCONFIG, and
  // gamecontrollerdb.txt in the game's folder when there is one); its
  // buttons arrive as keys (PadKeys). Without a controller service the game
  // runs on the keyboard alone.
  // The audio outputs (RegisterSdlAudioDrivers) are looked for on a thread
  // of their own while the window opens; they are registered once
  // OpenGraphics has returned (or the backend is gone).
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
  // Fullscreen on the desktop (SDL_WINDOW_FULLSCREEN_DESKTOP); back in a
  // window of the size and place it had before, also where no window
  // manager restores them.
  bool SetFullscreen(bool on) override;

  // For tests and tools: the back buffer as drawn so far, RGBA, top row first.
  std::vector<std::uint8_t> ReadBackBuffer(int& w, int& h);
  // Resizes the window (tests of the letterbox); handles the resize at once.
  void ResizeWindow(int w, int h);
  // For tests: the game controllers open now.
  int pad_count() const { return static_cast<int>(pads_.size()); }
  const GlRenderer& renderer() const { return renderer_; }
  GlRenderer& renderer() { return renderer_; }  // tests: switch the frame cache off and on

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    PadKeys keys;
  };
  void HandleEvent(const SDL_Event& event);
  // The mouse at a point of the window, in the window's units.
  void MouseAt(int x, int y);
  void FinishAudioProbe();  // waits for the audio outputs to be registered
  void UpdateDrawableSize();
  void OpenPad(int device_index);
  void ClosePad(SDL_JoystickID id);
  Pad* FindPad(SDL_JoystickID id);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlRenderer renderer_;
  std::uint64_t counter_start_ = 0;
  std::uint64_t counter_hz_ = 1;
  bool pads_on_ = false;  // the game controller service started
  std::vector<Pad> pads_;
  std::thread audio_probe_;  // RegisterSdlAudioDrivers, until OpenGraphics
  // The window's place and size before it went fullscreen.
  int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;
};

}  // namespace zk
