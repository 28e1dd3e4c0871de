// A whole game on the headless backend for screen tests: a temporary game
// folder (menu text, settings, key names, the real font, levels made in the
// test), the real start-up, and frames driven one at a time with scripted keys.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/menu.h"
#include "app/settings.h"
#include "app/sound.h"
#include "platform/audio.h"
#include "platform/audio/driver.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/temp_dir.h"
#include "tests/support/level_bytes.h"
#include "text/font.h"

namespace zk::testing {

// Key codes of the fixture's settings.
constexpr int kRed = 65, kBlue = 66, kBonus = 32;
constexpr int kEnter = 13, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_.OsPath("gfx"));
    std::filesystem::create_directories(dir_.OsPath("lvl"));
    std::filesystem::copy_file(ZK_SOURCE_DIR "/data/gfx/font.png", dir_.OsPath("gfx/font.png"));
    std::filesystem::copy_file(ZK_SOURCE_DIR "/data/gfx/font.dat", dir_.OsPath("gfx/font.dat"));
    dir_.Write("menu.dat", "Hallo\r\nWelt\r\n");
    dir_.Write("settings.dat", "keys.txt\r\n6\r\n8\r\n65\r\n66\r\n32\r\n");
    dir_.Write("keys.txt", "65\tA\r\n66\tB\r\n32\tLeertaste\r\n13\tEingabe\r\n");
    std::filesystem::current_path(dir_.dir());
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    ResetProgramState();
  }

  // Writes lvl/NAME.mvq.
  void AddLevel(const std::string& name, const LevelBytes& bytes) { dir_.Write("lvl/" + name + ".mvq", bytes.str()); }
  // A level completed by the first step: the ball starts on its goal.
  static LevelBytes QuickLevel() { return LevelBytes().Start(100, 300).Goal(100, 300); }
  // A level failed by the first step: the ball starts on a corner.
  static LevelBytes CrashLevel() { return LevelBytes().Start(100, 300).Poly().Corner(100, 300).Goal(700, 300); }

  // Start-up, with each effect replaced by a one-frame marker sound whose
  // sample value tells which effect it is.
  void Start() {
    A::Start();
    for (int i = 0; i < 5; ++i) {
      SoundData marker;
      marker.rate = AudioMixer().output_rate();
      marker.channels = 1;
      marker.samples = {static_cast<std::int16_t>((i + 1) * 1000)};
      Sd::Fx[static_cast<std::size_t>(i)] = TSound::FromData(std::move(marker), 0);
    }
  }

  // The effect played last since the previous call (-1: none): the effects
  // channel's next output frame, at the channel's volume.
  int Heard() {
    std::int16_t out[2] = {0, 0};
    RenderSilentOutput(out, 1);
    const float volume = Sd::ChanFx ? Sd::ChanFx->volume() : 0;
    if (out[0] == 0 || volume == 0) return -1;
    return static_cast<int>(std::lround(out[0] / volume / 1000)) - 1;
  }

  // One frame; the taps reach it as presses since the last frame.
  void Frame(std::initializer_list<int> taps = {}) {
    for (int code : taps) headless_.Tap(code);
    headless_.ClearCalls();
    A::Frame();
  }

  // The texts drawn in the last frame with the font, in order. A glyph that
  // is not where the previous one's advance put the pen starts a new text.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    if (!Font) return out;
    const TF& font = *Font.get();
    const DrawCall* prev = nullptr;
    for (const DrawCall& c : headless_.calls) {
      if (c.image != font.g.get()) {
        prev = nullptr;
        continue;
      }
      bool joins = false;
      if (prev) {
        const int advance = static_cast<int>((font.cW[prev->frame] + font.cM) * prev->sx);
        joins = c.y == prev->y && std::abs(c.x - (prev->x + advance)) < 0.5f;
      }
      if (!joins) out.emplace_back();
      out.back().push_back(static_cast<char16_t>(c.frame));
      prev = &c;
    }
    return out;
  }
  bool Shows(const std::u16string& text) const {
    for (const auto& t : Texts()) {
      if (t == text) return true;
    }
    return false;
  }

  TempDir dir_;
  HeadlessBackend headless_;
  std::filesystem::path old_dir_;
};

}  // namespace zk::testing
