// The renderer's frame-prefix cache changes no pixel: the same sequence of
// frames (menu-like frames that never change, level-like frames whose start
// stays while the rest moves, a frame that stops inside the cached part, an
// empty frame, one that doesn't begin with a clear, every blend mode, turned
// and scaled pictures) is drawn once on the plain path and once with the
// cache, and every frame's back buffer must be the same, byte for byte, in
// the plain 800 x 600 window and in letterboxed ones. A frame of thousands
// of quads gives the same pixels as its calls drawn one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl_gl/sdl_backend.h"

namespace zk {
namespace {

Image Picture(const char* name) {
  const std::string path = std::string(ZK_SOURCE_DIR "/data/gfx/") + name;
  return TImage::Load(std::u16string(path.begin(), path.end()), -1);
}

class RenderCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backend_ = new SdlBackend();
    OpenGraphics(800, 600);
  }
  static void TearDownTestSuite() {
    delete backend_;
    backend_ = nullptr;
  }
  void SetUp() override {
    grad_ = Picture("bg_grad.png");
    tex_ = Picture("bg_tex.png");
    btn_ = Picture("btn.png");
    mass_ = Picture("mass.png");
    ball_ = Picture("ball.png");
    wall_ = Picture("wall.png");
    const std::string font = ZK_SOURCE_DIR "/data/gfx/font.png";
    font_ = TImage::LoadAnim(std::u16string(font.begin(), font.end()), 32, 32, 0, 256, -1);
    ASSERT_TRUE(grad_ && tex_ && btn_ && mass_ && ball_ && wall_ && font_);
    CentreImageHandle(btn_);
    CentreImageHandle(mass_);
    CentreImageHandle(ball_);
    SetImageHandle(wall_, 0, 4);
  }
  void TearDown() override { backend_->renderer().SetPrefixCache(true); }

  void Background() {
    SetClsColor(72, 72, 72);
    Cls();
    SetColor(80, 80, 64);
    for (int x : {-600, 0, 600}) DrawImageAt(grad_, static_cast<float>(x), 0, 0);
    SetColor(64, 64, 64);
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 7; ++c) DrawImageAt(tex_, 120.0f * c, 120.0f * r, 0);
    }
  }
  void Text(const std::string& s, float x, float y, float scale) {
    SetDrawScale(scale, scale);
    for (std::size_t i = 0; i < s.size(); ++i) {
      DrawImageAt(font_, x + 14 * scale * static_cast<float>(i), y, static_cast<unsigned char>(s[i]));
    }
    SetDrawScale(1, 1);
  }
  // What the main menu draws: nothing of it changes from frame to frame.
  void MenuFrame() {
    Background();
    SetColor(192, 204, 255);
    for (int line = 0; line < 10; ++line) Text("Ziehe die Kugel zu allen Zielen", 150, 50.0f + 30 * line, 0.8f);
    for (int i = 0; i < 3; ++i) {
      SetColor(i == 1 ? 255 : 160, i == 1 ? 255 : 160, i == 1 ? 128 : 160);
      DrawImageAt(btn_, 160.0f + 240 * i, 535, 0);
      Text("spielen", 110.0f + 240 * i, 520, 1);
    }
  }
  // What a level draws: the band, walls turned and stretched, masses whose
  // colour changes at one frame, a moving ball, a running time, and one
  // picture in each of the other blend modes.
  void LevelFrame(int f) {
    Background();
    SetColor(0, 0, 0);
    SetAlpha(0.2f);
    DrawRect(0, 0, 800, 80);
    SetAlpha(1);
    SetColor(255, 255, 255);
    const float walls[3][4] = {{330, 330, 470, 330}, {470, 330, 400, 430}, {400, 430, 330, 330}};
    for (const auto& w : walls) {
      SetDrawRotation(static_cast<float>(std::atan2(w[3] - w[1], w[2] - w[0]) * 180.0 / M_PI));
      SetDrawScale(static_cast<float>(std::hypot(w[2] - w[0], w[3] - w[1]) / 128.0), 1);
      DrawImageAt(wall_, w[0], w[1], 0);
    }
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    for (int i = 0; i < 10; ++i) {
      const bool powered = f >= 7 && i % 2 == 0;
      SetColor(powered ? 255 : 144, powered ? 255 : 120, powered ? 128 : 120);
      DrawImageAt(mass_, 120.0f + 60 * i, 200.0f + 40 * (i % 3), 0);
    }
    SetBlend(kBlendLight);
    DrawImageAt(ball_, 600, 500, 0);
    SetBlend(kBlendShade);
    SetColor(200, 180, 255);
    DrawRect(20, 520, 60, 40);
    SetBlend(kBlendSolid);
    SetColor(10, 200, 30);
    DrawRect(700, 520, 30, 30);
    SetBlend(kBlendAlpha);
    SetColor(255, 255, 255);
    DrawImageAt(ball_, 120.0f + 7.3f * f, 300.0f - 2.1f * f, 0);
    SetColor(192, 204, 255);
    Text("Zeit: " + std::to_string(f * 2) + ".00", 20, 54, 1);
  }

  // One frame of the sequence; the cases between the menu-like and the
  // level-like frames cover the cache's edges.
  void Frame(int f) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    if (f < 6) {
      MenuFrame();
    } else if (f < 14) {
      LevelFrame(f);
    } else if (f == 14) {
      Background();  // stops inside the cached part
    } else if (f == 15) {
      // nothing: a black frame
    } else if (f == 16) {
      SetColor(255, 0, 0);
      DrawRect(100, 100, 50, 50);  // before the clear, then covered by it
      MenuFrame();
    } else {
      LevelFrame(f);
    }
  }
  static constexpr int kFrames = 24;

  // Every frame's back buffer, read after the frame's last call.
  std::vector<std::vector<std::uint8_t>> DrawSequence(bool cache) {
    backend_->renderer().SetPrefixCache(cache);
    std::vector<std::vector<std::uint8_t>> shots;
    for (int f = 0; f < kFrames; ++f) {
      Frame(f);
      int w = 0, h = 0;
      shots.push_back(backend_->ReadBackBuffer(w, h));
      Flip(0);
    }
    return shots;
  }

  void ExpectSamePixels() {
    // The software renderer takes a new window size at the next swap, so a
    // freshly resized window shows one frame first.
    Frame(0);
    Flip(0);
    const auto plain = DrawSequence(false);
    const long before = backend_->renderer().frames_from_cache();
    const auto cached = DrawSequence(true);
    // The cache did its work: whole menu frames and level starts came from it.
    EXPECT_GE(backend_->renderer().frames_from_cache() - before, 10);
    ASSERT_EQ(plain.size(), cached.size());
    for (std::size_t f = 0; f < plain.size(); ++f) {
      ASSERT_EQ(plain[f].size(), cached[f].size());
      std::size_t differ = 0, first = 0;
      for (std::size_t i = 0; i < plain[f].size(); ++i) {
        if (plain[f][i] != cached[f][i] && differ++ == 0) first = i;
      }
      EXPECT_EQ(differ, 0u) << "frame " << f << ": " << differ << " bytes differ, the first at pixel "
                            << first / 4;
    }
  }

  // What a level of 5,000 masses draws: a grid of masses, each with its
  // number, so the picture changes at every call; from frame 4 on, one mass
  // in the middle is lit. Calls beyond one upload of vertices, many waits
  // for the driver, and a cache whose match ends after thousands of calls.
  // flush_each draws every call on its own (the reference).
  void GridFrame(int f, bool flush_each) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    Background();
    const auto flush = [&] {
      if (flush_each) backend_->renderer().Flush();
    };
    for (int j = 0; j < 50; ++j) {
      for (int i = 0; i < 100; ++i) {
        const bool lit = f >= 4 && j == 25 && i == 50;
        SetColor(lit ? 255 : (i + j) % 2 ? 64 : 255, lit ? 255 : 64 + 64 * ((i + j) % 2), lit ? 128 : 255);
        const float x = 20 + 7.6f * i, y = 110 + 9.6f * j;
        DrawImageAt(mass_, x, y, 0);
        flush();
        SetDrawScale(0.5f, 0.5f);
        DrawImageAt(font_, x - 4, y - 8, '1' + i % 9);
        SetDrawScale(1, 1);
        flush();
      }
    }
  }
  std::vector<std::uint8_t> GridShot(int f, bool flush_each) {
    GridFrame(f, flush_each);
    int w = 0, h = 0;
    auto shot = backend_->ReadBackBuffer(w, h);
    Flip(0);
    return shot;
  }

  static SdlBackend* backend_;
  Image grad_, tex_, btn_, mass_, ball_, wall_, font_;
};

SdlBackend* RenderCacheTest::backend_ = nullptr;

TEST_F(RenderCacheTest, SamePixelsAsThePlainPath) { ExpectSamePixels(); }

TEST_F(RenderCacheTest, SamePixelsInAWiderWindow) {
  backend_->ResizeWindow(1000, 600);
  ExpectSamePixels();
  backend_->ResizeWindow(800, 600);
}

TEST_F(RenderCacheTest, SamePixelsInASmallerWindow) {
  backend_->ResizeWindow(400, 400);
  ExpectSamePixels();
  backend_->ResizeWindow(800, 600);
}

// The web page lets the shaders compile while the pictures load and asks
// for their outcome only at the first draw: the same pixels, no failure.
TEST_F(RenderCacheTest, AProgramCheckedAtTheFirstDrawDrawsTheSame) {
  GlRenderer& renderer = backend_->renderer();
  Frame(0);
  Flip(0);
  const auto checked_at_init = DrawSequence(true);
  renderer.Shutdown();
  std::string error;
  ASSERT_TRUE(renderer.Init(800, 600, error, false)) << error;
  renderer.SetDrawableSize(800, 600);
  const auto checked_at_draw = DrawSequence(true);
  EXPECT_EQ(renderer.Failure(), "");
  ASSERT_EQ(checked_at_init.size(), checked_at_draw.size());
  for (std::size_t f = 0; f < checked_at_init.size(); ++f)
    EXPECT_TRUE(checked_at_init[f] == checked_at_draw[f]) << "frame " << f;
}

TEST_F(RenderCacheTest, CachesTheWholeUnchangingFrame) {
  backend_->renderer().SetPrefixCache(true);
  const long before = backend_->renderer().frames_from_cache();
  for (int f = 0; f < 6; ++f) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    MenuFrame();
    Flip(0);
  }
  // 1 clear, 38 background pictures, 10 lines of 31 glyphs, 3 buttons with
  // 7 glyphs each: all of it, and the last frames came from the cache.
  EXPECT_EQ(backend_->renderer().cached_calls(), 1u + 38 + 10 * 31 + 3 * 8);
  EXPECT_GE(backend_->renderer().frames_from_cache() - before, 2);
}

TEST_F(RenderCacheTest, ThousandsOfQuadsSamePixelsAsOneByOne) {
  GlRenderer& renderer = backend_->renderer();
  constexpr int kGridFrames = 8;
  renderer.SetPrefixCache(false);
  const auto lone0 = GridShot(0, true);
  const auto lone4 = GridShot(4, true);
  std::vector<std::vector<std::uint8_t>> plain, cached;
  const long waits = renderer.driver_waits();
  for (int f = 0; f < kGridFrames; ++f) plain.push_back(GridShot(f, false));
  EXPECT_GT(renderer.driver_waits(), waits) << "a frame of 10,000 picture changes never waited for the driver";
  renderer.SetPrefixCache(true);
  const long copies = renderer.frames_from_cache();
  for (int f = 0; f < kGridFrames; ++f) cached.push_back(GridShot(f, false));
  // The cache is made after frame 3; frames 4-6 leave it in the middle (the
  // 5,000 calls before are drawn one by one) and make it anew; frame 7 is a
  // copy.
  EXPECT_GE(renderer.frames_from_cache() - copies, 1);
  const auto differ = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = a.size() == b.size() ? 0 : a.size() + b.size();
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
  };
  for (int f = 0; f < kGridFrames; ++f) {
    const auto& lone = f < 4 ? lone0 : lone4;
    EXPECT_EQ(differ(plain[f], lone), 0u) << "frame " << f << ", plain path";
    EXPECT_EQ(differ(cached[f], lone), 0u) << "frame " << f << ", with the cache";
  }
}

TEST_F(RenderCacheTest, GivesBackTheRoomOfAHugeFrame) {
  GlRenderer& renderer = backend_->renderer();
  renderer.SetPrefixCache(true);
  for (int f = 0; f < 4; ++f) {
    GridFrame(f, false);
    Flip(0);
  }
  const std::size_t huge = renderer.held_bytes();
  for (int f = 0; f < 3; ++f) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    MenuFrame();
    Flip(0);
  }
  const std::size_t small = renderer.held_bytes();
  // 10,000 remembered calls in two or three lists, against some 400 calls
  // and at most one upload of vertices (320 KB).
  EXPECT_GT(huge, 1200000u);
  EXPECT_LT(small, 600000u) << "after the huge frame: " << huge << " bytes";
}

TEST_F(RenderCacheTest, APictureThatDiesEmptiesTheCache) {
  backend_->renderer().SetPrefixCache(true);
  Image own = TImage::FromPixels(2, 2, std::vector<std::uint8_t>(16, 200));
  for (int f = 0; f < 5; ++f) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    Background();
    DrawImageAt(own, 10, 10, 0);
    Flip(0);
  }
  EXPECT_GT(backend_->renderer().cached_calls(), 0u);
  own.reset();  // its texture goes, and with it every remembered call
  EXPECT_EQ(backend_->renderer().cached_calls(), 0u);
  // Later frames draw (and cache again) without it.
  const auto plain = [&] {
    backend_->renderer().SetPrefixCache(false);
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    Background();
    int w = 0, h = 0;
    auto px = backend_->ReadBackBuffer(w, h);
    Flip(0);
    return px;
  }();
  backend_->renderer().SetPrefixCache(true);
  std::vector<std::uint8_t> last;
  for (int f = 0; f < 5; ++f) {
    ResetPlatformState();
    SetBlend(kBlendAlpha);
    Background();
    int w = 0, h = 0;
    last = backend_->ReadBackBuffer(w, h);
    Flip(0);
  }
  EXPECT_GT(backend_->renderer().cached_calls(), 0u);
  EXPECT_TRUE(last == plain);
}

}  // namespace
}  // namespace zk
