// Benchmarks of the audio layer: the mixer filling one second of output from
// two channels (the looping music and an effect at another rate, so both the
// plain and the resampling path run), and decoding the shipped music whole.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_file.h"

namespace {

std::shared_ptr<const zk::SoundData> Tone(int rate, int channels, double seconds, double hz) {
  auto d = std::make_shared<zk::SoundData>();
  d->rate = rate;
  d->channels = channels;
  const int frames = static_cast<int>(rate * seconds);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * hz * i / rate));
    for (int c = 0; c < channels; ++c) d->samples.push_back(v);
  }
  return d;
}

// One second at 48 kHz in the device's buffers of 1024 frames.
void BM_MixerOneSecondTwoChannels(benchmark::State& state) {
  zk::Mixer mixer(48000);
  const int music = mixer.Open();
  const int fx = mixer.Open();
  mixer.SetVolume(music, 0.6f);
  mixer.SetVolume(fx, 0.8f);
  mixer.Play(music, Tone(44100, 2, 5.0, 220.0), true);
  const auto effect = Tone(22050, 1, 2.0, 660.0);
  std::vector<std::int16_t> buffer(1024 * 2);
  for (auto _ : state) {
    mixer.Play(fx, effect, true);
    for (int done = 0; done < 48000; done += 1024) {
      mixer.Render(buffer.data(), 1024);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 48000);
}
BENCHMARK(BM_MixerOneSecondTwoChannels)->Unit(benchmark::kMicrosecond);

// The whole music track, as the game's background load decodes it.
void BM_DecodeShippedMusic(benchmark::State& state) {
  for (auto _ : state) {
    zk::SoundData music;
    if (!zk::DecodeOggFile(ZK_SOURCE_DIR "/data/snd/Tonwerk - Nachtflug.ogg", music)) {
      state.SkipWithError("cannot decode the music");
      break;
    }
    benchmark::DoNotOptimize(music.samples.data());
  }
}
BENCHMARK(BM_DecodeShippedMusic)->Unit(benchmark::kMillisecond);

}  // namespace
