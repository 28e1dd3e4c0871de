// The one interface the game uses for drawing, keys and the timer.
// Game code (app/, world/, text/) calls only these functions; they keep the
// draw state and key table here and hand finished quads and window work to
// the current Backend (real SDL2/OpenGL, or headless for tests and tools).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

// ---- Drawing -------------------------------------------------------------

// Blend modes: 2 solid, 3 alpha (src*a + dst*(1-a)), 4 light (additive),
// 5 shade (multiply). Anything else draws solid.
enum BlendMode { kBlendSolid = 2, kBlendAlpha = 3, kBlendLight = 4, kBlendShade = 5 };

// The drawing area in pixels, which is the playing field too: every screen
// and every level draws in these coordinates, whatever the window's size.
constexpr int kFieldW = 800, kFieldH = 600;
// The band across the top of the area that holds a screen's headings.
constexpr int kHeaderH = 80;

// Opens the 800 x 600 drawing area. The real backend exits with a message on
// standard error when no OpenGL 3.3 context can be had.
void OpenGraphics(int width, int height);

void SetClsColor(int r, int g, int b);
void Cls();
void SetBlend(int mode);
void SetColor(int r, int g, int b);   // clamped to 0-255
void SetAlpha(float a);               // clamped to 0-1
void SetDrawScale(float sx, float sy);
void SetDrawRotation(float degrees);  // positive turns clockwise on screen

struct Rgb { int r, g, b; };
Rgb GetColor();
float GetAlpha();
float GetScaleX();
float GetScaleY();
float GetRotation();

// A picture, or a sheet of equal frames. Shared by whoever loaded it; "none"
// is an empty pointer, and every operation on none does nothing.
class TImage {
 public:
  // PNG file, decoded by the decoder the media library installs
  // (platform/png_file.h); none when missing, invalid, wider or higher than
  // 4096 or over 4 Mi pixels (checked before any pixel memory is taken), and
  // none for every file while no decoder is installed. The path goes
  // to the OS as every game path does (OsPath: UTF-8, a backslash as "/"),
  // and one with a zero byte gives none. Without an alpha channel, pure
  // black pixels become transparent. Handle at 0, 0.
  static std::shared_ptr<TImage> Load(const std::u16string& path, int flags);
  // Cuts frames of w x h: frame i is cell first + i, cells counted row by
  // row. None when the sheet has fewer than first + count cells.
  static std::shared_ptr<TImage> LoadAnim(const std::u16string& path, int w, int h,
                                          int first, int count, int flags);
  // A picture made in memory (tools and tests). rgba holds w * h * 4 bytes.
  static std::shared_ptr<TImage> FromPixels(int w, int h, std::vector<std::uint8_t> rgba);

  ~TImage();
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  int width() const { return frame_w_; }   // frame size, pixels
  int height() const { return frame_h_; }
  int frames() const { return frame_count_; }
  float handle_x() const { return hx_; }
  float handle_y() const { return hy_; }

  // Sheet access for the backends.
  int sheet_width() const { return sheet_w_; }
  int sheet_height() const { return sheet_h_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  // Top-left pixel of frame i in the sheet.
  void FrameOrigin(int frame, int& x, int& y) const;

  // The backend's texture for this image (0 until first drawn).
  std::uint32_t texture = 0;
  // For a backend whose texture now holds the picture: gives the pixel
  // memory back (pixels() is empty from then on).
  void ReleasePixels() { std::vector<std::uint8_t>().swap(rgba_); }

 private:
  TImage() = default;
  friend void CentreImageHandle(const std::shared_ptr<TImage>&);
  friend void SetImageHandle(const std::shared_ptr<TImage>&, float, float);

  int sheet_w_ = 0, sheet_h_ = 0;
  int frame_w_ = 0, frame_h_ = 0;
  int first_cell_ = 0, frame_count_ = 1;
  float hx_ = 0, hy_ = 0;
  std::vector<std::uint8_t> rgba_;
};
using Image = std::shared_ptr<TImage>;

// Pictures decoded ahead, so that start-up decodes its pictures while the
// window opens: PreloadImages starts decoding the files, in the order given,
// on a thread of its own; a TImage::Load of one of them then takes its pixels
// from there (waiting for them, or decoding the file itself when the thread
// has not begun it yet), any number of times, and gets what reading the file
// gives, none included. Without threads (the web build) each picture
// decodes when it is asked for. A second call ends the first preload.
void PreloadImages(const std::vector<std::u16string>& paths);
// Waits for the thread and lets go of every picture decoded ahead; loads
// read their files again from then on.
void EndPreload();
// What the last preload did, once it has ended: loads it served, pictures
// it held that no load asked for, and loads of pictures it did not hold.
struct PreloadReport {
  int taken = 0, unused = 0, missed = 0;
};
PreloadReport LastPreloadReport();

void CentreImageHandle(const Image& image);                 // handle = (w/2, h/2)
void SetImageHandle(const Image& image, float x, float y);  // handle = (x, y)
// Draws the frame so that the image's handle lands on (x, y), turned and
// scaled by the current matrix, tinted by colour and alpha.
void DrawImageAt(const Image& image, float x, float y, int frame);
// Filled rectangle from (x, y) over the matrix times (w, h); negative sizes
// extend left or up.
void DrawRect(float x, float y, float w, float h);
// Shows the back buffer without waiting for the retrace.
void Flip(int sync);

// ---- Keyboard, game pads and window -------------------------------------------
// Codes are Windows virtual-key codes, 0-255; any other code is never down
// and never hit. A game pad's buttons arrive as keys too: the d-pad and the
// left stick as the cursor keys, A as Enter, B as Escape, and the others on
// the Windows codes for game pads (kPadX to kPadRightStickLeft). The keyboard
// and every pad are sources of their own: a key is down while any of them
// holds it, and each source's press is a hit.

// The keys the screens read besides the three game keys.
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyG = 71;   // the ghost on and off
constexpr int kKeyR = 82;   // the level list: watch the best run; the game screen: restart
constexpr int kKeyF11 = 122;
constexpr int kKeyAltLeft = 164;
constexpr int kKeyAltRight = 165;  // Alt Gr

// Game pad buttons without a key of their own.
constexpr int kPadX = 197;
constexpr int kPadY = 198;
constexpr int kPadRightShoulder = 199;
constexpr int kPadLeftShoulder = 200;
constexpr int kPadLeftTrigger = 201;
constexpr int kPadRightTrigger = 202;
constexpr int kPadMenu = 207;  // start
constexpr int kPadView = 208;  // back
constexpr int kPadLeftStickPress = 209;
constexpr int kPadRightStickPress = 210;
constexpr int kPadRightStickUp = 215;
constexpr int kPadRightStickDown = 216;
constexpr int kPadRightStickRight = 217;
constexpr int kPadRightStickLeft = 218;

int KeyHitCount(int code);   // presses since the last query of this key; clears them
int KeyIsDown(int code);     // 1 while held
void ClearKeys();
// A close request, each once: 0 none; kCloseAsked the window's close (the
// window manager's button or keys), which the game may answer with a
// question first; kCloseForced when the system ends the program (SIGTERM,
// SIGHUP, SIGINT once CatchEndSignals is in force), which nothing may hold up.
constexpr int kCloseAsked = 1, kCloseForced = 2;
int CloseRequested();
// From now on the signals that end a program arrive as kCloseForced (each
// once: a second one ends the program at once, as it would have before).
void CatchEndSignals();

// The keys the game takes as its own: the three bound codes, and whether it
// is waiting for any key to bind (capturing, not 0). The window's shortcuts
// (F11, Alt+Enter) act only when none of their keys is one of these and the
// game is not capturing, so a bound key keeps its binding and every key can
// be bound. The main loop tells this once per frame.
void SetGameKeys(int red, int blue, int bonus, int capturing);

// ---- Mouse and typed text --------------------------------------------------
// The mouse in drawing-area pixels, whatever the window's size: the backend
// maps the window's point through the letterbox, so a point over a black bar
// lies outside 0-799 x 0-599. Buttons by number; a press is a hit as with
// keys. Focus moving to or from another program lets go of the buttons.

constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 3;

int MouseX();                  // the last position, drawing-area pixels (rounded down)
int MouseY();
int MouseHitCount(int button); // presses since the last query of this button; clears them
int MouseIsDown(int button);   // 1 while held
int MouseWheel();              // wheel steps since the last query, away from the player positive; clears them
// The characters typed since the last query, as the keyboard layout makes
// them (a German keyboard's ä is 228), in order; clears them. At most the
// last 64 are kept between queries.
std::u16string TypedText();

// ---- Window mode ---------------------------------------------------------------
// F11 or Alt+Enter (keyboard Alt; the Enter press is swallowed) switch
// between the window and fullscreen on the desktop: borderless at the
// display's own resolution, the drawing area letterboxed as in a resized
// window. Leaving fullscreen gives the window its old size back.

void SetFullscreen(int on);   // the game's choice at start; reports no switch
int IsFullscreen();           // 1 while fullscreen
int FullscreenToggled();      // 1 once after the player switched with a shortcut

// ---- Timer -------------------------------------------------------------------

class TTimer {
 public:
  // Ticks every trunc(1000 / hz) milliseconds, counted from now.
  static std::unique_ptr<TTimer> Create(double hz);
  // Sleeps, handling window events, until at least one tick has passed since
  // the previous wait (or creation); returns the ticks that passed.
  int Wait();
  int period_ms() const { return period_ms_; }

 private:
  std::int64_t start_ns_ = 0;
  std::int64_t period_ns_ = 0;
  int period_ms_ = 0;
  std::int64_t last_tick_ = 0;
};

// 8-bit RGBA pixels of w * h scaled down so that neither side exceeds
// max_side (the aspect kept, each side at least 1): every new pixel is the
// alpha-weighted average of the pixels it covers. Pixels that fit already
// come back as they are. w and h become the new size (0 and nothing back
// when rgba does not hold w * h pixels).
std::vector<std::uint8_t> ShrinkRgba(const std::vector<std::uint8_t>& rgba, int& w, int& h, int max_side);

// Puts colour, alpha, scale, rotation, blend, clear colour, keys, the mouse
// and typed text back to their values at program start and ends a preload
// (tests start every case from here).
void ResetPlatformState();

}  // namespace zk
