// Where pictures and rectangles land under scale, rotation and handles, on
// the headless backend's recorded corners (worked out by hand).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_backend.h"

namespace zk {
namespace {

// Corner order matches the indices 0 to 3 of the recorded DrawCall cx and cy arrays, going
// clockwise from top-left.
struct Corners {
  float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};

// Compares within 1e-3 rather than exactly, since rotated corners such as those built from kC30
// pick up float rounding.
void ExpectCorners(const DrawCall& call, const Corners& want, const char* what) {
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(call.cx[k], want.x[k], 1e-3) << what << " corner " << k;
    EXPECT_NEAR(call.cy[k], want.y[k], 1e-3) << what << " corner " << k;
  }
}

Image BlankImage(int w, int h) {
  return TImage::FromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

struct ImageCase {
  const char* name;
  float sx, sy, rotation, hx, hy, x, y;
  // Expected corners come from (x, y) minus the scaled handle. For "scaled", left is 100 - 2*2 =
  // 96, right is 96 + 10*2 = 116, top is 50 - 4*0.5 = 48 and bottom is 48 + 20*0.5 = 58.
  Corners want;  // for a 10 x 20 picture
};

// In "turned 30", top-right is (10 cos30, 10 sin30) = (8.66, 5) and bottom-left is (-20 sin30, 20
// cos30) = (-10, 17.32).
const float kC30 = std::sqrt(3.0f) / 2;  // cos 30

// Rotation turns around the handle, which stays on (x, y). In "turned 90 about handle", the
// top-left offset (-5, -10) becomes (10, -5), so that corner lands at (110, 45).
const ImageCase kImageCases[] = {
    {"plain", 1, 1, 0, 0, 0, 100, 50, {{100, 110, 110, 100}, {50, 50, 70, 70}}},
    {"handle", 1, 1, 0, 2, 3, 100, 50, {{98, 108, 108, 98}, {47, 47, 67, 67}}},
    {"scaled", 2, 0.5f, 0, 2, 4, 100, 50, {{96, 116, 116, 96}, {48, 48, 58, 58}}},
    // 90 degrees clockwise: right goes down, down goes left.
    {"turned 90", 1, 1, 90, 0, 0, 100, 50, {{100, 100, 80, 80}, {50, 60, 60, 50}}},
    {"turned 90 about handle", 1, 1, 90, 5, 10, 100, 50, {{110, 110, 90, 90}, {45, 55, 55, 45}}},
    {"turned 30",
     1, 1, 30, 0, 0, 0, 0,
     {{0, 10 * kC30, 10 * kC30 - 10, -10}, {0, 5, 5 + 20 * kC30, 20 * kC30}}},
    {"mirrored", -1, 1, 0, 0, 0, 100, 50, {{100, 90, 90, 100}, {50, 50, 70, 70}}},
};

TEST(DrawImageAt, CornersFollowHandleScaleAndRotation) {
  HeadlessBackend headless;
  Image image = BlankImage(10, 20);
  for (const ImageCase& c : kImageCases) {
    // Scale, rotation and handle are left over from the previous case, but every case sets all
    // three again, so earlier cases cannot leak into later ones.
    headless.ClearCalls();
    SetDrawScale(c.sx, c.sy);
    SetDrawRotation(c.rotation);
    SetImageHandle(image, c.hx, c.hy);
    DrawImageAt(image, c.x, c.y, 0);
    ASSERT_EQ(headless.calls.size(), 1u) << c.name;
    ExpectCorners(headless.calls[0], c.want, c.name);
  }
}

// The centred handle of a 12 x 8 picture is (6, 4), so the corners span 34..46 by 36..44. Each
// colour part is clamped to 0..255, so 300 becomes 255 and -5 becomes 0.
TEST(DrawImageAt, CentreHandleAndRecordedState) {
  HeadlessBackend headless;
  Image image = BlankImage(12, 8);
  CentreImageHandle(image);
  SetColor(300, -5, 17);  // clamped
  SetAlpha(0.5f);
  SetBlend(kBlendAlpha);
  DrawImageAt(image, 40, 40, 0);
  ASSERT_EQ(headless.calls.size(), 1u);
  const DrawCall& call = headless.calls[0];
  EXPECT_EQ(call.kind, DrawCall::kImage);
  EXPECT_EQ(call.image, image.get());
  EXPECT_FLOAT_EQ(call.hx, 6);
  EXPECT_FLOAT_EQ(call.hy, 4);
  EXPECT_EQ(call.r, 255);
  EXPECT_EQ(call.g, 0);
  EXPECT_EQ(call.b, 17);
  EXPECT_FLOAT_EQ(call.alpha, 0.5f);
  EXPECT_EQ(call.blend, kBlendAlpha);
  ExpectCorners(call, {{34, 46, 46, 34}, {36, 36, 44, 44}}, "centred");
  EXPECT_EQ(GetColor().r, 255);
  EXPECT_EQ(GetColor().g, 0);
}

// A null image, and frames 1 and -1 on a single-frame picture, must all record no call at all.
TEST(DrawImageAt, NoneAndBadFramesDrawNothing) {
  HeadlessBackend headless;
  DrawImageAt(nullptr, 1, 2, 0);
  CentreImageHandle(nullptr);
  SetImageHandle(nullptr, 1, 1);
  Image image = BlankImage(4, 4);
  DrawImageAt(image, 0, 0, 1);
  DrawImageAt(image, 0, 0, -1);
  EXPECT_TRUE(headless.calls.empty());
}

struct RectCase {
  const char* name;
  float sx, sy, rotation, x, y, w, h;
  Corners want;
};

// With w = -25 and h = -20, the rectangle at (750, 70) runs back to x = 725 and y = 50.
const RectCase kRectCases[] = {
    {"plain", 1, 1, 0, 10, 20, 30, 40, {{10, 40, 40, 10}, {20, 20, 60, 60}}},
    {"negative sizes extend left and up", 1, 1, 0, 750, 70, -25, -20,
     {{750, 725, 725, 750}, {70, 70, 50, 50}}},
    {"scaled", 0.5f, 2, 0, 10, 20, 30, 40, {{10, 25, 25, 10}, {20, 20, 100, 100}}},
    {"turned 90", 1, 1, 90, 10, 20, 30, 40, {{10, 10, -30, -30}, {20, 50, 50, 20}}},
};

// At 90 degrees the width turns downward and the height turns left. So top-right is (10, 20 + 30)
// and bottom-left is (10 - 40, 20).
TEST(DrawRect, CornersFollowMatrix) {
  HeadlessBackend headless;
  for (const RectCase& c : kRectCases) {
    headless.ClearCalls();
    SetDrawScale(c.sx, c.sy);
    SetDrawRotation(c.rotation);
    DrawRect(c.x, c.y, c.w, c.h);
    ASSERT_EQ(headless.calls.size(), 1u) << c.name;
    EXPECT_EQ(headless.calls[0].kind, DrawCall::kRect);
    ExpectCorners(headless.calls[0], c.want, c.name);
  }
}

TEST(DrawState, StartValuesAndReset) {
  HeadlessBackend headless;
  SetColor(1, 2, 3);
  // An alpha of 7 is clamped to 1. Setting state records no draw call, which is why exactly one
  // call appears after Cls.
  SetAlpha(7);
  SetDrawScale(3, 4);
  SetDrawRotation(45);
  EXPECT_FLOAT_EQ(GetAlpha(), 1.0f);  // clamped
  ResetPlatformState();
  EXPECT_EQ(GetColor().r, 255);
  EXPECT_EQ(GetColor().g, 255);
  EXPECT_EQ(GetColor().b, 255);
  EXPECT_FLOAT_EQ(GetAlpha(), 1);
  EXPECT_FLOAT_EQ(GetScaleX(), 1);
  EXPECT_FLOAT_EQ(GetScaleY(), 1);
  EXPECT_FLOAT_EQ(GetRotation(), 0);
  SetClsColor(72, 72, 72);
  Cls();
  ASSERT_EQ(headless.calls.size(), 1u);
  EXPECT_EQ(headless.calls[0].kind, DrawCall::kCls);
  EXPECT_EQ(headless.calls[0].r, 72);
}

}  // namespace
}  // namespace zk
