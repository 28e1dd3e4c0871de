// The audio interface the game uses: output drivers chosen by name, channels
// with a volume, and sounds loaded whole from WAV or Ogg Vorbis files. The
// game calls it from its main thread only; the sounds are mixed on the output
// driver's own thread (see platform/audio/mixer.h for how the two meet).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

// ---- Drivers ---------------------------------------------------------------
// Names are compared without regard to case. "Null" always exists, always
// starts and plays nothing; the real backend adds "FreeAudio DirectSound"
// (the system's preferred output, only where a device opens), "FreeAudio
// Multimedia" (ALSA) and "FreeAudio" (whichever output opens).

// 1 if a driver of that name is registered, else 0.
int AudioDriverAvailable(const std::u16string& name);
// Stops the running driver, then starts the named one. When it is missing or
// fails to start, "Null" is current and everything goes on silently.
// Returns 1 when the named driver runs, else 0.
int SelectAudioDriver(const std::u16string& name);
// The name of the current driver, as registered ("Null" at program start).
std::string CurrentAudioDriver();

// ---- Sounds ------------------------------------------------------------------

// Samples of one sound: 16-bit signed, interleaved when stereo. Never changed
// once a sound holds them, so the mixer can read them without a lock.
struct SoundData {
  int rate = 44100;  // frames per second
  int channels = 1;  // 1 or 2
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

class TChannel;
using Channel = std::shared_ptr<TChannel>;
class TSound;
using Sound = std::shared_ptr<TSound>;

// Sound load flags.
enum SoundFlags { kSoundLoop = 1 };

class TSound {
 public:
  // The file decoded whole: a WAV file in the accepted forms (RIFF/WAVE with
  // "fmt " first, PCM, 8 or 16 bits, mono or stereo), or an Ogg Vorbis file
  // (16-bit samples at the stream's rate, mono or stereo). flags bit 0: loop
  // until stopped. None when the file is missing or is neither. The path
  // goes to the OS as every game path does (OsPath: UTF-8, a backslash as
  // "/"), and one with a zero byte gives none.
  //
  // A looping Ogg Vorbis file (the music) is checked here, headers only, and
  // decoded whole on a worker thread, so start-up does not wait for it: Load
  // returns at once, and playing it before its samples are ready starts it as
  // soon as they are. Should the stream turn out to be broken past its
  // headers, the sound stays silent. (The web build, which has no threads,
  // reads even the headers later, between frames: there a broken stream
  // gives a silent sound too.) Everything else is decoded before Load
  // returns.
  static Sound Load(const std::u16string& path, int flags);
  // A sound from samples made in memory (tools and tests); none unless it has
  // 1 or 2 channels, a rate above 0 and whole frames.
  static Sound FromData(SoundData data, int flags);

  // Stops what the channel was playing and starts the sound there from its
  // beginning, at the channel's volume. Playing none, or on none, does
  // nothing (the channel keeps playing what it played).
  static void Play(const Sound& sound, const Channel& channel);

  bool loop() const { return loop_; }
  // The samples have arrived (false while a background decode runs, and for
  // good when it failed).
  bool ready() const;
  // The samples, or none while they are not ready.
  std::shared_ptr<const SoundData> data() const;

  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;
  ~TSound();

 private:
  TSound() = default;
  friend struct AudioAccess;
  bool loop_ = false;
  bool pending_ = false;                   // a worker is decoding the samples
  std::shared_ptr<const SoundData> data_;  // guarded by the audio lock while pending_
};

// While decodes are held, a looping Ogg Vorbis file loaded waits, not yet
// begun, until the hold ends: start-up holds them so that the music's
// decode does not take the processor from the first frame. Playing such a
// sound meanwhile starts it once its samples are there, as with any
// background decode. FinishAudioLoads and ResetAudio end the hold. The web
// build has no threads: there a decode goes on only in
// ReleaseBackgroundDecodes, which the main loop calls after every frame,
// for a few milliseconds at a time.
void HoldBackgroundDecodes();
void ReleaseBackgroundDecodes();

// ---- Channels ------------------------------------------------------------------

// Plays one sound at a time. Lives as long as the game holds it; the slot in
// the mixer is given back when the last holder lets go.
class TChannel {
 public:
  // 0-1 (clamped): applies at once to the sound playing and to every later one.
  void SetVolume(float volume);
  float volume() const;
  // Something is sounding, or waits for its samples to start.
  bool playing() const;

  TChannel(const TChannel&) = delete;
  TChannel& operator=(const TChannel&) = delete;
  ~TChannel();

 private:
  TChannel() = default;
  friend struct AudioAccess;
  int slot_ = -1;           // mixer channel, -1 when the mixer was full
  std::uint32_t generation_ = 0;  // the slot's use; a reset of the audio layer ends it
  float volume_ = 1.0f;
  Sound waiting_;           // played before its samples were ready
};

// A channel that plays nothing yet, at volume 1.
Channel AllocChannel();

}  // namespace zk
