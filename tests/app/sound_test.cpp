// The sound class over the silent "Null" output (and fake outputs): the
// driver chosen at start-up, the channel volumes from the settings, the
// music and the effects, Sd::P, and the whole game starting without sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "app/sound.h"
#include "platform/audio/driver.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/temp_dir.h"

namespace zk {
namespace {


// Runs in a copy of the game's data folder (the shipped sounds, settings and
// pictures), so that the relative paths of the game resolve.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::copy(ZK_SOURCE_DIR "/data", dir_.dir(), std::filesystem::copy_options::recursive |
                                                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(dir_.dir());
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    ResetProgramState();
  }

  // The next frames of the silent output.
  static std::vector<std::int16_t> Hear(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(RenderSilentOutput(out.data(), frames));
    return out;
  }
  static bool Silent(const std::vector<std::int16_t>& v) {
    return std::all_of(v.begin(), v.end(), [](std::int16_t s) { return s == 0; });
  }

  // Sd::Ld at the given volumes, with the music's samples in place.
  static void Load(int music, int fx) {
    Se::VolMusic = music;
    Se::VolFx = fx;
    Sd::Ld();
    FinishAudioLoads();
  }

  testing::TempDir dir_;
  std::filesystem::path old_dir_;
};

TEST_F(SoundTest, FirstAvailableDriverIsSelectedAndNoOtherIsTried) {
  const char* kNames[3] = {"FreeAudio DirectSound", "FreeAudio Multimedia", "FreeAudio"};
  // Which of the three outputs exist, whether they start, and the outcome.
  const struct {
    bool exists[3];
    bool starts[3];
    const char* current;
    int started;  // index into kNames of the one output that was tried, -1: none
  } cases[] = {
      {{true, true, true}, {true, true, true}, "FreeAudio DirectSound", 0},
      {{false, true, true}, {true, true, true}, "FreeAudio Multimedia", 1},
      {{false, false, true}, {true, true, true}, "FreeAudio", 2},
      {{false, false, false}, {true, true, true}, "Null", -1},
      // A failed start is not followed by the next name: "Null" is current.
      {{true, true, true}, {false, true, true}, "Null", 0},
      {{false, true, true}, {true, false, true}, "Null", 1},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    int tries[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      if (!c.exists[i]) continue;
      const bool starts = c.starts[i];
      int* count = &tries[i];
      RegisterAudioDriver(kNames[i], [starts, count](Mixer&) -> std::unique_ptr<AudioOutput> {
        ++*count;
        return starts ? std::make_unique<AudioOutput>() : nullptr;
      });
    }
    Sd::Ld();
    EXPECT_EQ(CurrentAudioDriver(), c.current) << c.current;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tries[i], i == c.started ? 1 : 0) << c.current << " / " << kNames[i];
    // Whatever was chosen, the rest of the set-up took place.
    EXPECT_TRUE(Sd::ChanMusic && Sd::ChanFx && Sd::Music) << c.current;
  }
}

TEST_F(SoundTest, ChannelsTakeTheVolumesOfTheSettings) {
  const struct {
    int music, fx;
    float music_volume, fx_volume;
  } cases[] = {{7, 3, 0.7f, 0.3f}, {0, 10, 0.0f, 1.0f}, {10, 0, 1.0f, 0.0f}, {6, 8, 0.6f, 0.8f}};
  for (const auto& c : cases) {
    ResetProgramState();
    Se::VolMusic = c.music;
    Se::VolFx = c.fx;
    Sd::Ld();
    ASSERT_TRUE(Sd::ChanMusic && Sd::ChanFx);
    EXPECT_NE(Sd::ChanMusic, Sd::ChanFx);
    EXPECT_FLOAT_EQ(Sd::ChanMusic->volume(), c.music_volume) << c.music;
    EXPECT_FLOAT_EQ(Sd::ChanFx->volume(), c.fx_volume) << c.fx;
  }
}

TEST_F(SoundTest, MusicLoopsOnItsChannelAndEffectsWaitForSdP) {
  Load(10, 10);
  ASSERT_TRUE(Sd::Music);
  EXPECT_TRUE(Sd::Music->loop());
  EXPECT_TRUE(Sd::Music->ready());
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Sd::Fx[static_cast<std::size_t>(i)]) << kFxFiles[i];
    EXPECT_FALSE(Sd::Fx[static_cast<std::size_t>(i)]->loop()) << kFxFiles[i];
  }
  EXPECT_TRUE(Sd::ChanMusic->playing());
  EXPECT_FALSE(Sd::ChanFx->playing());
  EXPECT_FALSE(Silent(Hear(4410)));
  // The music runs past its end and on.
  const auto frames = static_cast<int>(Sd::Music->data()->frames());
  for (int left = frames + 44100; left > 0; left -= 44100) Hear(std::min(left, 44100));
  EXPECT_TRUE(Sd::ChanMusic->playing());
}

TEST_F(SoundTest, EachEffectPlaysItsOwnFileOnTheEffectsChannel) {
  Load(0, 10);  // the music runs silently
  for (int i = 0; i < 5; ++i) {
    Sound file = TSound::Load(FromBytes(std::string("snd/") + kFxFiles[i]), 0);
    ASSERT_TRUE(file);
    const std::vector<std::int16_t>& mono = file->data()->samples;
    Sd::P(i);
    EXPECT_TRUE(Sd::ChanFx->playing()) << i;
    const auto heard = Hear(static_cast<int>(mono.size()));
    for (std::size_t k = 0; k < mono.size(); ++k) {
      ASSERT_EQ(heard[2 * k], mono[k]) << kFxFiles[i] << " frame " << k;
    }
    Hear(4);
    EXPECT_FALSE(Sd::ChanFx->playing()) << i;
  }
}

TEST_F(SoundTest, AnEffectCutsOffTheOneStillPlaying) {
  Load(0, 10);
  Sd::P(1);  // the goal chime, 0.58 s
  Hear(4410);
  Sd::P(3);  // the select tick, 0.07 s
  Hear(4410);
  // Had the chime gone on, it would still be sounding.
  EXPECT_FALSE(Sd::ChanFx->playing());
  EXPECT_TRUE(Silent(Hear(4410)));
}

TEST_F(SoundTest, IndicesOutsideTheTablePlayNothing) {
  Load(0, 10);
  for (int index : {-1, 5, 6, 1000}) {
    Sd::P(index);
    EXPECT_FALSE(Sd::ChanFx->playing()) << index;
  }
  EXPECT_TRUE(Silent(Hear(4410)));
  // Nor do they cut off an effect that plays.
  Sd::P(2);
  Sd::P(5);
  EXPECT_TRUE(Sd::ChanFx->playing());
}

TEST_F(SoundTest, ZeroVolumesAreSilentAndTheMusicComesBackWhenRaised) {
  Load(0, 0);
  Sd::P(4);
  EXPECT_TRUE(Sd::ChanFx->playing());  // played, at volume 0
  EXPECT_TRUE(Silent(Hear(4410)));
  EXPECT_TRUE(Sd::ChanMusic->playing());
  Sd::ChanMusic->SetVolume(0.5f);
  EXPECT_FALSE(Silent(Hear(4410)));
}

TEST_F(SoundTest, MissingFilesLeaveEmptySlotsThatPlayNothing) {
  std::filesystem::remove(dir_.OsPath("snd/fx-goal.wav"));
  std::filesystem::remove(dir_.OsPath("snd/Tonwerk - Nachtflug.ogg"));
  Load(10, 10);
  EXPECT_FALSE(Sd::Music);
  EXPECT_FALSE(Sd::ChanMusic->playing());
  EXPECT_FALSE(Sd::Fx[1]);
  Sd::P(1);
  EXPECT_FALSE(Sd::ChanFx->playing());
  EXPECT_TRUE(Silent(Hear(4410)));
  Sd::P(2);  // the others are there
  EXPECT_TRUE(Sd::ChanFx->playing());
}

TEST_F(SoundTest, TheGameStartsAndPlaysWithTheNullOutput) {
  HeadlessBackend headless;
  headless.RequestClose();
  EXPECT_EQ(A::Main(), 0);
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  ASSERT_TRUE(Sd::Music);
  FinishAudioLoads();
  EXPECT_TRUE(Sd::ChanMusic->playing());
  Sd::P(0);
  EXPECT_TRUE(Sd::ChanFx->playing());
}

// The music's decode waits until the first frame is on screen, so that it
// does not take the processor from that frame; then it arrives and plays.
TEST_F(SoundTest, TheMusicDecodesOnceTheFirstFrameIsShown) {
  HeadlessBackend headless;
  A::Start();
  ASSERT_TRUE(Sd::Music);
  EXPECT_EQ(HeldDecodes(), 1);
  EXPECT_FALSE(Sd::Music->ready());
  EXPECT_TRUE(Sd::ChanMusic->playing());  // waiting for its samples
  A::Frame();
  EXPECT_EQ(headless.flips, 1);
  EXPECT_EQ(HeldDecodes(), 0);
  FinishAudioLoads();
  EXPECT_TRUE(Sd::Music->ready());
  EXPECT_FALSE(Silent(Hear(4410)));
}

TEST_F(SoundTest, TheGameCanEndWhileTheMusicIsStillDecoding) {
  HeadlessBackend headless;
  headless.RequestClose();
  EXPECT_EQ(A::Main(), 0);
  // The game lets go of everything at once; the decode is cancelled or
  // finishes on its own, and its samples go nowhere.
  ResetProgramState();
  EXPECT_EQ(CurrentAudioDriver(), "Null");
}

TEST_F(SoundTest, TheProcessCanExitWhileTheMusicIsStillDecoding) {
  // As when the player leaves from the main menu right after the start: the
  // process ends through exit() with the decode running. It must end with
  // the code it was given (no hang, no abort from a thread left joinable, no
  // leak report).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Sd::Ld();
        std::filesystem::current_path(old_dir_);  // the open file stays readable
        std::filesystem::remove_all(dir_.dir());
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace zk
