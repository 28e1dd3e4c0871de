// WAV parsing and Ogg Vorbis decoding into 16-bit samples (libvorbisfile;
// stb_vorbis in the web build, which has no libvorbis).
#include "platform/audio/sound_file.h"

#ifdef __EMSCRIPTEN__
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#include "base/stream.h"
#else
#include <vorbis/vorbisfile.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/os.h"

namespace zk {
namespace {

std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

bool TagAt(std::string_view b, std::size_t at, const char* tag) {
  return b.size() >= at + 4 && b.compare(at, 4, tag) == 0;
}

// Offset just past a chunk whose body starts at `body` and holds `size`
// bytes, with the pad byte of an odd size.
std::uint64_t ChunkEnd(std::uint64_t body, std::uint32_t size) { return body + size + (size & 1u); }

// Longest Ogg Vorbis sound: 16 Mi samples (32 MiB; 190 s of stereo at
// 44.1 kHz, twice the music). A small file can hold a far longer stream, or
// claim one in its last page, so the decoder stops there.
constexpr std::size_t kMaxOggSamples = std::size_t{16} << 20;

}  // namespace

bool ParseWav(std::string_view b, SoundData& out) {
  if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE") || !TagAt(b, 12, "fmt ")) return false;
  if (b.size() < 20) return false;
  const std::uint32_t fmt_size = U32(b, 16);
  if (fmt_size < 16 || b.size() < 20ull + fmt_size) return false;
  const std::uint16_t tag = U16(b, 20);
  const std::uint16_t channels = U16(b, 22);
  const std::uint32_t rate = U32(b, 24);
  const std::uint16_t bits = U16(b, 34);  // byte rate (28) and block align (32) are not used
  if (tag != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
  if (rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return false;

  std::uint64_t at = ChunkEnd(20, fmt_size);
  while (at + 8 <= b.size()) {
    const std::uint32_t size = U32(b, static_cast<std::size_t>(at) + 4);
    const std::uint64_t body = at + 8;
    if (TagAt(b, static_cast<std::size_t>(at), "data")) {
      if (body + size > b.size()) return false;  // cut short
      const std::size_t frame_bytes = static_cast<std::size_t>(channels) * (bits / 8);
      const std::size_t frames = size / frame_bytes;
      out.rate = static_cast<int>(rate);
      out.channels = channels;
      out.samples.resize(frames * channels);
      const auto* p = reinterpret_cast<const unsigned char*>(b.data() + body);
      if (bits == 8) {
        for (std::size_t i = 0; i < out.samples.size(); ++i) {
          out.samples[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256);
        }
      } else {
        for (std::size_t i = 0; i < out.samples.size(); ++i) {
          out.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[2 * i] | p[2 * i + 1] << 8));
        }
      }
      return true;
    }
    at = ChunkEnd(body, size);
  }
  return false;  // no "data" chunk
}

// ---- Ogg Vorbis --------------------------------------------------------------

namespace {

// Sample index of the right front channel in Vorbis's channel order.
int RightIndex(int channels) {
  switch (channels) {
    case 3: case 5: case 6: case 7: case 8: return 2;  // L C R ...
    default: return channels >= 2 ? 1 : 0;             // L R ..., or mono
  }
}

}  // namespace

#ifdef __EMSCRIPTEN__

// The web build decodes from the file held whole in memory.
struct OggReader::State {
  std::string bytes;
  stb_vorbis* vorbis = nullptr;
  bool started = false;  // the first DecodeSome has set the output's format
};

OggReader::OggReader() : state_(std::make_unique<State>()) {}

OggReader::~OggReader() {
  if (state_->vorbis) stb_vorbis_close(state_->vorbis);
}

std::unique_ptr<OggReader> OggReader::Open(const std::string& path) {
  const std::unique_ptr<Stream> in = Stream::OpenReadOs(path);
  if (!in) return nullptr;
  auto reader = std::unique_ptr<OggReader>(new OggReader());
  State& s = *reader->state_;
  // In one read: a stream iterator takes the page's thread far longer.
  s.bytes = in->ReadRest();
  int error = 0;
  s.vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(s.bytes.data()),
                                    static_cast<int>(s.bytes.size()), &error, nullptr);
  return s.vorbis ? std::move(reader) : nullptr;
}

OggReader::Step OggReader::DecodeSome(SoundData& out, std::size_t min_frames) {
  State& s = *state_;
  if (!s.vorbis) return Step::kFailed;
  const stb_vorbis_info info = stb_vorbis_get_info(s.vorbis);
  const int ch = info.channels;
  if (!s.started) {
    if (ch < 1 || info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(std::numeric_limits<int>::max())) {
      return Step::kFailed;
    }
    out.rate = static_cast<int>(info.sample_rate);
    out.channels = ch == 1 ? 1 : 2;
    out.samples.clear();
    const unsigned total = stb_vorbis_stream_length_in_samples(s.vorbis);
    if (total > 0) {
      const std::size_t max_frames = kMaxOggSamples / static_cast<std::size_t>(out.channels);
      out.samples.reserve(std::min<std::size_t>(total, max_frames) * out.channels);
    }
    s.started = true;
  }
  const int right = RightIndex(ch);
  std::int16_t buf[8192];
  for (std::size_t added = 0; added < min_frames;) {
    const int frames =
        stb_vorbis_get_samples_short_interleaved(s.vorbis, ch, buf, static_cast<int>(std::size(buf)) / ch * ch);
    if (frames <= 0) return Step::kDone;
    if (out.samples.size() + static_cast<std::size_t>(frames) * out.channels > kMaxOggSamples) return Step::kFailed;
    added += static_cast<std::size_t>(frames);
    for (int f = 0; f < frames; ++f) {
      const std::int16_t* frame = buf + f * ch;
      if (out.channels == 1) {
        out.samples.push_back(frame[0]);
      } else {
        out.samples.push_back(frame[0]);
        out.samples.push_back(frame[right]);
      }
    }
  }
  return Step::kMore;
}

#else

namespace {

// Plain stdio callbacks (the header's own default set is a static object that
// some compilers warn about).
std::size_t ReadCb(void* ptr, std::size_t size, std::size_t n, void* file) {
  return std::fread(ptr, size, n, static_cast<FILE*>(file));
}
int SeekCb(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}
int CloseCb(void* file) { return std::fclose(static_cast<FILE*>(file)); }
long TellCb(void* file) { return static_cast<long>(ftello(static_cast<FILE*>(file))); }

}  // namespace

struct OggReader::State {
  OggVorbis_File vf;
  bool open = false;     // ov_test succeeded: ov_clear() owns the file
  bool full = false;     // ov_test_open succeeded
  bool started = false;  // the first DecodeSome has set the output's format
  int section = 0;       // the link ov_read reads
};

OggReader::OggReader() : state_(std::make_unique<State>()) {}

OggReader::~OggReader() {
  if (state_->open) ov_clear(&state_->vf);
}

std::unique_ptr<OggReader> OggReader::Open(const std::string& path) {
  FILE* file = OpenReadFileOs(path);
  if (!file) return nullptr;
  auto reader = std::unique_ptr<OggReader>(new OggReader());
  const ov_callbacks callbacks = {ReadCb, SeekCb, CloseCb, TellCb};
  if (ov_test_callbacks(file, &reader->state_->vf, nullptr, 0, callbacks) != 0) {
    std::fclose(file);  // on failure the file stays ours
    return nullptr;
  }
  reader->state_->open = true;
  return reader;
}

OggReader::Step OggReader::DecodeSome(SoundData& out, std::size_t min_frames) {
  State& s = *state_;
  if (!s.open) return Step::kFailed;
  if (!s.full) {
    if (ov_test_open(&s.vf) != 0) return Step::kFailed;
    s.full = true;
  }
  const vorbis_info* info = ov_info(&s.vf, -1);
  if (!info || info->channels < 1 || info->rate <= 0 || info->rate > std::numeric_limits<int>::max()) {
    return Step::kFailed;
  }
  if (!s.started) {
    out.rate = static_cast<int>(info->rate);
    out.channels = info->channels == 1 ? 1 : 2;
    out.samples.clear();
    // The length the last page claims, believed only up to the limit.
    const ogg_int64_t total = ov_pcm_total(&s.vf, -1);
    if (total > 0) {
      const auto max_frames = static_cast<ogg_int64_t>(kMaxOggSamples / static_cast<std::size_t>(out.channels));
      out.samples.reserve(static_cast<std::size_t>(std::min(total, max_frames)) * out.channels);
    }
    s.started = true;
  }

  std::int16_t buf[8192];
  for (std::size_t added = 0; added < min_frames;) {
    const long bytes = ov_read(&s.vf, reinterpret_cast<char*>(buf), sizeof buf, 0, 2, 1, &s.section);
    if (bytes == 0) return Step::kDone;
    if (bytes == OV_HOLE) continue;  // a gap in the data: go on after it
    if (bytes < 0) return Step::kFailed;
    // A chained stream may change its channel count from one link to the next.
    const vorbis_info* link = ov_info(&s.vf, s.section);
    const int ch = link && link->channels > 0 ? link->channels : info->channels;
    const int right = RightIndex(ch);
    const long frames = bytes / (2 * ch);
    if (out.samples.size() + static_cast<std::size_t>(frames) * out.channels > kMaxOggSamples) return Step::kFailed;
    added += static_cast<std::size_t>(frames);
    for (long f = 0; f < frames; ++f) {
      const std::int16_t* frame = buf + f * ch;
      if (out.channels == 1) {
        out.samples.push_back(ch == 1 ? frame[0] : static_cast<std::int16_t>((frame[0] + frame[right]) / 2));
      } else {
        out.samples.push_back(frame[0]);
        out.samples.push_back(frame[right]);
      }
    }
  }
  return Step::kMore;
}

#endif

bool OggReader::Decode(SoundData& out, const std::atomic<bool>* cancel) {
  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return false;
    switch (DecodeSome(out, 1)) {
      case Step::kMore: break;
      case Step::kDone: return true;
      case Step::kFailed: return false;
    }
  }
}

bool DecodeOggFile(const std::string& path, SoundData& out) {
  auto reader = OggReader::Open(path);
  return reader && reader->Decode(out);
}

}  // namespace zk
