// Mixing: linear interpolation from each sound's rate to the output rate,
// volume per channel, float sums clamped to 16 bits.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr int kBlock = 256;  // frames mixed per pass, on the stack
constexpr float kFracScale = 1.0f / 4294967296.0f;

float ClampVolume(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also NaN
  return v > 1.0f ? 1.0f : v;
}

std::int16_t Saturate(float v) {
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(std::lrint(v));
}

}  // namespace

Mixer::Mixer(int output_rate) : output_rate_(output_rate > 0 ? output_rate : 44100) {}

void Mixer::SetOutputRate(int rate) {
  std::lock_guard lock(mutex_);
  if (rate > 0) output_rate_ = rate;
}

int Mixer::output_rate() const {
  std::lock_guard lock(mutex_);
  return output_rate_;
}

int Mixer::Open() {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kChannels; ++i) {
    if (!voices_[i].open) {
      voices_[i] = Voice{};
      voices_[i].open = true;
      return i;
    }
  }
  return -1;
}

void Mixer::Close(int channel) {
  if (!Valid(channel)) return;
  std::shared_ptr<const SoundData> old;
  {
    std::lock_guard lock(mutex_);
    voices_[channel] = Voice{};
    old = std::move(held_[channel]);
  }
  // old is released here, after the render can no longer see it.
}

void Mixer::SetVolume(int channel, float volume) {
  if (!Valid(channel)) return;
  std::lock_guard lock(mutex_);
  voices_[channel].volume = ClampVolume(volume);
}

void Mixer::Play(int channel, std::shared_ptr<const SoundData> sound, bool loop) {
  if (!Valid(channel)) return;
  {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[channel];
    if (!v.open) return;
    v.sound = sound.get();
    v.active = sound != nullptr && sound->frames() > 0 && sound->rate > 0;
    v.loop = loop;
    v.pos = 0;
    // Swap, so that the previous sound's reference leaves through `sound`
    // and is dropped after the lock is released.
    held_[channel].swap(sound);
  }
}

void Mixer::Stop(int channel) {
  if (!Valid(channel)) return;
  std::shared_ptr<const SoundData> old;
  {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[channel];
    v.active = false;
    v.sound = nullptr;
    old = std::move(held_[channel]);
  }
}

bool Mixer::Playing(int channel) const {
  if (!Valid(channel)) return false;
  std::lock_guard lock(mutex_);
  return voices_[channel].active;
}

void Mixer::Reset() {
  std::array<std::shared_ptr<const SoundData>, kChannels> old;
  {
    std::lock_guard lock(mutex_);
    voices_.fill(Voice{});
    old.swap(held_);
  }
}

void Mixer::MixVoice(Voice& v, float* acc, int n) {
  const SoundData& s = *v.sound;
  const std::int16_t* data = s.samples.data();
  const std::uint64_t frames = s.frames();
  const std::uint64_t end = frames << 32;
  const std::uint64_t step = (static_cast<std::uint64_t>(s.rate) << 32) / static_cast<std::uint64_t>(output_rate_);
  const bool stereo = s.channels == 2;
  const float vol = v.volume;
  for (int k = 0; k < n; ++k) {
    if (v.pos >= end) {
      if (!v.loop) {
        v.active = false;
        v.sound = nullptr;
        return;
      }
      v.pos %= end;
    }
    const std::uint64_t i = v.pos >> 32;
    const float f = static_cast<float>(v.pos & 0xFFFFFFFFu) * kFracScale;
    // The frame after the last is the first again for a loop, so the wrap
    // interpolates across the seam instead of jumping; otherwise silence.
    std::uint64_t j = i + 1;
    const bool has_next = j < frames || v.loop;
    if (j >= frames) j = 0;
    if (stereo) {
      const float l0 = data[2 * i], r0 = data[2 * i + 1];
      const float l1 = has_next ? data[2 * j] : 0.0f;
      const float r1 = has_next ? data[2 * j + 1] : 0.0f;
      acc[2 * k] += (l0 + (l1 - l0) * f) * vol;
      acc[2 * k + 1] += (r0 + (r1 - r0) * f) * vol;
    } else {
      const float m0 = data[i];
      const float m1 = has_next ? data[j] : 0.0f;
      const float m = (m0 + (m1 - m0) * f) * vol;
      acc[2 * k] += m;
      acc[2 * k + 1] += m;
    }
    v.pos += step;
  }
}

void Mixer::Render(std::int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  float acc[kBlock * 2];
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    std::fill(acc, acc + 2 * n, 0.0f);
    for (Voice& v : voices_) {
      if (v.active) MixVoice(v, acc, n);
    }
    for (int k = 0; k < 2 * n; ++k) out[k] = Saturate(acc[k]);
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace zk
