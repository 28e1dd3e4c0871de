// The page's canvas, keyboard, typed text, mouse, focus and clock, and the
// player's files read fresh from the browser's storage. All browser calls of
// the game's drawing and input are in this folder.
#include "platform/web/web_backend.h"


#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>

#include "base/str.h"
#include "platform/png_file.h"
#include "platform/stored_files.h"
#include "platform/web/keymap.h"

namespace zk {
namespace {

constexpr char kCanvas[] = "#canvas";

// Frames shown so far, and when the first one was (milliseconds since the
// page's navigation began): the page's tests wait by them, scripts/web perf
// reports them.
int g_frames = 0;
double g_first_frame_ms = 0;

// The page shows the message (web/index.html), or the console does.
EM_JS(void, zk_show_page_error, (const char* message), {
  const text = UTF8ToString(message);
  if (Module.zkShowError) Module.zkShowError(text); else console.error(text);
});

// The page's own words for a browser without WebGL2, which it also shows
// when it finds none before the game loads.
EM_JS(void, zk_show_no_webgl2, (), {
  if (Module.zkNoWebGL2) Module.zkNoWebGL2(); else console.error('This browser offers no WebGL2.');
});

// The first frame is drawn: the page takes its loading bar away.
EM_JS(void, zk_web_shown, (), {
  if (Module.zkShown) Module.zkShown();
});

// The player's file (or folder) at path as the browser's storage holds it
// now (Module.zkRefresh in platform/web/pre.js); the main loop waits for it
// through Asyncify, as it waits for the next frame.
EM_ASYNC_JS(void, zk_web_refresh_stored, (const char* path), {
  if (Module.zkRefresh) await Module.zkRefresh(UTF8ToString(path));
});

void RefreshFromStorage(const std::string& os_path) {
  // Before the first frame the files are as the page read them just before
  // the game started: reading them again would only hold that frame back.
  if (g_frames > 0) zk_web_refresh_stored(os_path.c_str());
}

// Keys the browser keeps for itself: reload (F5), full screen (F11), its
// tools (F12), and anything with Ctrl or Meta held but the level editor's
// Ctrl+S, Ctrl+Z and Ctrl+Y (saving the page, or its undo, would mean
// nothing on the game's page).
bool BrowserKeeps(int vk, const EmscriptenKeyboardEvent& e) {
  const bool editors = e.ctrlKey && !e.metaKey && !e.altKey && (vk == 'S' || vk == 'Z' || vk == 'Y');
  return ((e.ctrlKey || e.metaKey) && !editors) || vk == 116 || vk == 122 || vk == 123;
}

// The character a key press types: KeyboardEvent.key when it is one
// character (UTF-8) and no Ctrl, Alt or Meta is held; "" otherwise.
std::u16string TypedBy(const EmscriptenKeyboardEvent& e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return {};
  const std::u16string text = FromUtf8(e.key);
  if (text.size() != 1 || text[0] < 32) return {};
  return text;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // Browsers start audio only after the player has done something.
  if (down) ResumeWebAudio();
  if (down) TextEvent(TypedBy(*e));
  const int vk = VirtualKeyOfWeb(e->key, e->code);
  if (vk == 0) return EM_FALSE;
  KeyEvent(vk, down, e->repeat != 0);
  // The game's keys do not scroll the page or move the focus.
  return BrowserKeeps(vk, *e) ? EM_FALSE : EM_TRUE;
}

// Keys held when the page loses the focus would never see their release.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  FocusChangedEvent();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
  FocusChangedEvent();
  return EM_FALSE;
}

// The page's buttons as the platform numbers them: left 1, right 2, middle 3.
int MouseButtonOf(unsigned short button) {
  switch (button) {
    case 0: return kMouseLeft;
    case 1: return kMouseMiddle;
    case 2: return kMouseRight;
    default: return 0;
  }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* backend) {
  static_cast<WebBackend*>(backend)->MouseAt(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
    MouseButtonEvent(MouseButtonOf(e->button), type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  }
  // The canvas keeps its clicks: no text selection, no context menu.
  return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

// A button let go outside the canvas still goes up.
EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* e, void*) {
  MouseButtonEvent(MouseButtonOf(e->button), false);
  return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // One step per event, whatever unit the browser measures it in; a
  // positive deltaY scrolls down, towards the player.
  if (e->deltaY != 0) MouseWheelEvent(e->deltaY < 0 ? 1 : -1);
  return EM_TRUE;
}

}  // namespace

void ShowPageError(const std::string& message) { zk_show_page_error(message.c_str()); }

WebBackend::WebBackend() {
  InstallPngDecoder();
  ResetPlatformState();
  SetBackend(this);
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, OnBlur);
  emscripten_set_focus_callback(window, nullptr, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, OnMouseUpAnywhere);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
  RegisterWebAudioDrivers();
  SetStoredFileRefresh(RefreshFromStorage);
}

WebBackend::~WebBackend() {
  SetStoredFileRefresh(nullptr);
  UnregisterWebAudioDrivers();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_focus_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, nullptr);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  if (CurrentBackend() == this) SetBackend(nullptr);
  if (context_) {
    renderer_.Shutdown();
    emscripten_webgl_destroy_context(context_);
  }
}

void WebBackend::OpenGraphics(int width, int height) {
  if (context_) return;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  // A multisampled canvas cannot take the renderer's blit of its cached frame.
  attrs.antialias = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  // The renderer needs WebGL2 alone; turning every extension on costs the
  // first frame time.
  attrs.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    zk_show_no_webgl2();
    std::exit(1);
  }
  context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  std::string error;
  // The shaders' outcome is asked for at the first draw, so that the
  // pictures load while the browser's GPU process compiles them.
  if (!renderer_.Init(width, height, error, false)) {
    ShowPageError("Cannot draw with WebGL2: " + error);
    std::exit(1);
  }
  UpdateDrawableSize();
}

void WebBackend::UpdateDrawableSize() {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
  css_w_ = css_w;
  css_h_ = css_h;
  if (w == canvas_w_ && h == canvas_h_) return;
  canvas_w_ = w;
  canvas_h_ = h;
  // The page may have sized the canvas already: setting the same size again
  // would make its drawing buffer anew.
  int now_w = 0, now_h = 0;
  emscripten_get_canvas_element_size(kCanvas, &now_w, &now_h);
  if (now_w != w || now_h != h) emscripten_set_canvas_element_size(kCanvas, w, h);
  renderer_.SetDrawableSize(w, h);
  renderer_.ClearAll();
}

void WebBackend::MouseAt(double css_x, double css_y) {
  if (css_w_ <= 0 || css_h_ <= 0 || canvas_w_ <= 0) return;
  double ax = 0, ay = 0;
  MapToArea((css_x + 0.5) * canvas_w_ / css_w_, (css_y + 0.5) * canvas_h_ / css_h_, canvas_w_, canvas_h_, kFieldW,
            kFieldH, ax, ay);
  MouseMoveEvent(ax, ay);
}

void WebBackend::Draw(const DrawCall& call) {
  if (context_) renderer_.Draw(call);
}

void WebBackend::Flip() {
  if (!context_) return;
  renderer_.EndFrame();
  if (!renderer_.Failure().empty()) {
    ShowPageError("Cannot draw with WebGL2: " + renderer_.Failure());
    std::exit(1);
  }
  if (g_frames++ == 0) {
    g_first_frame_ms = emscripten_get_now();
    zk_web_shown();
  }
  // The browser shows the canvas only while it has control: a frame that
  // found the game late, with no wait before it, gives it control here.
  if (!yielded_) emscripten_sleep(0);
  yielded_ = false;
  // The page may have changed size (window, full screen) meanwhile.
  UpdateDrawableSize();
  renderer_.StartFrame();
}

void WebBackend::ReleaseImage(TImage& image) {
  if (context_ && image.texture != 0) renderer_.ReleaseTexture(image.texture);
  image.texture = 0;
}

bool WebBackend::SetFullscreen(bool) { return false; }

// Events arrive through the callbacks while the browser has control.
void WebBackend::PumpEvents() {}

std::int64_t WebBackend::NowNs() {
  // performance.now(): milliseconds with a fraction, monotonic.
  return static_cast<std::int64_t>(emscripten_get_now() * 1e6);
}

void WebBackend::WaitEventsUntil(std::int64_t deadline_ns) {
  if (context_) renderer_.Submit();
  for (;;) {
    const std::int64_t left_ns = deadline_ns - NowNs();
    if (left_ns <= 0) break;
    // Whole milliseconds, rounded up: a timer of less would come back at
    // once and spin.
    emscripten_sleep(static_cast<unsigned>((left_ns + 999999) / 1000000));
    yielded_ = true;
  }
}

}  // namespace zk

extern "C" EMSCRIPTEN_KEEPALIVE int zk_web_frames() { return zk::g_frames; }
extern "C" EMSCRIPTEN_KEEPALIVE double zk_web_first_frame_ms() { return zk::g_first_frame_ms; }
