// The mouse table and typed text, fed by scripted window events on the
// headless backend, and the letterbox rule that maps a window's point into
// the drawing area.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"

namespace zk {
namespace {

TEST(Mouse, ButtonsCountPressesAndWheelStepsClearOnRead) {
  HeadlessBackend headless;
  headless.MoveMouse(120.75, 333.2);
  headless.PressMouse(kMouseLeft);
  EXPECT_EQ(MouseX(), 120);
  EXPECT_EQ(MouseY(), 333);
  EXPECT_EQ(MouseIsDown(kMouseLeft), 1);
  EXPECT_EQ(MouseIsDown(kMouseRight), 0);
  EXPECT_EQ(MouseHitCount(kMouseLeft), 1);
  EXPECT_EQ(MouseHitCount(kMouseLeft), 0);
  // A second down report without an up between is no new press.
  MouseButtonEvent(kMouseLeft, true);
  EXPECT_EQ(MouseHitCount(kMouseLeft), 0);
  headless.ReleaseMouse(kMouseLeft);
  headless.Click(kMouseRight);
  headless.Click(kMouseRight);
  EXPECT_EQ(MouseIsDown(kMouseLeft), 0);
  EXPECT_EQ(MouseHitCount(kMouseRight), 2);
  headless.Wheel(2);
  headless.Wheel(-3);
  EXPECT_EQ(MouseWheel(), -1);
  EXPECT_EQ(MouseWheel(), 0);
  // Buttons outside 1-3 are no buttons.
  MouseButtonEvent(0, true);
  MouseButtonEvent(4, true);
  EXPECT_EQ(MouseHitCount(0) + MouseHitCount(4) + MouseIsDown(4), 0);
}

TEST(Mouse, AboveTheAreaAndLeftOfItIsNegative) {
  HeadlessBackend headless;
  headless.MoveMouse(-0.5, -20);
  EXPECT_EQ(MouseX(), -1);
  EXPECT_EQ(MouseY(), -20);
}

TEST(Mouse, FocusChangeAndResetLetGoOfTheButtons) {
  HeadlessBackend headless;
  headless.PressMouse(kMouseLeft);
  headless.FocusChange();
  EXPECT_EQ(MouseIsDown(kMouseLeft), 0);
  EXPECT_EQ(MouseHitCount(kMouseLeft), 0);
  headless.PressMouse(kMouseMiddle);
  headless.MoveMouse(5, 6);
  MouseIsDown(kMouseMiddle);  // handles the events
  ResetPlatformState();
  EXPECT_EQ(MouseIsDown(kMouseMiddle), 0);
  EXPECT_EQ(MouseX(), 0);
}

TEST(Mouse, TypedTextDropsControlCodesAndKeepsTheLast64) {
  HeadlessBackend headless;
  headless.Type(u"Kä\tfig\u00DF\r");
  EXPECT_EQ(TypedText(), u"Käfig\u00DF");
  EXPECT_EQ(TypedText(), u"");
  std::u16string many;
  for (int i = 0; i < 100; ++i) many.push_back(static_cast<char16_t>(u'A' + i % 26));
  headless.Type(many);
  EXPECT_EQ(TypedText(), many.substr(36));
}

// Window points, in drawable pixels, and where they land in the 800 x 600
// area, worked out from the bars: a 1000 x 600 drawable has bars of 100 on
// either side, 400 x 400 shows the area at half size between bars of 50
// above and below, 1600 x 1200 at twice the size.
TEST(Mouse, TheLetterboxMapsWindowPointsIntoTheArea) {
  struct Case {
    int w, h;
    double x, y;
    double ax, ay;
  };
  const Case cases[] = {
      {800, 600, 0, 0, 0, 0},          {800, 600, 799.5, 599.5, 799.5, 599.5},
      {1000, 600, 100, 0, 0, 0},       {1000, 600, 500, 300, 400, 300},
      {1000, 600, 50, 300, -50, 300},  {1000, 600, 950, 300, 850, 300},
      {400, 400, 0, 50, 0, 0},         {400, 400, 200, 200, 400, 300},
      {400, 400, 200, 10, 400, -80},   {1600, 1200, 1600, 1200, 800, 600},
      {1600, 1200, 3, 5, 1.5, 2.5},
  };
  for (const Case& c : cases) {
    double ax = -1, ay = -1;
    MapToArea(c.x, c.y, c.w, c.h, 800, 600, ax, ay);
    EXPECT_DOUBLE_EQ(ax, c.ax) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(ay, c.ay) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace zk
