// Reading sound files into SoundData: WAV in the accepted forms, and Ogg
// Vorbis through libvorbisfile. No threads and no global state here; the
// audio layer decides where each step runs.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"

namespace zk {

// A WAV file held in memory: "RIFF", a size, "WAVE", then at once "fmt "
// (format tag 1, 1 or 2 channels, a rate above 0, 8-bit unsigned or 16-bit
// little-endian samples; a longer "fmt " is skipped to its end), then any
// other chunks up to "data", whose size gives the sample bytes. Chunks of odd
// size are followed by one pad byte, as RIFF lays them out. Anything else,
// and a "data" chunk that the file does not hold whole, is not a sound.
bool ParseWav(std::string_view bytes, SoundData& out);

// An Ogg Vorbis stream whose headers have been read, waiting to be decoded.
// Opening reads only the first pages, so it is quick even for a long track.
class OggReader {
 public:
  // None when the file is missing or its first pages are not Vorbis.
  static std::unique_ptr<OggReader> Open(const std::string& path);
  ~OggReader();
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  // Decodes the whole stream to 16-bit samples at the stream's rate: mono
  // when it has one channel, else stereo (front left and front right of a
  // stream with more). False when the stream is broken, longer than 16 Mi
  // samples (32 MiB), or when cancel was set (checked between blocks of a
  // few thousand samples).
  bool Decode(SoundData& out, const std::atomic<bool>* cancel = nullptr);

  // The same decode in parts, for a caller that has no thread to spare:
  // each call adds at least min_frames frames to out (fewer at the end), the
  // first one setting its rate and channels and emptying it. kMore while the
  // stream goes on; the samples are the same as Decode's.
  enum class Step { kMore, kDone, kFailed };
  Step DecodeSome(SoundData& out, std::size_t min_frames);

 private:
  OggReader();
  struct State;
  std::unique_ptr<State> state_;
};

// Reads a whole Ogg Vorbis file; false when it is missing or not decodable.
bool DecodeOggFile(const std::string& path, SoundData& out);

}  // namespace zk
