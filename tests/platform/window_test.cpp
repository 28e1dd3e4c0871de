// The real window: draws a known picture through SDL2 and OpenGL, reads the
// back buffer and checks pixels, also in a window of another size, where the
// 800 x 600 area is scaled uniformly and centred between black bars, and
// fullscreen on the desktop (switched by the game or by F11 and Alt+Enter),
// and the mouse mapped through the letterbox.
// Under Xvfb there is no window manager: SDL itself puts the window over the
// whole screen, and the backend gives it its old size back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/sdl_gl/sdl_backend.h"
#include "tests/support/sdl_events.h"

namespace zk {
namespace {

struct Rgba {
  int r, g, b, a;
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backend_ = new SdlBackend();
    OpenGraphics(800, 600);
  }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
  }

  // The known picture: grey background, an opaque red rectangle, a green
  // picture turned by 90 degrees, and a half-transparent white band.
  void DrawScene() {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    SetClsColor(72, 72, 72);
    Cls();
    SetColor(255, 0, 0);
    DrawRect(100, 100, 200, 100);
    std::vector<std::uint8_t> px(8 * 4 * 4, 255);
    Image picture = TImage::FromPixels(8, 4, std::move(px));  // white 8 x 4
    SetColor(0, 255, 0);
    SetDrawScale(10, 10);
    SetDrawRotation(90);
    DrawImageAt(picture, 500, 300, 0);  // covers x 460-500, y 300-380
    SetDrawScale(1, 1);
    SetDrawRotation(0);
    SetColor(255, 255, 255);
    SetAlpha(0.5f);
    DrawRect(0, 500, 800, 50);
    pixels_ = backend_->ReadBackBuffer(w_, h_);
  }

  // A pixel of the drawing area at area coordinates (x, y).
  Rgba AreaPixel(double x, double y) {
    const GlRenderer& r = backend_->renderer();
    const int px = r.view_x + static_cast<int>(x * r.view_w / 800.0);
    const int py = r.view_y + static_cast<int>(y * r.view_h / 600.0);
    return WindowPixel(px, py);
  }
  Rgba WindowPixel(int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }
  void ExpectNear(Rgba got, Rgba want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
  }
  void ExpectScene() {
    ExpectNear(AreaPixel(10, 10), {72, 72, 72, 255}, "background");
    ExpectNear(AreaPixel(150, 150), {255, 0, 0, 255}, "red rectangle");
    ExpectNear(AreaPixel(305, 150), {72, 72, 72, 255}, "right of the rectangle");
    ExpectNear(AreaPixel(480, 340), {0, 255, 0, 255}, "turned picture");
    ExpectNear(AreaPixel(520, 340), {72, 72, 72, 255}, "where the unturned picture would be");
    ExpectNear(AreaPixel(400, 525), {164, 164, 164, 255}, "half-transparent band");
  }

  static SdlBackend* backend_;
  std::vector<std::uint8_t> pixels_;
  int w_ = 0, h_ = 0;
};

SdlBackend* WindowTest::backend_ = nullptr;

TEST_F(WindowTest, DrawsKnownPicture) {
  DrawScene();
  ASSERT_EQ(w_, 800);
  ASSERT_EQ(h_, 600);
  ExpectScene();
  Flip(0);
}

TEST_F(WindowTest, WiderWindowGetsBarsLeftAndRight) {
  backend_->ResizeWindow(1000, 600);
  DrawScene();
  ASSERT_EQ(w_, 1000);
  const GlRenderer& r = backend_->renderer();
  EXPECT_EQ(r.view_x, 100);
  EXPECT_EQ(r.view_w, 800);
  ExpectNear(WindowPixel(50, 300), {0, 0, 0, 255}, "left bar");
  ExpectNear(WindowPixel(950, 300), {0, 0, 0, 255}, "right bar");
  ExpectScene();
  Flip(0);
}

TEST_F(WindowTest, SmallerWindowScalesDownWithBarsAboveAndBelow) {
  backend_->ResizeWindow(400, 400);
  DrawScene();
  ASSERT_EQ(w_, 400);
  ASSERT_EQ(h_, 400);
  const GlRenderer& r = backend_->renderer();
  EXPECT_EQ(r.view_w, 400);
  EXPECT_EQ(r.view_h, 300);
  EXPECT_EQ(r.view_y, 50);
  ExpectNear(WindowPixel(200, 20), {0, 0, 0, 255}, "top bar");
  ExpectNear(WindowPixel(200, 380), {0, 0, 0, 255}, "bottom bar");
  ExpectScene();
  Flip(0);
  backend_->ResizeWindow(800, 600);
}

// A picture whose every texel is opaque is drawn without blending at full
// alpha, and its pixels are byte for byte those of the same texels blended:
// the twin below has one transparent texel in its top left corner, which
// keeps it blended, and is compared where its texels equal the opaque one's.
// Translucent draws of the opaque picture and the twin's clear texel still
// show the background.
TEST_F(WindowTest, OpaquePicturesSkipBlendingWithTheSamePixels) {
  constexpr int kSide = 8, kScale = 10;
  std::vector<std::uint8_t> texels(kSide * kSide * 4);
  for (std::size_t i = 0; i < texels.size(); i += 4) {
    texels[i] = 180;
    texels[i + 1] = 120;
    texels[i + 2] = 60;
    texels[i + 3] = 255;
  }
  std::vector<std::uint8_t> twin_texels = texels;
  twin_texels[3] = 0;
  Image opaque = TImage::FromPixels(kSide, kSide, texels);
  Image twin = TImage::FromPixels(kSide, kSide, twin_texels);
  const GlRenderer& r = backend_->renderer();

  ResetPlatformState();
  SetBlend(kBlendAlpha);
  SetClsColor(30, 60, 90);
  Cls();
  SetColor(200, 220, 240);
  SetDrawScale(kScale, kScale);
  const long before = r.unblended_calls();
  DrawImageAt(opaque, 100, 100, 0);
  EXPECT_EQ(r.unblended_calls() - before, 1) << "the opaque picture at full alpha";
  DrawImageAt(twin, 300, 100, 0);
  SetAlpha(0.5f);
  DrawImageAt(opaque, 500, 100, 0);
  EXPECT_EQ(r.unblended_calls() - before, 1) << "the twin, and the opaque picture at half alpha";
  SetAlpha(1);
  SetDrawScale(1, 1);
  pixels_ = backend_->ReadBackBuffer(w_, h_);

  // Away from the twin's clear texel, where bilinear filtering reads only
  // texels of the one colour.
  std::size_t differ = 0;
  for (int y = 30; y < kSide * kScale; ++y) {
    for (int x = 30; x < kSide * kScale; ++x) {
      const Rgba a = AreaPixel(100 + x, 100 + y), b = AreaPixel(300 + x, 100 + y);
      differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
  }
  EXPECT_EQ(differ, 0u) << "pixels differ between the unblended picture and its blended twin";
  ExpectNear(AreaPixel(150, 150), {141, 104, 56, 255}, "opaque picture, tinted");
  ExpectNear(AreaPixel(302, 102), {30, 60, 90, 255}, "the twin's clear texel");
  ExpectNear(AreaPixel(550, 150), {86, 82, 73, 255}, "opaque picture at half alpha");
  Flip(0);
}

// Once drawn, a picture lives in the driver's texture only: its own pixel
// memory is given back, and later frames draw it from the texture.
TEST_F(WindowTest, ADrawnPictureGivesItsPixelsToTheDriver) {
  std::vector<std::uint8_t> texels(4 * 4 * 4, 255);
  for (std::size_t i = 0; i < texels.size(); i += 4) texels[i + 1] = 0;  // magenta
  Image picture = TImage::FromPixels(4, 4, std::move(texels));
  ASSERT_EQ(picture->pixels().size(), 64u);
  for (int frame = 0; frame < 2; ++frame) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    SetClsColor(72, 72, 72);
    Cls();
    SetDrawScale(10, 10);
    DrawImageAt(picture, 200, 200, 0);
    SetDrawScale(1, 1);
    pixels_ = backend_->ReadBackBuffer(w_, h_);
    EXPECT_TRUE(picture->pixels().empty()) << "frame " << frame;
    ExpectNear(AreaPixel(220, 220), {255, 0, 255, 255}, frame == 0 ? "first frame" : "second frame");
    Flip(0);
  }
}

// The screen's size.
SDL_DisplayMode Desktop() {
  SDL_DisplayMode mode{};
  SDL_GetDesktopDisplayMode(0, &mode);
  return mode;
}

// Fullscreen fills the screen, the area letterboxed as in a resized window;
// back in a window, the window has the size it had before (800 x 600, and a
// size the player gave it).
TEST_F(WindowTest, FullscreenFillsTheScreenAndGoesBackToTheOldSize) {
  const SDL_DisplayMode screen = Desktop();
  ASSERT_GT(screen.w, 0);
  for (const auto& [ww, wh] : {std::pair{800, 600}, std::pair{1000, 700}}) {
    backend_->ResizeWindow(ww, wh);
    SetFullscreen(1);
    EXPECT_EQ(IsFullscreen(), 1);
    // The switch comes in the middle of a frame; the driver takes the new
    // size of its buffers with the next swap, as in the game.
    Flip(0);
    DrawScene();
    ASSERT_EQ(w_, screen.w);
    ASSERT_EQ(h_, screen.h);
    const GlRenderer& r = backend_->renderer();
    const double scale = std::min(screen.w / 800.0, screen.h / 600.0);
    EXPECT_EQ(r.view_w, static_cast<int>(std::lround(800 * scale)));
    EXPECT_EQ(r.view_h, static_cast<int>(std::lround(600 * scale)));
    EXPECT_EQ(r.view_x, (screen.w - r.view_w) / 2);
    EXPECT_EQ(r.view_y, (screen.h - r.view_h) / 2);
    // Bars where the area does not reach (above and below on 1280 x 1024),
    // the scene scaled in the middle.
    // A pixel the driver never wrote reads as 0 with alpha 0: a bar's alpha
    // shows that the buffer really is that large.
    const auto expect_bar = [&](int x, int y, const char* what) {
      ExpectNear(WindowPixel(x, y), {0, 0, 0, 255}, what);
      EXPECT_EQ(WindowPixel(x, y).a, 255) << what;
    };
    if (r.view_y > 1) {
      expect_bar(screen.w / 2, r.view_y / 2, "top bar");
      expect_bar(screen.w / 2, screen.h - 1 - r.view_y / 2, "bottom bar");
      expect_bar(screen.w - 1, screen.h - 1, "bottom right corner");
    }
    if (r.view_x > 1) {
      expect_bar(r.view_x / 2, screen.h / 2, "left bar");
      expect_bar(screen.w - 1 - r.view_x / 2, screen.h / 2, "right bar");
    }
    ExpectNear(WindowPixel(r.view_x + 2, r.view_y + 2), {72, 72, 72, 255}, "the area's top left corner");
    ExpectScene();
    Flip(0);

    SetFullscreen(0);
    EXPECT_EQ(IsFullscreen(), 0);
    Flip(0);
    DrawScene();
    EXPECT_EQ(w_, ww);
    EXPECT_EQ(h_, wh);
    ExpectScene();
    Flip(0);
  }
  backend_->ResizeWindow(800, 600);
}

// F11 and Alt+Enter switch through the real key reports, and F11 bound to a
// game key switches nothing.
TEST_F(WindowTest, F11AndAltEnterSwitch) {
  ResetPlatformState();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  testing::PushSdlKey(SDLK_F11, SDL_SCANCODE_F11, true);
  testing::PushSdlKey(SDLK_F11, SDL_SCANCODE_F11, false);
  EXPECT_EQ(FullscreenToggled(), 1);
  EXPECT_EQ(IsFullscreen(), 1);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  testing::PushSdlKey(SDLK_LALT, SDL_SCANCODE_LALT, true);
  testing::PushSdlKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
  testing::PushSdlKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
  testing::PushSdlKey(SDLK_LALT, SDL_SCANCODE_LALT, false);
  EXPECT_EQ(FullscreenToggled(), 1);
  EXPECT_EQ(IsFullscreen(), 0);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(KeyHitCount(kKeyEnter), 0);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);

  SetGameKeys(160, kKeyF11, 32, 0);
  testing::PushSdlKey(SDLK_F11, SDL_SCANCODE_F11, true);
  EXPECT_EQ(KeyIsDown(kKeyF11), 1);
  EXPECT_EQ(FullscreenToggled(), 0);
  EXPECT_EQ(IsFullscreen(), 0);
  testing::PushSdlKey(SDLK_F11, SDL_SCANCODE_F11, false);
  ResetPlatformState();
}

// The mouse's reports through SDL's queue, in a window wider than the area
// (bars of 100 left and right) and in one smaller than it (half size, bars
// of 50 above and below): the pixel's centre, mapped into the area.
TEST_F(WindowTest, MouseMapsThroughTheLetterbox) {
  const auto push = [](Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  };
  ResetPlatformState();
  backend_->ResizeWindow(1000, 600);
  push(SDL_MOUSEMOTION, 500, 300, 0);
  EXPECT_EQ(MouseX(), 400);
  EXPECT_EQ(MouseY(), 300);
  push(SDL_MOUSEBUTTONDOWN, 60, 10, SDL_BUTTON_RIGHT);
  EXPECT_EQ(MouseX(), -40);  // over the left bar
  EXPECT_EQ(MouseY(), 10);
  EXPECT_EQ(MouseIsDown(kMouseRight), 1);
  EXPECT_EQ(MouseHitCount(kMouseRight), 1);
  push(SDL_MOUSEBUTTONUP, 60, 10, SDL_BUTTON_RIGHT);
  EXPECT_EQ(MouseIsDown(kMouseRight), 0);

  backend_->ResizeWindow(400, 400);
  push(SDL_MOUSEBUTTONDOWN, 200, 200, SDL_BUTTON_LEFT);
  EXPECT_EQ(MouseX(), 401);
  EXPECT_EQ(MouseY(), 301);
  EXPECT_EQ(MouseHitCount(kMouseLeft), 1);
  push(SDL_MOUSEBUTTONUP, 200, 200, SDL_BUTTON_LEFT);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&wheel);
  EXPECT_EQ(MouseWheel(), -2);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA4" "b", sizeof text.text.text);  // "äb" in UTF-8
  SDL_PushEvent(&text);
  EXPECT_EQ(TypedText(), u"\u00E4b");
  backend_->ResizeWindow(800, 600);
  ResetPlatformState();
}

}  // namespace
}  // namespace zk
