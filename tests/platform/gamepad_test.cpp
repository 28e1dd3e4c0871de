// Game controllers as keys: the buttons, sticks and triggers of a pad to the
// game's key codes (thresholds with their hysteresis), and SDL's virtual
// controllers through the real backend's event handling: plugged in and
// pulled out while the game runs, two pads and the keyboard at once. SDL's
// dummy video driver, asked for by name, needs no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_gl/keymap.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_pad.h"

namespace zk {
namespace {

// Every key code that is down now, in ascending order.
std::vector<int> DownKeys() {
  std::vector<int> down;
  for (int code = 0; code < 256; ++code) {
    if (KeyIsDown(code)) down.push_back(code);
  }
  return down;
}

std::string Show(const std::vector<int>& codes) {
  std::string s;
  for (int c : codes) s += std::to_string(c) + " ";
  return s;
}

// ---- One pad's inputs to keys, without SDL's events -------------------------

// Values of one axis in turn, and the keys down after each.
struct AxisCase {
  const char* name;
  int axis;
  std::vector<std::pair<int, std::vector<int>>> steps;
};

const AxisCase kAxes[] = {
    {"left stick right: pressed at 16000, let go below 10000", SDL_CONTROLLER_AXIS_LEFTX,
     {{15999, {}}, {16000, {39}}, {10000, {39}}, {15000, {39}}, {9999, {}}, {15999, {}}, {32767, {39}}}},
    {"left stick across from right to left", SDL_CONTROLLER_AXIS_LEFTX,
     {{20000, {39}}, {-12000, {}}, {-16000, {37}}, {-10000, {37}}, {-9999, {}}, {-32768, {37}}}},
    {"left stick flicked straight across", SDL_CONTROLLER_AXIS_LEFTX, {{32767, {39}}, {-32768, {37}}, {0, {}}}},
    {"left stick up is negative", SDL_CONTROLLER_AXIS_LEFTY, {{-16000, {38}}, {0, {}}, {16000, {40}}, {9999, {}}}},
    {"right stick left and right", SDL_CONTROLLER_AXIS_RIGHTX,
     {{-20000, {218}}, {-10000, {218}}, {0, {}}, {20000, {217}}, {9999, {}}}},
    {"right stick up and down", SDL_CONTROLLER_AXIS_RIGHTY, {{-20000, {215}}, {20000, {216}}, {0, {}}}},
    {"left trigger: pressed half way, let go below a quarter", SDL_CONTROLLER_AXIS_TRIGGERLEFT,
     {{16383, {}}, {16384, {201}}, {8192, {201}}, {8191, {}}, {12000, {}}, {32767, {201}}, {0, {}}}},
    {"right trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, {{30000, {202}}, {20000, {202}}, {5000, {}}}},
};

TEST(PadKeys, SticksAndTriggersHoldTheirKeysWithHysteresis) {
  for (const AxisCase& c : kAxes) {
    ResetPlatformState();
    PadKeys pad(1);
    for (const auto& [value, down] : c.steps) {
      pad.Axis(c.axis, value);
      EXPECT_EQ(Show(DownKeys()), Show(down)) << c.name << ", at " << value;
    }
  }
}

// Held past the threshold and wobbling there, a stick is one press: no
// repeats, no flicker.
TEST(PadKeys, AHeldStickIsOnePress) {
  ResetPlatformState();
  PadKeys pad(1);
  for (int value : {17000, 15000, 16500, 11000, 32767, 12000, 20000}) pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, value);
  EXPECT_EQ(KeyHitCount(kKeyRight), 1);
  EXPECT_EQ(KeyIsDown(kKeyRight), 1);
}

// The d-pad and the left stick of one pad hold the cursor keys together:
// up only when both let go, one press for the pair.
TEST(PadKeys, DpadAndStickHoldOneKeyTogether) {
  ResetPlatformState();
  PadKeys pad(1);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(KeyIsDown(kKeyLeft), 1);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(KeyIsDown(kKeyLeft), 0);
  EXPECT_EQ(KeyHitCount(kKeyLeft), 1);
  // A button reported up twice, or a button SDL does not have, changes nothing.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_MAX, true);
  pad.Button(-1, true);
  pad.Axis(SDL_CONTROLLER_AXIS_MAX, 32767);
  EXPECT_EQ(Show(DownKeys()), Show({kKeyEnter}));
  EXPECT_EQ(KeyHitCount(kKeyEnter), 1);
}

// ---- Virtual controllers through the real backend ----------------------------

// The button of each SDL controller button, and the key it is (0: none).
struct ButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  int code;
};

const ButtonCase kButtons[] = {
    {"A (south)", SDL_CONTROLLER_BUTTON_A, kKeyEnter},
    {"B (east)", SDL_CONTROLLER_BUTTON_B, kKeyEscape},
    {"X", SDL_CONTROLLER_BUTTON_X, 197},
    {"Y", SDL_CONTROLLER_BUTTON_Y, 198},
    {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 199},
    {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 200},
    {"start (menu)", SDL_CONTROLLER_BUTTON_START, 207},
    {"back (view)", SDL_CONTROLLER_BUTTON_BACK, 208},
    {"left stick pressed", SDL_CONTROLLER_BUTTON_LEFTSTICK, 209},
    {"right stick pressed", SDL_CONTROLLER_BUTTON_RIGHTSTICK, 210},
    {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},
    {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, kKeyDown},
    {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft},
    {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight},
    {"guide (the system's)", SDL_CONTROLLER_BUTTON_GUIDE, 0},
    {"misc", SDL_CONTROLLER_BUTTON_MISC1, 0},
    {"paddle", SDL_CONTROLLER_BUTTON_PADDLE1, 0},
    {"touchpad", SDL_CONTROLLER_BUTTON_TOUCHPAD, 0},
};

class PadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override { backend_ = std::make_unique<SdlBackend>(); }
  void TearDown() override {
    while (!pads_.empty()) Unplug(0);
    backend_.reset();
  }

  // Plugs in a virtual controller with the standard layout, which SDL maps
  // as a game controller by itself: buttons and axes in SDL's order.
  void Plug() {
    const int index = zk::testing::AttachVirtualPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "no mapping for the virtual pad";
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pads_.push_back(joystick);
    backend_->PumpEvents();
  }
  // Pulls pad i out.
  void Unplug(std::size_t i) {
    SDL_Joystick* joystick = pads_[i];
    pads_.erase(pads_.begin() + static_cast<long>(i));
    zk::testing::DetachVirtualPad(joystick);
    backend_->PumpEvents();
  }
  void SetButton(std::size_t pad, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pads_[pad], button, down ? 1 : 0);
    backend_->PumpEvents();
  }
  // Triggers travel 0 to 32767 on the controller; the raw axis is full range.
  void SetAxis(std::size_t pad, SDL_GameControllerAxis axis, int value) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const int raw = trigger ? std::min(32767, value * 2 - 32768) : value;
    SDL_JoystickSetVirtualAxis(pads_[pad], axis, static_cast<Sint16>(raw));
    backend_->PumpEvents();
  }
  void PushKey(SDL_Keycode key, SDL_Scancode scancode, bool down) {
    testing::PushSdlKey(key, scancode, down);
    backend_->PumpEvents();
  }

  std::unique_ptr<SdlBackend> backend_;
  std::vector<SDL_Joystick*> pads_;
};

TEST_F(PadTest, ButtonsArriveAsKeys) {
  Plug();
  ASSERT_EQ(backend_->pad_count(), 1);
  for (const ButtonCase& c : kButtons) {
    SetButton(0, c.button, true);
    const std::vector<int> want = c.code ? std::vector<int>{c.code} : std::vector<int>{};
    EXPECT_EQ(Show(DownKeys()), Show(want)) << c.name << " held";
    if (c.code) {
      EXPECT_EQ(KeyHitCount(c.code), 1) << c.name;
    }
    SetButton(0, c.button, false);
    EXPECT_EQ(Show(DownKeys()), "") << c.name << " let go";
  }
}

TEST_F(PadTest, SticksAndTriggersArriveAsKeys) {
  Plug();
  const std::pair<SDL_GameControllerAxis, int> pushes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -30000}, {SDL_CONTROLLER_AXIS_LEFTY, 30000},
      {SDL_CONTROLLER_AXIS_RIGHTX, 30000}, {SDL_CONTROLLER_AXIS_RIGHTY, -30000},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000},
  };
  for (const auto& [axis, value] : pushes) SetAxis(0, axis, value);
  EXPECT_EQ(Show(DownKeys()), Show({kKeyLeft, kKeyDown, 201, 202, 215, 217}));
  for (const auto& [axis, value] : pushes) SetAxis(0, axis, 0);
  EXPECT_EQ(Show(DownKeys()), "");
}

// A pad pulled out while its trigger and a button are held lets go of them;
// a pad plugged in while the game runs works at once, and the keys it holds
// stay down when another pad goes.
TEST_F(PadTest, PlugAndPullOutWhileHolding) {
  Plug();
  SetAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  SetButton(0, SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(Show(DownKeys()), Show({197, 201}));
  Unplug(0);
  EXPECT_EQ(backend_->pad_count(), 0);
  EXPECT_EQ(Show(DownKeys()), "");

  Plug();
  Plug();
  ASSERT_EQ(backend_->pad_count(), 2);
  SetAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_EQ(KeyIsDown(201), 1);
  SetAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  Unplug(1);
  EXPECT_EQ(KeyIsDown(201), 1) << "the first pad still holds the trigger";
  SetAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  EXPECT_EQ(KeyIsDown(201), 0);
  EXPECT_EQ(KeyHitCount(201), 3);  // one press from each pad each time
}

// SDL lets a pulled-out pad's buttons go before it reports the removal; the
// removal alone lets them go too, whatever came before it.
TEST_F(PadTest, TheRemovalAloneLetsGo) {
  Plug();
  SetAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SetButton(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = SDL_JoystickInstanceID(pads_[0]);
  ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
  backend_->PumpEvents();
  EXPECT_EQ(backend_->pad_count(), 0);
  EXPECT_EQ(Show(DownKeys()), "");
}

// Two pads and the keyboard act as one player: Enter stays down until the
// last of them lets go.
TEST_F(PadTest, PadsAndKeyboardHoldOneKeyTogether) {
  Plug();
  Plug();
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
  SetButton(0, SDL_CONTROLLER_BUTTON_A, true);
  SetButton(1, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(KeyHitCount(kKeyEnter), 3);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(KeyIsDown(kKeyEnter), 1) << "both pads hold it";
  SetButton(1, SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(KeyIsDown(kKeyEnter), 1) << "the first pad holds it";
  SetButton(0, SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(KeyIsDown(kKeyEnter), 0);
  // The other way round: a pad lets go first, the keyboard still holds.
  SetButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  PushKey(SDLK_UP, SDL_SCANCODE_UP, true);
  SetButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(KeyIsDown(kKeyUp), 1);
  PushKey(SDLK_UP, SDL_SCANCODE_UP, false);
  EXPECT_EQ(KeyIsDown(kKeyUp), 0);
}

// A pad plugged in before the game starts is open from the start, once,
// though SDL reports it as added again afterwards.
TEST(PadAtStart, IsOpenedOnce) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = zk::testing::AttachVirtualPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  SdlBackend backend;  // SDL_Quit at its end takes the joystick service down too
  EXPECT_EQ(backend.pad_count(), 1);
  backend.PumpEvents();
  EXPECT_EQ(backend.pad_count(), 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(KeyHitCount(kKeyEnter), 1);
  SDL_JoystickClose(joystick);
}

// A joystick that SDL does not know as a game controller becomes one with a
// mapping from gamecontrollerdb.txt in the game's folder (the working
// directory) or from SDL_GAMECONTROLLERCONFIG; without either it stays no pad.
TEST(PadMappings, FromTheGameFolderOrTheEnvironment) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 4;
  desc.vendor_id = 0x1234;
  desc.product_id = 0x5678;
  desc.name = "Zugkraft odd stick";
  char guid[33] = {};
  {
    SdlBackend backend;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index)) << "SDL maps the odd stick by itself";
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  }
  const std::string mapping = std::string(guid) + ",Zugkraft odd stick,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,";
  const struct {
    const char* name;
    bool file, env;
    int pads;
  } cases[] = {
      {"gamecontrollerdb.txt", true, false, 1},
      {"SDL_GAMECONTROLLERCONFIG", false, true, 1},
      {"neither", false, false, 0},
  };
  const std::filesystem::path old_dir = std::filesystem::current_path();
  for (const auto& c : cases) {
    testing::TempDir dir;
    if (c.file) dir.Write("gamecontrollerdb.txt", "# a pad of our own\n" + mapping + "\n");
    if (c.env) setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    std::filesystem::current_path(dir.dir());
    {
      SdlBackend backend;
      const int index = SDL_JoystickAttachVirtualEx(&desc);
      ASSERT_GE(index, 0) << SDL_GetError();
      SDL_Joystick* joystick = SDL_JoystickOpen(index);
      backend.PumpEvents();
      EXPECT_EQ(backend.pad_count(), c.pads) << c.name;
      SDL_JoystickSetVirtualButton(joystick, 0, 1);
      EXPECT_EQ(KeyIsDown(kKeyEnter), c.pads) << c.name << ": the first button is A";
      SDL_JoystickClose(joystick);
    }
    std::filesystem::current_path(old_dir);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
  }
}

}  // namespace
}  // namespace zk
