// The real window: draws a known picture through SDL2 and OpenGL, reads the
// back buffer and checks pixels, also in a window of another size, where the
// 800 x 600 area is scaled uniformly and centred between black bars.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl_gl/sdl_backend.h"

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

}  // namespace
}  // namespace zk
