// The game played from game controllers: the real start-up on the real
// backend (a window; Xvfb when there is no display) with SDL's virtual
// controllers plugged in while it runs. Menu, settings (the red key bound to
// the left trigger), level list and levels from the pad alone; a pad pulled
// out while it holds the trigger lets go, and two pads hold one key
// together. SDL ignores controllers while another window has the keyboard
// focus; a window under Xvfb has none, so the test lets it listen anyway.
// ZK_SCREENSHOT_DIR=DIR saves the settings screen with the pad binding
// there as pad-settings.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/menu.h"
#include "app/settings.h"
#include "platform/png_file.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "tests/support/level_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_pad.h"
#include "text/key_names.h"

namespace zk {
namespace {

using zk::testing::LevelBytes;
using zk::testing::TempDir;

// The back buffer at the end of the screens of the frame that asks for it.
bool g_capture = false;
std::vector<std::uint8_t> g_pixels;
int g_w = 0, g_h = 0;
int GameThenCapture() {
  Ga::Do();
  if (g_capture) {
    auto* backend = static_cast<SdlBackend*>(CurrentBackend());
    g_pixels = backend->ReadBackBuffer(g_w, g_h);
    g_capture = false;
  }
  return 0;
}

class PadGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ResetProgramState();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::copy(ZK_SOURCE_DIR "/data/gfx", dir_.OsPath("gfx"));
    std::filesystem::copy_file(ZK_SOURCE_DIR "/data/menu.dat", dir_.OsPath("menu.dat"));
    std::filesystem::copy_file(ZK_SOURCE_DIR "/data/tasten.txt", dir_.OsPath("tasten.txt"));
    dir_.Write("settings.dat", "tasten.txt\r\n0\r\n0\r\n160\r\n161\r\n32\r\n");
    dir_.MakeDir("lvl");
    // Red pulls the ball from its start to the goal (in 59 ticks).
    dir_.Write("lvl/01 Zug.mvq", LevelBytes().Start(100, 300).Mass(300, 300, 0, 0).Goal(180, 300).str());
    // The ball starts on a corner: the first step fails.
    dir_.Write("lvl/02 Wand.mvq", LevelBytes().Start(100, 300).Poly().Corner(100, 300).Goal(700, 300).str());
    // Far from its goal: runs for a while.
    dir_.Write("lvl/03 Weit.mvq", LevelBytes().Start(100, 300).Mass(700, 300, 0, 0).Goal(100, 560).str());
    std::filesystem::current_path(dir_.dir());
    backend_ = std::make_unique<SdlBackend>();
    A::Start();
    A::Screens[4] = GameThenCapture;
    A::Frame();
  }
  void TearDown() override {
    while (!pads_.empty()) Unplug(0);
    ResetProgramState();
    backend_.reset();
    std::filesystem::current_path(old_dir_);
  }

  void Plug() {
    const int index = zk::testing::AttachVirtualPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    pads_.push_back(SDL_JoystickOpen(index));
    ASSERT_NE(pads_.back(), nullptr) << SDL_GetError();
  }
  void Unplug(std::size_t i) {
    zk::testing::DetachVirtualPad(pads_[i]);
    pads_.erase(pads_.begin() + static_cast<long>(i));
  }
  void Button(std::size_t pad, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pads_[pad], b, down ? 1 : 0);
  }
  // The left trigger all the way (raw full range on the virtual pad), or let go.
  void Trigger(std::size_t pad, bool down) {
    SDL_JoystickSetVirtualAxis(pads_[pad], SDL_CONTROLLER_AXIS_TRIGGERLEFT, down ? 32767 : -32768);
  }
  // A button pressed for one frame.
  void Tap(SDL_GameControllerButton b, std::size_t pad = 0) {
    Button(pad, b, true);
    A::Frame();
    Button(pad, b, false);
    A::Frame();
  }
  // Frames until the attempt is in phase (at most n).
  bool FramesUntilPhase(int phase, int n) {
    for (int i = 0; i < n && Phase != phase; ++i) A::Frame();
    return Phase == phase;
  }

  TempDir dir_;
  std::filesystem::path old_dir_;
  std::unique_ptr<SdlBackend> backend_;
  std::vector<SDL_Joystick*> pads_;
};

// Light pixels (text) inside a box of the captured frame; the background
// is dark.
int TextPixels(int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * g_w + x) * 4;
      if (g_pixels[i] > 120 && g_pixels[i + 1] > 120 && g_pixels[i + 2] > 100) ++n;
    }
  }
  return n;
}

// The frame drawn next, saved as ZK_SCREENSHOT_DIR/name when that is set.
void Capture(const char* name) {
  g_capture = true;
  A::Frame();
  ASSERT_EQ(g_w, 800);
  if (const char* shots = std::getenv("ZK_SCREENSHOT_DIR")) {
    SavePng(std::string(shots) + "/" + name, g_w, g_h, g_pixels);
  }
}

TEST_F(PadGameTest, PlayFromThePad) {
  Plug();  // while the game runs
  A::Frame();
  ASSERT_EQ(backend_->pad_count(), 1);

  // Settings: the three game keys bound with the pad's own buttons.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Mn::MenuSel, 1);
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(State, kSettings);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Se::SetRow, 2);
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(KeyCapture, 1);
  Trigger(0, true);
  A::Frame();
  EXPECT_EQ(Se::KeyRed, kPadLeftTrigger);
  EXPECT_EQ(TK::Get(Se::KeyRed), u"Linker Trigger");
  Trigger(0, false);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(SDL_CONTROLLER_BUTTON_A);
  SDL_JoystickSetVirtualAxis(pads_[0], SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  A::Frame();
  SDL_JoystickSetVirtualAxis(pads_[0], SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  EXPECT_EQ(Se::KeyBlue, kPadRightTrigger);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(SDL_CONTROLLER_BUTTON_A);
  Tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(Se::KeyBonus, kPadRightShoulder);
  Capture("pad-settings.png");
  // The red row's value (x from 440, above the row's bottom line at 330)
  // shows the name, about 180 pixels wide.
  EXPECT_GT(TextPixels(440, 305, 530, 332), 100);
  EXPECT_GT(TextPixels(530, 305, 615, 332), 100);
  EXPECT_EQ(TextPixels(640, 300, 800, 340), 0);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(SDL_CONTROLLER_BUTTON_A);  // "Zurück" saves
  ASSERT_EQ(State, kMainMenu);
  EXPECT_EQ(dir_.Read("settings.dat"), "tasten.txt\r\n0\r\n0\r\n201\r\n202\r\n199\r\n");
  // The main menu's key line shows the three names apart: a dark gap
  // between each two of them (centred at 160, 400 and 640, over y 428-450).
  Capture("pad-menu.png");
  EXPECT_GT(TextPixels(60, 428, 260, 452), 100);
  EXPECT_GT(TextPixels(300, 428, 500, 452), 100);
  EXPECT_GT(TextPixels(540, 428, 740, 452), 100);
  for (const int x : {280, 520}) {
    EXPECT_EQ(TextPixels(x - 2, 428, x + 2, 452), 0) << "the names meet at x " << x;
  }

  // Level 1 completed with the trigger held.
  Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Tap(SDL_CONTROLLER_BUTTON_A);  // "spielen"
  ASSERT_EQ(State, kLevelList);
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(State, kGame);
  EXPECT_EQ(Phase, 0);
  Trigger(0, true);
  EXPECT_TRUE(FramesUntilPhase(3, 200)) << "phase " << Phase;
  EXPECT_EQ(DownRed, 1);
  Trigger(0, false);
  Tap(SDL_CONTROLLER_BUTTON_A);  // on to level 2
  EXPECT_GT(Le::Levels[0]->bt, 0);
  EXPECT_EQ(Le::LvlSel, 1);

  // Level 2 fails at once; A restarts it.
  Trigger(0, true);
  EXPECT_TRUE(FramesUntilPhase(2, 20)) << "phase " << Phase;
  Trigger(0, false);
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Phase, 0);

  // B back to the list, the left stick on to level 3.
  Tap(SDL_CONTROLLER_BUTTON_B);
  ASSERT_EQ(State, kLevelList);
  SDL_JoystickSetVirtualAxis(pads_[0], SDL_CONTROLLER_AXIS_LEFTX, 32767);
  A::Frame();
  A::Frame();
  SDL_JoystickSetVirtualAxis(pads_[0], SDL_CONTROLLER_AXIS_LEFTX, 0);
  A::Frame();
  EXPECT_EQ(Le::LvlSel, 2) << "a stick held over two frames is one press";
  Tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(State, kGame);

  // Two pads hold the trigger; each pulled out in turn.
  Trigger(0, true);
  EXPECT_TRUE(FramesUntilPhase(1, 20));
  Plug();
  A::Frame();
  ASSERT_EQ(backend_->pad_count(), 2);
  Trigger(1, true);
  A::Frame();
  Unplug(0);
  A::Frame();
  EXPECT_EQ(DownRed, 1) << "the second pad still holds the trigger";
  Unplug(0);
  A::Frame();
  EXPECT_EQ(DownRed, 0) << "the pad pulled out lets go of the trigger";
  EXPECT_EQ(Phase, 1);

  // A third pad plugged in takes over: B twice back to the main menu.
  Plug();
  A::Frame();
  Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(State, kLevelList);
  Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(State, kMainMenu);
}

}  // namespace
}  // namespace zk
