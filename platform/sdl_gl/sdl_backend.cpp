// SDL2 window, GL context, events (keyboard, mouse, typed text, game
// controllers, window) and clock. All SDL calls of the game are in this folder.
#include "platform/sdl_gl/sdl_backend.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "base/os.h"
#include "base/str.h"
#include "platform/png_file.h"
#include "platform/sdl_gl/sdl_audio.h"

namespace zk {
namespace {

// The application's id: the desktop entry's name (de.zugkraft.Zugkraft.desktop), the icon's
// name and the window's class, by which desktops match the window to its entry and icon.
constexpr char kAppId[] = "de.zugkraft.Zugkraft";

// The window's own icon, beside the game's other pictures.
constexpr char16_t kWindowIcon[] = u"gfx/icon.png";

// Game controller mappings in SDL's text form that the player may put into
// the game's folder, for pads that SDL's own database does not know.
constexpr char kPadMappings[] = "gamecontrollerdb.txt";

// One line on standard error (and a message box on Windows, where the game
// has no terminal), then the end.
[[noreturn]] void Fail(const std::string& what) {
  SayFatal("Zugkraft: " + what);
  std::exit(1);
}

// SDL's video drivers that show nothing. SDL falls back to them when no
// display answers, and the game would then run unseen for ever.
bool ShowsNothing(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"}) {
    if (driver && SDL_strcasecmp(driver, name) == 0) return true;
  }
  return false;
}

// Whether SDL_VIDEODRIVER (a name or a comma-separated list) names driver.
bool AskedFor(const char* driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint || !driver) return false;
  const std::string list = hint;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    const std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
    if (comma == std::string::npos) return false;
    from = comma + 1;
  }
}

// Why no display answered, from the variables that name one.
std::string NoDisplayCause() {
  std::string where;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    where += (where.empty() ? "" : " or ") + std::string(name) + "=" + value;
  }
  if (where.empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
  return "no display answers at " + where;
}

// Gives the window the picture of kWindowIcon as its icon (X11's _NET_WM_ICON; Wayland
// takes the icon from the desktop entry). A missing or broken file leaves the default.
// A large picture is scaled down first: the X server refuses a property as large as a
// 2048 x 2048 icon, and the refusal ends the program.
void SetWindowIcon(SDL_Window* window) {
  const Image icon = TImage::Load(kWindowIcon, -1);
  if (!icon) return;
  constexpr int kMaxIconSide = 256;
  int w = icon->sheet_width();
  int h = icon->sheet_height();
  // SDL copies the pixels into the window's property; the surface only borrows them.
  std::vector<std::uint8_t> rgba = ShrinkRgba(icon->pixels(), w, h, kMaxIconSide);
  if (rgba.empty()) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// SDL's buttons as the platform numbers them: left 1, right 2, middle 3.
int MouseButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    default: return 0;
  }
}

}  // namespace

SdlBackend::SdlBackend() {
  InstallPngDecoder();
  // The window's class (X11 WM_CLASS) and Wayland app id. SDL reads these
  // variables when its video starts, so they are set before it does.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 1);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 1);
#ifdef _WIN32
  // Window sizes in points on Windows' scaled displays (per-monitor DPI
  // aware, as the program's manifest says): the 800 x 600 window keeps its
  // size on the screen and draws with every pixel.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
  // The signals that end the program are the platform's (CatchEndSignals):
  // SDL would make a request of them that looks like the window's close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Fail(std::string("cannot open the display: ") + SDL_GetError());
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ShowsNothing(driver) && !AskedFor(driver)) {
    SDL_Quit();
    Fail("cannot open the display: " + NoDisplayCause());
  }
  counter_start_ = SDL_GetPerformanceCounter();
  counter_hz_ = SDL_GetPerformanceFrequency();
  ResetPlatformState();
  SetBackend(this);
  CatchEndSignals();
  // Without a controller service the keyboard is all there is. The pads
  // present now are opened here; SDL reports them once more as added, and
  // later ones when they are plugged in.
  pads_on_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (pads_on_) {
    SDL_GameControllerAddMappingsFromFile(kPadMappings);  // none when the file is missing
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
  }
  // Looking for the audio outputs opens a device, which can take a while (a
  // sound server to reach; ALSA without a sound card waits up to 100 ms for
  // its device watcher to stop): it runs meanwhile on a thread of its own,
  // and OpenGraphics waits for it once the window is open.
  try {
    audio_probe_ = std::thread(RegisterSdlAudioDrivers);
  } catch (const std::system_error&) {
    RegisterSdlAudioDrivers();
  }
}

void SdlBackend::FinishAudioProbe() {
  if (audio_probe_.joinable()) audio_probe_.join();
}

SdlBackend::~SdlBackend() {
  FinishAudioProbe();
  UnregisterSdlAudioDrivers();  // the output must stop before SDL does
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (CurrentBackend() == this) SetBackend(nullptr);
  if (context_) {
    renderer_.Shutdown();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlBackend::OpenGraphics(int width, int height) {
  if (window_) return;
  // The process ends only once the audio outputs are known, not under the
  // feet of the thread still looking for them.
  const auto fail = [this](const std::string& what) {
    FinishAudioProbe();
    Fail(what);
  };
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("Zugkraft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) fail(std::string("cannot open a window with OpenGL 3.3: ") + SDL_GetError());
  SetWindowIcon(window_);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) fail(std::string("OpenGL 3.3 is not available: ") + SDL_GetError());
  SDL_GL_SetSwapInterval(0);
  std::string error;
  if (!renderer_.Init(width, height, error)) fail(error);
  UpdateDrawableSize();
  // Typed characters arrive as text events (the editor's names).
  SDL_StartTextInput();
  FinishAudioProbe();
  // No swap here: the first frame shown is the game's first frame, and the
  // renderer starts every frame on black wherever the frame's own clear
  // doesn't reach.
}

void SdlBackend::UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  renderer_.SetDrawableSize(w, h);
}

void SdlBackend::Draw(const DrawCall& call) {
  if (window_) renderer_.Draw(call);
}

void SdlBackend::Flip() {
  if (!window_) return;
  renderer_.EndFrame();
  SDL_GL_SwapWindow(window_);
  // The bars around the drawing area stay black whatever the buffer held;
  // the renderer clears them when the next frame starts.
  renderer_.StartFrame();
}

void SdlBackend::ReleaseImage(TImage& image) {
  if (window_ && image.texture != 0) renderer_.ReleaseTexture(image.texture);
  image.texture = 0;
}

SdlBackend::Pad* SdlBackend::FindPad(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

void SdlBackend::OpenPad(int device_index) {
  if (!pads_on_ || !SDL_IsGameController(device_index)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  if (id < 0 || FindPad(id)) return;
  // The lowest key source that no open pad uses; past 31 pads the rest are
  // left alone.
  const auto taken = [this](int source) {
    return std::any_of(pads_.begin(), pads_.end(), [source](const Pad& pad) { return pad.keys.source() == source; });
  };
  int source = kKeyboardSource + 1;
  while (source < kKeySources && taken(source)) ++source;
  if (source >= kKeySources) return;
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (!controller) return;
  pads_.push_back({controller, id, PadKeys(source)});
}

// A pad pulled out lets go of what it held, as a focus change does.
void SdlBackend::ClosePad(SDL_JoystickID id) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->id != id) continue;
    it->keys.ReleaseAll();
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    return;
  }
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      CloseEvent();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(VirtualKeyOf(event.key.keysym.sym, event.key.keysym.scancode), event.type == SDL_KEYDOWN,
               event.key.repeat != 0);
      break;
    case SDL_MOUSEMOTION:
      MouseAt(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseAt(event.button.x, event.button.y);
      MouseButtonEvent(MouseButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      MouseWheelEvent(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    case SDL_TEXTINPUT:
      TextEvent(FromUtf8(event.text.text));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);  // a device index here
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);  // an instance id here
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = FindPad(event.cbutton.which)) {
        pad->keys.Button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = FindPad(event.caxis.which)) pad->keys.Axis(event.caxis.axis, event.caxis.value);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          FocusChangedEvent();
          for (Pad& pad : pads_) pad.keys.Forget();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          if (window_) UpdateDrawableSize();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          CloseEvent();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlBackend::MouseAt(int x, int y) {
  if (!window_) return;
  // SDL gives the point in the window's units, which a high-density display
  // shows with more pixels each.
  int win_w = 0, win_h = 0, w = 0, h = 0;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (win_w <= 0 || win_h <= 0) return;
  double ax = 0, ay = 0;
  MapToArea((x + 0.5) * w / win_w, (y + 0.5) * h / win_h, w, h, kFieldW, kFieldH, ax, ay);
  MouseMoveEvent(ax, ay);
}

void SdlBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

std::int64_t SdlBackend::NowNs() {
  const std::uint64_t ticks = SDL_GetPerformanceCounter() - counter_start_;
  // Split to keep the multiplication inside 64 bits for long runs.
  const std::uint64_t seconds = ticks / counter_hz_;
  const std::uint64_t rest = ticks % counter_hz_;
  return static_cast<std::int64_t>(seconds * 1000000000ull + rest * 1000000000ull / counter_hz_);
}

void SdlBackend::WaitEventsUntil(std::int64_t deadline_ns) {
  // The frame is complete when the game waits: its drawing runs during the
  // wait, and the swap right after it finds the picture (almost) finished,
  // so frames reach the screen at an even pace.
  if (window_) renderer_.Submit();
  for (;;) {
    const std::int64_t left_ns = deadline_ns - NowNs();
    if (left_ns <= 0) break;
    // SDL waits for events in whole milliseconds: the whole ones are spent
    // there, the rest of a millisecond in a plain sleep, so the frame starts
    // on time instead of up to a millisecond late (and nothing spins).
    if (left_ns >= 1000000) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(left_ns / 1000000))) HandleEvent(event);
    } else {
      std::this_thread::sleep_for(std::chrono::nanoseconds(left_ns));
    }
  }
  PumpEvents();
}

bool SdlBackend::SetFullscreen(bool on) {
  if (!window_) return false;
  const bool was = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (on == was) return was;
  // SDL leaves the fullscreen state to the window manager, and reports the
  // screen's size at once. Where there is none (a bare X server) nothing
  // would change the window's size, nor give the old one back afterwards:
  // the window covers the screen itself first, and is given its old size and
  // place back; a window manager does the same and makes it fullscreen too.
  const auto to_window = [this] {
    if (windowed_w_ <= 0 || windowed_h_ <= 0) return;
    SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
    SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
  };
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    }
  }
  const bool ok = SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  if (!on || !ok) to_window();
  // The letterbox fits the new size from now on; the driver's buffers take
  // it at the next swap.
  UpdateDrawableSize();
  return ok ? on : was;
}

std::vector<std::uint8_t> SdlBackend::ReadBackBuffer(int& w, int& h) {
  if (!window_) {
    w = h = 0;
    return {};
  }
  return renderer_.ReadPixels(w, h);
}

void SdlBackend::ResizeWindow(int w, int h) {
  if (!window_) return;
  SDL_SetWindowSize(window_, w, h);
  PumpEvents();
  UpdateDrawableSize();
  renderer_.ClearAll();
}

}  // namespace zk
