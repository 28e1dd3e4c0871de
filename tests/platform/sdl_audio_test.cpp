// The SDL audio drivers against a real output: ALSA's "null" device, which
// every libasound has and which needs no sound card. It takes the samples at
// the device's pace and throws them away, so the test can see the audio
// thread pulling from the mixer.
#include <gtest/gtest.h>
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/audio/driver.h"
#include "platform/sdl_gl/sdl_audio.h"

namespace zk {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zk-sdl-audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // libasound reads ~/.asoundrc when it first opens a device: make its
    // default device the null one, and make SDL's own choice ALSA, so the
    // test does not depend on the machine's sound server.
    std::ofstream(dir_ + "/.asoundrc") << "pcm.!default { type null }\n";
    setenv("HOME", dir_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ResetAudio();
  }
  void TearDown() override {
    UnregisterSdlAudioDrivers();
    ResetAudio();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // Waits up to two seconds for the channel to fall silent.
  static bool EndsWithin2s(const Channel& ch) {
    for (int i = 0; i < 200 && ch->playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !ch->playing();
  }
  static Sound TenthOfASecond() {
    SoundData d;
    d.rate = 22050;
    d.samples.assign(2205, 1000);
    return TSound::FromData(d, 0);
  }

  std::string dir_;
  std::filesystem::path old_dir_;
};

TEST_F(SdlAudioTest, OutputsPullFromTheMixerAndStopCleanly) {
  RegisterSdlAudioDrivers();
  if (!AudioDriverAvailable(u"FreeAudio Multimedia")) GTEST_SKIP() << "this SDL has no ALSA output";
  // The default output opened (on the null device), so it is offered.
  ASSERT_EQ(AudioDriverAvailable(u"FreeAudio DirectSound"), 1);
  ASSERT_EQ(AudioDriverAvailable(u"FreeAudio"), 1);
  Channel ch = AllocChannel();
  Sound tick = TenthOfASecond();
  for (const char16_t* name : {u"FreeAudio DirectSound", u"FreeAudio Multimedia", u"FreeAudio"}) {
    ASSERT_EQ(SelectAudioDriver(name), 1);
    const int rate = AudioMixer().output_rate();
    EXPECT_TRUE(rate == 44100 || rate == 48000) << rate;
    // While a real output runs, nothing else may render from the mixer.
    std::int16_t buf[4];
    EXPECT_FALSE(RenderSilentOutput(buf, 2));
    TSound::Play(tick, ch);
    EXPECT_TRUE(EndsWithin2s(ch));  // the audio thread played it through
  }
  // Removing the drivers stops the output; the silent one takes over and
  // no longer moves on by itself.
  UnregisterSdlAudioDrivers();
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
  TSound::Play(tick, ch);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(ch->playing());
}

TEST_F(SdlAudioTest, SoundlessSdlOutputsAreNeverUsed) {
  // SDL's "disk" output would write the sound into a file in the working
  // directory, "dummy" would swallow it: asked for by SDL_AUDIODRIVER, they
  // are skipped, and "FreeAudio" opens a real output instead (or none).
  for (const char* driver : {"disk", "dummy"}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    RegisterSdlAudioDrivers();
    EXPECT_EQ(AudioDriverAvailable(u"FreeAudio DirectSound"), 0) << driver;
    SelectAudioDriver(u"FreeAudio");
    const char* used = SDL_GetCurrentAudioDriver();
    if (used) {
      EXPECT_STRNE(used, "disk");
      EXPECT_STRNE(used, "dummy");
    }
    UnregisterSdlAudioDrivers();
    EXPECT_FALSE(std::filesystem::exists("sdlaudio.raw")) << driver;
  }
}

// ALSA without a device (as on a machine without a sound card: SDL opens
// the device AUDIODEV names, here one on a card that is not there): the
// probe finds none, so starting ALSA gives none and "Null" plays; with a
// device again, the next registration offers and starts it.
TEST_F(SdlAudioTest, AnOutputWithoutADeviceGivesNoneUntilItHasOne) {
  setenv("AUDIODEV", "hw:31,0", 1);
  RegisterSdlAudioDrivers();
  unsetenv("AUDIODEV");
  if (!AudioDriverAvailable(u"FreeAudio Multimedia")) GTEST_SKIP() << "this SDL has no ALSA output";
  EXPECT_EQ(AudioDriverAvailable(u"FreeAudio DirectSound"), 0);
  EXPECT_EQ(SelectAudioDriver(u"FreeAudio Multimedia"), 0);
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  UnregisterSdlAudioDrivers();
  EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);  // SDL's audio went with the drivers

  RegisterSdlAudioDrivers();
  EXPECT_EQ(AudioDriverAvailable(u"FreeAudio DirectSound"), 1);
  EXPECT_EQ(SelectAudioDriver(u"FreeAudio Multimedia"), 1);
  EXPECT_EQ(CurrentAudioDriver(), "FreeAudio Multimedia");
}

}  // namespace
}  // namespace zk
