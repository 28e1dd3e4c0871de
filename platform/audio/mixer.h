// The software mixer: a fixed set of channels, each playing one sound at its
// own volume, resampled to the output rate and summed with saturation into
// interleaved 16-bit stereo. Render() runs on the output thread (an audio
// callback) or offline in tests; everything else runs on the game's side.
//
// Sharing between the two sides:
// - All voice state is guarded by one mutex. The game's side holds it only
//   for a few assignments; Render() holds it for one buffer of mixing (tens
//   of microseconds), so neither side waits long for the other.
// - Render() reads the samples through raw pointers and never allocates,
//   frees or touches a reference count. The shared_ptr that keeps a sound's
//   samples alive sits in held_, which only the game's side changes: when
//   Play() or Close() replaces a sound, the voice's raw pointer is cleared
//   under the lock first, and the old reference is dropped after unlocking,
//   on the game's thread. Once the lock has been taken for the swap, no
//   render can still be reading the old samples, so freeing them is safe,
//   and it never happens on the output thread.
// - A sound that ends on its own is switched off by Render(); its samples
//   stay held until the channel plays something else or is closed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio.h"

namespace zk {

class Mixer {
 public:
  static constexpr int kChannels = 32;

  explicit Mixer(int output_rate = 44100);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Frames per second of the output (set by the driver that pulls from it).
  void SetOutputRate(int rate);
  int output_rate() const;

  // A free channel at volume 1, or -1 when all are taken.
  int Open();
  // Stops the channel and gives its slot back.
  void Close(int channel);
  // 0-1, clamped; applies from the next rendered frame on.
  void SetVolume(int channel, float volume);
  // Stops what the channel played and starts the sound from its first
  // frame. A looping sound wraps to its start until stopped.
  void Play(int channel, std::shared_ptr<const SoundData> sound, bool loop);
  void Stop(int channel);
  bool Playing(int channel) const;
  // Stops and closes every channel (tests start from here).
  void Reset();

  // Mixes the next `frames` frames into out (2 * frames samples, left then
  // right). Never allocates and never frees.
  void Render(std::int16_t* out, int frames);

 private:
  struct Voice {
    bool open = false;
    bool active = false;
    bool loop = false;
    float volume = 1.0f;
    const SoundData* sound = nullptr;  // kept alive by held_
    std::uint64_t pos = 0;             // frame position, 32.32 fixed point
  };
  static bool Valid(int channel) { return channel >= 0 && channel < kChannels; }
  // Adds one voice into acc (interleaved stereo floats) for n frames.
  void MixVoice(Voice& v, float* acc, int n);

  mutable std::mutex mutex_;
  int output_rate_;
  std::array<Voice, kChannels> voices_{};
  // Game side only: the references that keep the voices' samples alive.
  std::array<std::shared_ptr<const SoundData>, kChannels> held_{};
};

}  // namespace zk
