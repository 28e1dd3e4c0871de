// The audio layer: driver registry with the silent "Null" driver, channels
// and sounds over the one mixer, and the background decode of the music.
//
// Threads. The game calls in from its main thread; an output driver's thread
// calls only Mixer::Render, which takes nothing but the mixer's own lock; a
// background decode (one per looping Ogg file) works on its own data and
// takes the audio lock below only to hand over the finished samples. Lock
// order: the audio lock, then the mixer's lock; the output thread takes the
// mixer's lock alone, so stopping an output (which waits for its thread)
// while holding the audio lock cannot deadlock.
//
// Lifetime. The layer's state is made on first use and never destroyed:
// channels and sounds sit in other files' statics, whose destructors run in
// no fixed order at exit, and must still find it. What must end before the
// process does (background decodes, a running output) is ended by a handler
// registered with atexit when the state is made.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/driver.h"
#include "platform/audio/sound_file.h"
#include "base/os.h"
#include "base/paths.h"
#include "base/stream.h"
#include "base/str.h"

namespace zk {
namespace {

constexpr const char* kNullDriver = "Null";

#ifdef __EMSCRIPTEN__
// The web build's music decodes between frames: at most about this long
// after each frame (of 20 ms), in steps of this many frames.
constexpr std::int64_t kSliceNs = 10'000'000;
constexpr std::size_t kSliceFrames = 2048;
#endif

struct Driver {
  std::string name;
  AudioDriverStart start;  // empty for "Null"
};

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

// A background decode asked for while decodes are held, not yet begun (in
// the web build: every decode not yet finished, with its samples so far;
// the reader opens the file with the first slice).
struct HeldDecode {
  Sound sound;
  std::unique_ptr<OggReader> reader;
  SoundData data;
  std::string path;  // the web build's file to open
};

struct AudioState {
  // Guards everything below except the workers, and every TSound's data_
  // and pending_ and every TChannel's fields.
  std::mutex mutex;
  Mixer mixer;
  std::vector<Driver> drivers{{kNullDriver, {}}};
  std::string current = kNullDriver;
  std::unique_ptr<AudioOutput> output;  // none while "Null" is current
  std::vector<TChannel*> channels;      // every live channel
  std::array<std::uint32_t, Mixer::kChannels> generation{};

  std::mutex workers_mutex;
  std::vector<Worker> workers;
  bool hold = false;             // guarded by workers_mutex, as is held
  std::vector<HeldDecode> held;  // in the order asked for
  std::atomic<bool> cancel{false};
};

void ShutdownAtExit();

AudioState* MakeState() {
  auto* state = new AudioState();
  std::atexit(ShutdownAtExit);
  return state;
}

AudioState& S() {
  static AudioState* const state = MakeState();  // never destroyed, see above
  return *state;
}

void StartHeldLocked(AudioState& s);
#ifdef __EMSCRIPTEN__
void DecodeSlice(AudioState& s, std::int64_t budget_ns);
#endif
void FinishDropped(std::vector<HeldDecode>& dropped);

// Joins every background decode, cancelling them first when asked, and lets
// go of the hold: held decodes begin (and are joined) or, when cancelling,
// are dropped. Must be called without the audio lock: a finishing decode
// takes it.
void JoinWorkers(bool cancel) {
  AudioState& s = S();
  std::vector<Worker> workers;
  std::vector<HeldDecode> dropped;
  {
    std::lock_guard lock(s.workers_mutex);
    if (cancel) {
      s.hold = false;
      dropped.swap(s.held);
    } else {
      StartHeldLocked(s);
    }
    workers.swap(s.workers);
  }
  FinishDropped(dropped);
  if (cancel) s.cancel = true;
  for (Worker& w : workers) w.thread.join();
  s.cancel = false;
}

void ShutdownAtExit() {
  JoinWorkers(true);
  std::unique_ptr<AudioOutput> output;
  {
    AudioState& s = S();
    std::lock_guard lock(s.mutex);
    output = std::move(s.output);
    s.current = kNullDriver;
  }
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::vector<Driver>::iterator FindDriver(AudioState& s, const std::string& name) {
  return std::find_if(s.drivers.begin(), s.drivers.end(), [&](const Driver& d) { return SameName(d.name, name); });
}

// Stops the running output; "Null" is current afterwards. Audio lock held.
void StopOutputLocked(AudioState& s) {
  s.output.reset();
  s.current = kNullDriver;
}

}  // namespace

// Builds sounds and channels and reaches their private fields.
struct AudioAccess {
  static Sound NewSound(bool loop) {
    Sound sound(new TSound());
    sound->loop_ = loop;
    return sound;
  }
  static void SetData(TSound& sound, std::shared_ptr<const SoundData> data) { sound.data_ = std::move(data); }
  static void SetPending(TSound& sound, bool pending) { sound.pending_ = pending; }
  static bool Alive(const AudioState& s, const TChannel& c) {
    return c.slot_ >= 0 && s.generation[static_cast<std::size_t>(c.slot_)] == c.generation_;
  }

  // A background decode's end: the samples become the sound's, and every
  // channel that was asked to play the sound meanwhile starts it now.
  static void Finish(const Sound& sound, std::shared_ptr<const SoundData> data) {
    AudioState& s = S();
    std::vector<Sound> dropped;  // released after the lock
    std::lock_guard lock(s.mutex);
    sound->pending_ = false;
    sound->data_ = data;
    for (TChannel* c : s.channels) {
      if (c->waiting_ != sound) continue;
      dropped.push_back(std::move(c->waiting_));
      c->waiting_ = nullptr;
      if (data && Alive(s, *c)) s.mixer.Play(c->slot_, data, sound->loop_);
    }
  }

  static Channel NewChannel() {
    AudioState& s = S();
    Channel channel(new TChannel());
    std::lock_guard lock(s.mutex);
    channel->slot_ = s.mixer.Open();
    if (channel->slot_ >= 0) channel->generation_ = s.generation[static_cast<std::size_t>(channel->slot_)];
    s.channels.push_back(channel.get());
    return channel;
  }

  static void DestroyChannel(TChannel& c) {
    AudioState& s = S();
    std::lock_guard lock(s.mutex);
    s.channels.erase(std::remove(s.channels.begin(), s.channels.end(), &c), s.channels.end());
    if (Alive(s, c)) {
      s.mixer.Close(c.slot_);
      ++s.generation[static_cast<std::size_t>(c.slot_)];
    }
  }

  static void Play(const Sound& sound, const Channel& channel) {
    AudioState& s = S();
    Sound dropped;  // released after the lock
    std::lock_guard lock(s.mutex);
    if (!Alive(s, *channel)) return;
    dropped = std::move(channel->waiting_);
    channel->waiting_ = nullptr;
    if (sound->data_) {
      s.mixer.Play(channel->slot_, sound->data_, sound->loop_);
    } else {
      s.mixer.Stop(channel->slot_);
      if (sound->pending_) channel->waiting_ = sound;
    }
  }

  static void SetVolume(TChannel& c, float volume) {
    if (!(volume > 0.0f)) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    AudioState& s = S();
    std::lock_guard lock(s.mutex);
    c.volume_ = volume;
    if (Alive(s, c)) s.mixer.SetVolume(c.slot_, volume);
  }

  static bool Playing(const TChannel& c) {
    AudioState& s = S();
    std::lock_guard lock(s.mutex);
    return Alive(s, c) && (c.waiting_ != nullptr || s.mixer.Playing(c.slot_));
  }

  static void ForgetChannelsLocked(AudioState& s) {
    for (auto& g : s.generation) ++g;
    for (TChannel* c : s.channels) c->waiting_ = nullptr;
  }
};

// ---- Drivers ---------------------------------------------------------------

int AudioDriverAvailable(const std::u16string& name) {
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  return FindDriver(s, ToBytes(name)) != s.drivers.end() ? 1 : 0;
}

int SelectAudioDriver(const std::u16string& name) {
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  StopOutputLocked(s);  // the old output stops before the new one starts
  auto d = FindDriver(s, ToBytes(name));
  if (d == s.drivers.end()) return 0;
  if (!d->start) return 1;  // "Null"
  std::unique_ptr<AudioOutput> output = d->start(s.mixer);
  if (!output) return 0;
  s.output = std::move(output);
  s.current = d->name;
  return 1;
}

std::string CurrentAudioDriver() {
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  return s.current;
}

void RegisterAudioDriver(const std::string& name, AudioDriverStart start) {
  if (!start || SameName(name, kNullDriver)) return;
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  auto d = FindDriver(s, name);
  if (d == s.drivers.end()) {
    s.drivers.push_back({name, std::move(start)});
    return;
  }
  if (SameName(s.current, d->name)) StopOutputLocked(s);
  d->name = name;
  d->start = std::move(start);
}

void UnregisterAudioDriver(const std::string& name) {
  if (SameName(name, kNullDriver)) return;
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  auto d = FindDriver(s, name);
  if (d == s.drivers.end()) return;
  if (SameName(s.current, d->name)) StopOutputLocked(s);
  s.drivers.erase(d);
}

Mixer& AudioMixer() { return S().mixer; }

bool RenderSilentOutput(std::int16_t* out, int frames) {
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  if (s.output) return false;
  s.mixer.Render(out, frames);
  return true;
}

void FinishAudioLoads() { JoinWorkers(false); }

void HoldBackgroundDecodes() {
  AudioState& s = S();
  std::lock_guard lock(s.workers_mutex);
  s.hold = true;
}

int HeldDecodes() {
  AudioState& s = S();
  std::lock_guard lock(s.workers_mutex);
  return static_cast<int>(s.held.size());
}

void ReleaseBackgroundDecodes() {
  AudioState& s = S();
  std::lock_guard lock(s.workers_mutex);
#ifdef __EMSCRIPTEN__
  s.hold = false;
  DecodeSlice(s, kSliceNs);
#else
  StartHeldLocked(s);
#endif
}

void ResetAudio() {
  JoinWorkers(true);
  AudioState& s = S();
  std::vector<Driver> drivers;
  std::lock_guard lock(s.mutex);
  StopOutputLocked(s);
  drivers.swap(s.drivers);
  s.drivers.push_back(std::move(drivers.front()));  // "Null"
  s.mixer.Reset();
  s.mixer.SetOutputRate(44100);
  AudioAccess::ForgetChannelsLocked(s);
}

// ---- Sounds ------------------------------------------------------------------

namespace {

#ifdef __EMSCRIPTEN__

// Decodes the held tracks in order for about budget_ns (all of them for -1)
// and hands each finished one over. workers_mutex held.
void DecodeSlice(AudioState& s, std::int64_t budget_ns) {
  const auto start = std::chrono::steady_clock::now();
  while (!s.held.empty()) {
    HeldDecode& d = s.held.front();
    if (!d.reader) d.reader = OggReader::Open(d.path);
    const OggReader::Step step = d.reader ? d.reader->DecodeSome(d.data, kSliceFrames) : OggReader::Step::kFailed;
    if (step != OggReader::Step::kMore) {
      HeldDecode done = std::move(d);
      s.held.erase(s.held.begin());
      done.reader.reset();
      AudioAccess::Finish(done.sound, step == OggReader::Step::kDone
                                          ? std::make_shared<const SoundData>(std::move(done.data))
                                          : nullptr);
    }
    if (budget_ns >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::nanoseconds(budget_ns)) return;
  }
}

// Finishes every held decode at once (FinishAudioLoads). workers_mutex held.
void StartHeldLocked(AudioState& s) {
  s.hold = false;
  DecodeSlice(s, -1);
}

#else

// Begins a decode on a worker thread of its own, which hands the samples
// over. workers_mutex held.
void StartWorkerLocked(AudioState& s, HeldDecode decode) {
  // Threads that have finished are joined here, so they never pile up.
  for (auto it = s.workers.begin(); it != s.workers.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = s.workers.erase(it);
    } else {
      ++it;
    }
  }
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([sound = std::move(decode.sound), done, reader = std::move(decode.reader)]() mutable {
    auto data = std::make_shared<SoundData>();
    const bool ok = reader->Decode(*data, &S().cancel);
    reader.reset();  // closes the file
    AudioAccess::Finish(sound, ok ? std::shared_ptr<const SoundData>(std::move(data)) : nullptr);
    sound.reset();
    done->store(true);
  });
  s.workers.push_back({std::move(thread), std::move(done)});
}

// Ends the hold: the held decodes begin, in the order asked for.
// workers_mutex held.
void StartHeldLocked(AudioState& s) {
  s.hold = false;
  for (HeldDecode& d : s.held) StartWorkerLocked(s, std::move(d));
  s.held.clear();
}

#endif

// Held decodes that will never begin: their sounds stay silent, as after a
// cancelled decode. Without the audio lock (Finish takes it).
void FinishDropped(std::vector<HeldDecode>& dropped) {
  for (HeldDecode& d : dropped) AudioAccess::Finish(d.sound, nullptr);
  dropped.clear();
}

#ifdef __EMSCRIPTEN__
// The web build has no threads (they would need a cross-origin isolated
// page): a looping track, its headers too, decodes on the main thread, a
// slice after each frame.
void StartSlicedDecode(const Sound& sound, std::string path) {
  AudioState& s = S();
  std::lock_guard lock(s.workers_mutex);
  s.held.push_back({sound, nullptr, {}, std::move(path)});
}
#else
// Decodes a looping track on a worker thread and hands the samples over;
// while decodes are held, it waits for the hold to end.
void StartBackgroundDecode(const Sound& sound, std::unique_ptr<OggReader> reader) {
  AudioState& s = S();
  std::lock_guard lock(s.workers_mutex);
  if (s.hold) {
    s.held.push_back({sound, std::move(reader), {}, {}});
    return;
  }
  StartWorkerLocked(s, {sound, std::move(reader), {}, {}});
}
#endif

bool ReadFile(const std::string& path, std::string& bytes) {
  const std::unique_ptr<Stream> in = Stream::OpenReadOs(path);
  if (!in) return false;
  bytes = in->ReadRest();
  return true;
}

}  // namespace

TSound::~TSound() = default;

Sound TSound::FromData(SoundData data, int flags) {
  if ((data.channels != 1 && data.channels != 2) || data.rate <= 0 ||
      data.samples.size() % static_cast<std::size_t>(data.channels) != 0) {
    return nullptr;
  }
  Sound sound = AudioAccess::NewSound((flags & kSoundLoop) != 0);
  AudioAccess::SetData(*sound, std::make_shared<const SoundData>(std::move(data)));
  return sound;
}

Sound TSound::Load(const std::u16string& path, int flags) {
  // Like every path of the game: UTF-8, and none for a zero byte.
  const std::optional<std::string> native = OsPath(path);
  if (!native) return nullptr;
  char magic[4] = {};
  {
    std::FILE* in = OpenReadFileOs(*native);
    const bool read = in && std::fread(magic, 1, 4, in) == 4;
    if (in) std::fclose(in);
    if (!read) return nullptr;
  }
  if (std::string_view(magic, 4) == "RIFF") {
    std::string bytes;
    SoundData data;
    if (!ReadFile(*native, bytes) || !ParseWav(bytes, data)) return nullptr;
    return FromData(std::move(data), flags);
  }
  if (std::string_view(magic, 4) != "OggS") return nullptr;
#ifdef __EMSCRIPTEN__
  if (flags & kSoundLoop) {
    Sound sound = AudioAccess::NewSound(true);
    AudioAccess::SetPending(*sound, true);
    StartSlicedDecode(sound, *native);
    return sound;
  }
  auto reader = OggReader::Open(*native);
  if (!reader) return nullptr;
#else
  auto reader = OggReader::Open(*native);
  if (!reader) return nullptr;
  if (flags & kSoundLoop) {
    Sound sound = AudioAccess::NewSound(true);
    AudioAccess::SetPending(*sound, true);  // no other thread sees it yet
    StartBackgroundDecode(sound, std::move(reader));
    return sound;
  }
#endif
  SoundData data;
  if (!reader->Decode(data)) return nullptr;
  return FromData(std::move(data), flags);
}

void TSound::Play(const Sound& sound, const Channel& channel) {
  if (!sound || !channel) return;
  AudioAccess::Play(sound, channel);
}

bool TSound::ready() const { return data() != nullptr; }

std::shared_ptr<const SoundData> TSound::data() const {
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  return data_;
}

// ---- Channels ------------------------------------------------------------------

Channel AllocChannel() { return AudioAccess::NewChannel(); }

TChannel::~TChannel() { AudioAccess::DestroyChannel(*this); }

void TChannel::SetVolume(float volume) { AudioAccess::SetVolume(*this, volume); }

float TChannel::volume() const {
  AudioState& s = S();
  std::lock_guard lock(s.mutex);
  return volume_;
}

bool TChannel::playing() const { return AudioAccess::Playing(*this); }

}  // namespace zk
