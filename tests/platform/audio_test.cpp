// The audio layer: which WAV files count as sounds, the mixer rendered
// offline, the driver registry with fake outputs, channels and sounds over
// the silent "Null" output, and the sound files the game ships.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/driver.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_file.h"

namespace zk {
namespace {

std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// ---- WAV fixtures ------------------------------------------------------------

void Put32(std::string& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}
void Put16(std::string& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
  std::string c = id;
  Put32(c, static_cast<std::uint32_t>(body.size()));
  c += body;
  if (pad && body.size() % 2) c.push_back('\0');
  return c;
}

struct WavSpec {
  std::string riff = "RIFF", wave = "WAVE", fmt_id = "fmt ";
  std::uint16_t tag = 1, channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::string fmt_extra;       // bytes after the 16 of a plain "fmt "
  std::string before_fmt;      // whole chunks between "WAVE" and "fmt "
  std::string before_data;     // whole chunks between "fmt " and "data"
  std::string data;            // sample bytes
  std::string after_data;      // whole chunks after "data"
  std::size_t cut = 0;         // bytes taken off the end of the file
  bool has_data = true;
};

std::string MakeWav(const WavSpec& s) {
  std::string fmt;
  Put16(fmt, s.tag);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  Put16(fmt, s.bits);
  fmt += s.fmt_extra;
  std::string body = s.wave + s.before_fmt + Chunk(s.fmt_id, fmt) + s.before_data;
  if (s.has_data) body += Chunk("data", s.data);
  body += s.after_data;
  std::string file = s.riff;
  Put32(file, static_cast<std::uint32_t>(body.size()));
  file += body;
  file.resize(file.size() - std::min(s.cut, file.size()));
  return file;
}

std::string Samples16(std::initializer_list<int> values) {
  std::string b;
  for (int v : values) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  return b;
}

WavSpec With(std::function<void(WavSpec&)> change) {
  WavSpec s;
  s.data = Samples16({100, -200, 300, -400});
  change(s);
  return s;
}

TEST(WavTest, AcceptedFormsAndEverythingElse) {
  const std::vector<std::int16_t> four = {100, -200, 300, -400};
  struct Case {
    const char* name;
    WavSpec spec;
    bool accepted;
    int channels;
    std::vector<std::int16_t> samples;
  } cases[] = {
      {"16-bit mono", With([](WavSpec&) {}), true, 1, four},
      {"16-bit stereo", With([](WavSpec& s) { s.channels = 2; }), true, 2, four},
      // 8-bit samples are unsigned around 128.
      {"8-bit mono", With([](WavSpec& s) { s.bits = 8; s.data = std::string("\x00\x80\xff\x40", 4); }), true, 1,
       {-32768, 0, 32512, -16384}},
      {"8-bit stereo", With([](WavSpec& s) { s.bits = 8; s.channels = 2; s.data = std::string("\x80\xc0", 2); }),
       true, 2, {0, 16384}},
      {"fmt with cbSize", With([](WavSpec& s) { s.fmt_extra = std::string(2, '\0'); }), true, 1, four},
      {"longer fmt skipped", With([](WavSpec& s) { s.fmt_extra = "xyzwvu"; }), true, 1, four},
      {"odd longer fmt padded", With([](WavSpec& s) { s.fmt_extra = "abc"; }), true, 1, four},
      {"chunks before data", With([](WavSpec& s) { s.before_data = Chunk("fact", "1234") + Chunk("LIST", "INFOab"); }),
       true, 1, four},
      {"odd chunk with pad byte", With([](WavSpec& s) { s.before_data = Chunk("junk", "abc"); }), true, 1, four},
      {"trailing partial frame dropped", With([](WavSpec& s) { s.channels = 2; s.data += "\x01\x02"; }), true, 2,
       four},
      {"chunk after data ignored", With([](WavSpec& s) { s.after_data = Chunk("LIST", "tail"); }), true, 1, four},
      {"float format", With([](WavSpec& s) { s.tag = 3; }), false, 0, {}},
      {"extensible format", With([](WavSpec& s) { s.tag = 0xFFFE; }), false, 0, {}},
      {"24-bit", With([](WavSpec& s) { s.bits = 24; }), false, 0, {}},
      {"three channels", With([](WavSpec& s) { s.channels = 3; }), false, 0, {}},
      {"no channels", With([](WavSpec& s) { s.channels = 0; }), false, 0, {}},
      {"rate 0", With([](WavSpec& s) { s.rate = 0; }), false, 0, {}},
      {"not RIFF", With([](WavSpec& s) { s.riff = "RIFX"; }), false, 0, {}},
      {"not WAVE", With([](WavSpec& s) { s.wave = "AVI "; }), false, 0, {}},
      {"fmt not first", With([](WavSpec& s) { s.before_fmt = Chunk("LIST", "info"); }), false, 0, {}},
      {"no data chunk", With([](WavSpec& s) { s.has_data = false; }), false, 0, {}},
      {"data cut short", With([](WavSpec& s) { s.cut = 2; }), false, 0, {}},
      {"cut inside fmt", With([](WavSpec& s) { s.has_data = false; s.cut = 10; }), false, 0, {}},
  };
  for (const Case& c : cases) {
    SoundData data;
    const bool ok = ParseWav(MakeWav(c.spec), data);
    EXPECT_EQ(ok, c.accepted) << c.name;
    if (!ok || !c.accepted) continue;
    EXPECT_EQ(data.rate, 22050) << c.name;
    EXPECT_EQ(data.channels, c.channels) << c.name;
    EXPECT_EQ(data.samples, c.samples) << c.name;
  }
}

TEST(WavTest, FmtShorterThanSixteenBytesIsNotASound) {
  // A 14-byte "fmt " (the old WAVEFORMAT without bits) followed by data.
  std::string fmt;
  Put16(fmt, 1);
  Put16(fmt, 1);
  Put32(fmt, 8000);
  Put32(fmt, 16000);
  Put16(fmt, 2);
  std::string body = "WAVE" + Chunk("fmt ", fmt) + Chunk("data", Samples16({1, 2}));
  std::string file = "RIFF";
  Put32(file, static_cast<std::uint32_t>(body.size()));
  SoundData data;
  EXPECT_FALSE(ParseWav(file + body, data));
}

// ---- The mixer, offline ----------------------------------------------------------

std::shared_ptr<const SoundData> Data(int rate, int channels, std::vector<std::int16_t> samples) {
  auto d = std::make_shared<SoundData>();
  d->rate = rate;
  d->channels = channels;
  d->samples = std::move(samples);
  return d;
}

std::shared_ptr<const SoundData> Constant(int rate, int frames, std::int16_t value) {
  return Data(rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(frames), value));
}

std::vector<std::int16_t> Render(Mixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

TEST(MixerTest, VolumeActsAtOnceOnThePlayingSound) {
  Mixer m(44100);
  const int ch = m.Open();
  m.Play(ch, Constant(44100, 1000, 10000), false);
  auto before = Render(m, 3);
  m.SetVolume(ch, 0.5f);
  auto after = Render(m, 3);
  // Mono lands on both sides.
  EXPECT_EQ(before, (std::vector<std::int16_t>(6, 10000)));
  EXPECT_EQ(after, (std::vector<std::int16_t>(6, 5000)));
  // Out of range volumes are clamped.
  m.SetVolume(ch, 3.0f);
  EXPECT_EQ(Render(m, 1)[0], 10000);
  m.SetVolume(ch, -1.0f);
  EXPECT_EQ(Render(m, 1)[0], 0);
  EXPECT_TRUE(m.Playing(ch));  // silent, but still running
}

TEST(MixerTest, PlayCutsThePreviousSoundAndStartsFromTheBeginning) {
  Mixer m(44100);
  const int ch = m.Open();
  m.SetVolume(ch, 0.5f);
  m.Play(ch, Constant(44100, 1000, 8000), true);
  Render(m, 100);
  m.Play(ch, Data(44100, 2, {100, -100, 200, -200, 300, -300}), false);
  // The new sound from its first frame, at the channel's volume; nothing of
  // the old one is left.
  EXPECT_EQ(Render(m, 4), (std::vector<std::int16_t>{50, -50, 100, -100, 150, -150, 0, 0}));
  EXPECT_FALSE(m.Playing(ch));
}

TEST(MixerTest, ChannelsAreIndependentAndClosedOnesAreSilent) {
  Mixer m(44100);
  const int a = m.Open();
  const int b = m.Open();
  ASSERT_NE(a, b);
  m.Play(a, Constant(44100, 100, 1000), true);
  m.Play(b, Constant(44100, 100, 20), true);
  m.SetVolume(b, 0.5f);
  EXPECT_EQ(Render(m, 1)[0], 1010);
  m.Close(a);
  EXPECT_EQ(Render(m, 1)[0], 10);
  m.Play(a, Constant(44100, 100, 1000), true);  // a closed channel plays nothing
  EXPECT_EQ(Render(m, 1)[0], 10);
}

TEST(MixerTest, LoopWrapsWithoutAJumpAndKeepsItsPitch) {
  // One period of a cosine, looped. The wrap must interpolate from the last
  // frame into the first like any other step (the first frame is the peak,
  // so running out into silence would show), and must keep the fraction of a
  // frame it had reached, or every loop would come out a little long.
  const int period = 40;
  std::vector<std::int16_t> wave(period);
  for (int i = 0; i < period; ++i) {
    wave[i] = static_cast<std::int16_t>(std::lround(20000 * std::cos(2 * std::numbers::pi * i / period)));
  }
  const int rates[] = {44100, 22050, 30000};
  for (int rate : rates) {
    Mixer m(44100);
    const int ch = m.Open();
    m.Play(ch, Data(rate, 1, wave), true);
    auto out = Render(m, 44100);
    const double max_step = 20000 * 2 * std::numbers::pi / period * rate / 44100.0 * 1.05 + 2;
    int worst = 0;
    int crossings = 0;
    for (std::size_t i = 2; i < out.size(); i += 2) {
      worst = std::max(worst, std::abs(out[i] - out[i - 2]));
      crossings += out[i - 2] < 0 && out[i] >= 0;
    }
    EXPECT_LE(worst, max_step) << rate;
    EXPECT_NEAR(crossings, rate / period, 1) << rate;
    EXPECT_TRUE(m.Playing(ch)) << rate;
    if (rate == 44100) {
      for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[2 * i], wave[i % period]) << i;
    }
  }
}

TEST(MixerTest, ResamplingKeepsTheDuration) {
  // A sound of n frames at rate r lasts n / r seconds at any output rate.
  const struct {
    int sound_rate, output_rate;
  } cases[] = {{22050, 44100}, {11025, 44100}, {48000, 44100}, {44100, 48000}, {8000, 48000}, {44100, 44100}};
  for (const auto& c : cases) {
    Mixer m(c.output_rate);
    const int ch = m.Open();
    const int frames = c.sound_rate / 2;
    m.Play(ch, Constant(c.sound_rate, frames, 1000), false);
    auto out = Render(m, c.output_rate);  // one second
    int sounding = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) sounding += out[i] != 0;
    EXPECT_NEAR(sounding, static_cast<double>(frames) * c.output_rate / c.sound_rate, 1)
        << c.sound_rate << " -> " << c.output_rate;
    EXPECT_FALSE(m.Playing(ch));
  }
}

TEST(MixerTest, ResampledToneKeepsItsPitch) {
  // 441 Hz at 22050 Hz rendered at 48000 Hz: count the upward zero crossings.
  std::vector<std::int16_t> tone(22050);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 441 * i / 22050.0 + 0.3));
  Mixer m(48000);
  m.Play(m.Open(), Data(22050, 1, tone), false);
  auto out = Render(m, 48000);
  int crossings = 0;
  for (std::size_t i = 2; i < out.size(); i += 2) crossings += out[i - 2] < 0 && out[i] >= 0;
  EXPECT_NEAR(crossings, 441, 1);
}

TEST(MixerTest, SumsSaturateInsteadOfWrapping) {
  const struct {
    std::int16_t a, b;
    std::int16_t expected;
  } cases[] = {{30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1}, {20000, 12767, 32767}};
  for (const auto& c : cases) {
    Mixer m(44100);
    m.Play(m.Open(), Constant(44100, 10, c.a), false);
    m.Play(m.Open(), Constant(44100, 10, c.b), false);
    auto out = Render(m, 2);
    EXPECT_EQ(out[0], c.expected) << c.a << " + " << c.b;
    EXPECT_EQ(out[1], c.expected) << c.a << " + " << c.b;
  }
}

TEST(MixerTest, EmptyMixerRendersSilence) {
  Mixer m(44100);
  std::vector<std::int16_t> out(4096, 123);
  m.Render(out.data(), 2048);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
}

// ---- Drivers, channels and sounds ---------------------------------------------------

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAudio(); }
  void TearDown() override { ResetAudio(); }

  // A fake output: counts how often it was started and how many are running.
  struct Fake {
    int starts = 0;
    int running = 0;
  };
  class FakeOutput : public AudioOutput {
   public:
    explicit FakeOutput(Fake& f) : f_(f) { ++f_.running; }
    ~FakeOutput() override { --f_.running; }

   private:
    Fake& f_;
  };
  static void AddFake(const std::string& name, Fake& fake, bool starts) {
    RegisterAudioDriver(name, [&fake, starts](Mixer&) -> std::unique_ptr<AudioOutput> {
      ++fake.starts;
      if (!starts) return nullptr;
      return std::make_unique<FakeOutput>(fake);
    });
  }

  static std::vector<std::int16_t> Hear(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(RenderSilentOutput(out.data(), frames));
    return out;
  }
  static bool Silent(const std::vector<std::int16_t>& v) {
    return std::all_of(v.begin(), v.end(), [](std::int16_t s) { return s == 0; });
  }
};

TEST_F(AudioTest, NullAlwaysExistsNamesIgnoreCase) {
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  const struct {
    const char16_t* name;
    int available;
  } cases[] = {{u"Null", 1}, {u"null", 1}, {u"NULL", 1}, {u"FreeAudio", 0}, {u"Nul", 0}, {u"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(AudioDriverAvailable(c.name), c.available);
  }
  Fake fake;
  AddFake("FreeAudio Multimedia", fake, true);
  EXPECT_EQ(AudioDriverAvailable(u"freeaudio multimedia"), 1);
  EXPECT_EQ(AudioDriverAvailable(u"FreeAudio"), 0);  // whole names only
  EXPECT_EQ(SelectAudioDriver(u"null"), 1);
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  EXPECT_EQ(fake.starts, 0);
}

TEST_F(AudioTest, SelectingStopsTheRunningDriverFirst) {
  Fake a, b;
  AddFake("FreeAudio", a, true);
  AddFake("FreeAudio Multimedia", b, true);
  EXPECT_EQ(SelectAudioDriver(u"FREEAUDIO"), 1);
  EXPECT_EQ(CurrentAudioDriver(), "FreeAudio");
  EXPECT_EQ(a.running, 1);
  // While a real output pulls from the mixer, nobody else may.
  std::int16_t buf[4];
  EXPECT_FALSE(RenderSilentOutput(buf, 2));
  EXPECT_EQ(SelectAudioDriver(u"FreeAudio Multimedia"), 1);
  EXPECT_EQ(a.running, 0);
  EXPECT_EQ(b.running, 1);
  // Removing the current driver stops it; "Null" takes over.
  UnregisterAudioDriver("freeaudio multimedia");
  EXPECT_EQ(b.running, 0);
  EXPECT_EQ(CurrentAudioDriver(), "Null");
  EXPECT_EQ(AudioDriverAvailable(u"FreeAudio Multimedia"), 0);
  UnregisterAudioDriver("Null");  // cannot go
  EXPECT_EQ(AudioDriverAvailable(u"Null"), 1);
}

TEST_F(AudioTest, FailedOrMissingDriverLeavesNullAndEverythingWorksSilently) {
  Fake good, bad;
  AddFake("FreeAudio", good, true);
  AddFake("FreeAudio DirectSound", bad, false);
  const char16_t* names[] = {u"FreeAudio DirectSound", u"No Such Output"};
  for (const char16_t* name : names) {
    ASSERT_EQ(SelectAudioDriver(u"FreeAudio"), 1);
    EXPECT_EQ(SelectAudioDriver(name), 0);
    EXPECT_EQ(good.running, 0);  // the old one was stopped all the same
    EXPECT_EQ(CurrentAudioDriver(), "Null");
  }
  EXPECT_EQ(bad.starts, 1);
  // Every later call works.
  Channel ch = AllocChannel();
  ch->SetVolume(0.5f);
  SoundData d;
  d.samples = {1000, 1000, 1000};
  Sound s = TSound::FromData(d, 0);
  TSound::Play(s, ch);
  EXPECT_TRUE(ch->playing());
  EXPECT_EQ(Hear(4)[0], 500);
}

TEST_F(AudioTest, ChannelsStartSilentAtFullVolume) {
  Channel ch = AllocChannel();
  ASSERT_TRUE(ch);
  EXPECT_FALSE(ch->playing());
  EXPECT_FLOAT_EQ(ch->volume(), 1.0f);
  EXPECT_TRUE(Silent(Hear(64)));
  const struct {
    float set, read;
  } volumes[] = {{0.7f, 0.7f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
  for (const auto& v : volumes) {
    ch->SetVolume(v.set);
    EXPECT_FLOAT_EQ(ch->volume(), v.read) << v.set;
  }
}

TEST_F(AudioTest, PlayingNoneOrOnNoneDoesNothing) {
  Channel ch = AllocChannel();
  SoundData d;
  d.samples = std::vector<std::int16_t>(100, 300);
  Sound s = TSound::FromData(d, kSoundLoop);
  TSound::Play(s, ch);
  TSound::Play(nullptr, ch);  // the channel keeps playing
  TSound::Play(s, nullptr);
  EXPECT_TRUE(ch->playing());
  EXPECT_EQ(Hear(1)[0], 300);
}

TEST_F(AudioTest, ReleasedSoundKeepsPlayingUntilReplaced) {
  Channel ch = AllocChannel();
  SoundData d;
  d.samples = std::vector<std::int16_t>(10, 700);
  {
    Sound s = TSound::FromData(d, kSoundLoop);
    TSound::Play(s, ch);
  }  // the game let go of the sound
  EXPECT_EQ(Hear(50)[98], 700);
  SoundData e;
  e.samples = {5};
  TSound::Play(TSound::FromData(e, 0), ch);
  EXPECT_EQ(Hear(2), (std::vector<std::int16_t>{5, 5, 0, 0}));
}

TEST_F(AudioTest, ManyChannelsStayHarmlessWhenTheMixerIsFull) {
  std::vector<Channel> channels;
  for (int i = 0; i < Mixer::kChannels + 3; ++i) channels.push_back(AllocChannel());
  SoundData d;
  d.samples = {100, 100};
  Sound s = TSound::FromData(d, 0);
  for (const Channel& ch : channels) {
    ch->SetVolume(1.0f);
    TSound::Play(s, ch);
  }
  EXPECT_FALSE(channels.back()->playing());  // one too many: silent
  EXPECT_EQ(Hear(1)[0], 3200);               // the 32 that fit
  channels.erase(channels.begin());          // a slot comes free
  channels.push_back(AllocChannel());
  TSound::Play(s, channels.back());
  EXPECT_TRUE(channels.back()->playing());
}

TEST_F(AudioTest, LoadReadsFilesAndGivesNoneForTheRest) {
  char tmpl[] = "/tmp/zk-audio-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    return U(dir + "/" + name);
  };
  WavSpec spec;
  spec.channels = 2;
  spec.data = Samples16({1, 2, 3, 4});
  const std::u16string wav = write("a.wav", MakeWav(spec));
  Sound s = TSound::Load(wav, kSoundLoop);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->loop());
  EXPECT_TRUE(s->ready());
  EXPECT_EQ(s->data()->samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
  // Backslashes separate folders, as in the game's paths.
  std::u16string back = wav;
  std::replace(back.begin(), back.end(), u'/', u'\\');
  EXPECT_TRUE(TSound::Load(back, 0));
  EXPECT_FALSE(TSound::Load(U(dir + "/missing.wav"), 0));
  EXPECT_FALSE(TSound::Load(write("text.wav", "just some text, not a sound"), 0));
  EXPECT_FALSE(TSound::Load(write("empty.wav", ""), 0));
  // Ogg pages that do not hold Vorbis headers: none, looping or not.
  const std::string not_vorbis = std::string("OggS\0\x02", 6) + std::string(200, '\x11');
  EXPECT_FALSE(TSound::Load(write("bad.ogg", not_vorbis), 0));
  EXPECT_FALSE(TSound::Load(write("bad2.ogg", not_vorbis), kSoundLoop));
  std::system(("rm -rf " + dir).c_str());
}

// Sound paths go to the OS as every game path does: codes as UTF-8, and a
// zero byte gives none instead of cutting the path short.
TEST_F(AudioTest, PathsAreUtf8AndAZeroByteGivesNone) {
  char tmpl[] = "/tmp/zk-audio-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  WavSpec spec;
  spec.data = Samples16({1, 2});
  for (const char* name : {"/t\xC3\xB6n.wav", "/a.wav"}) {  // "tön.wav" in UTF-8
    std::ofstream(dir + name, std::ios::binary) << MakeWav(spec);
  }
  const struct {
    const char* name;
    std::u16string path;
    bool loads;
  } cases[] = {
      {"o-umlaut, stored as UTF-8", U(dir) + u"/t\u00F6n.wav", true},
      {"the UTF-8 bytes taken as codes", U(dir) + u"/t\u00C3\u00B6n.wav", false},
      {"zero byte after an existing name", U(dir) + u"/a.wav" + std::u16string(1, u'\0') + u"x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<bool>(TSound::Load(c.path, 0)), c.loads) << c.name;
  std::system(("rm -rf " + dir).c_str());
}

// ---- The shipped sounds ---------------------------------------------------------

const std::string kSnd = ZK_SOURCE_DIR "/data/snd/";
constexpr double kMinus1dBFS = 32767 * 0.891;  // 10^(-1/20)

double Rms(const SoundData& d) {
  double sum = 0;
  for (std::int16_t v : d.samples) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(d.samples.size()));
}
// RMS of the loudest 50 ms of a mono sound: how loud a short effect is heard.
double LoudestRms(const SoundData& d) {
  const std::size_t w = static_cast<std::size_t>(d.rate / 20);
  double best = 0;
  for (std::size_t at = 0; at + w <= d.samples.size(); at += w / 8) {
    double sum = 0;
    for (std::size_t i = at; i < at + w; ++i) sum += static_cast<double>(d.samples[i]) * d.samples[i];
    best = std::max(best, std::sqrt(sum / static_cast<double>(w)));
  }
  return best;
}
int Peak(const SoundData& d) {
  int peak = 0;
  for (std::int16_t v : d.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

TEST_F(AudioTest, ShippedEffectsAreShortCleanAndBelowMinusOneDb) {
  const struct {
    const char* file;
    double max_seconds;
  } effects[] = {{"fx-accept.wav", 0.6}, {"fx-goal.wav", 0.6}, {"fx-mass.wav", 0.6}, {"fx-select.wav", 0.1},
                 {"fx-wall.wav", 0.6}};
  for (const auto& e : effects) {
    Sound s = TSound::Load(U(kSnd + e.file), 0);
    ASSERT_TRUE(s) << e.file;
    const SoundData& d = *s->data();
    EXPECT_EQ(d.rate, 44100) << e.file;
    EXPECT_LT(static_cast<double>(d.frames()) / d.rate, e.max_seconds) << e.file;
    EXPECT_LE(Peak(d), kMinus1dBFS) << e.file;
    EXPECT_GT(Peak(d), 32767 * 0.25) << e.file;  // not near silence either
    // Clean ends: they start and stop at (almost) zero.
    const std::size_t n = d.samples.size();
    EXPECT_LE(std::abs(d.samples[0]), 64) << e.file;
    EXPECT_LE(std::abs(d.samples[n - 1]), 64) << e.file;
  }
}

TEST_F(AudioTest, ShippedMusicDecodesWholeAndLoopsSeamlessly) {
  SoundData music;
  ASSERT_TRUE(DecodeOggFile(kSnd + "Tonwerk - Nachtflug.ogg", music));
  EXPECT_EQ(music.rate, 44100);
  EXPECT_EQ(music.channels, 2);
  const double seconds = static_cast<double>(music.frames()) / music.rate;
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  EXPECT_LE(Peak(music), kMinus1dBFS);
  // Well below the effects: at least 6 dB under the loudest moment of each.
  for (const char* f : {"fx-accept.wav", "fx-goal.wav", "fx-mass.wav", "fx-select.wav", "fx-wall.wav"}) {
    Sound s = TSound::Load(U(kSnd + f), 0);
    ASSERT_TRUE(s);
    EXPECT_LT(20 * std::log10(Rms(music) / LoudestRms(*s->data())), -6.0) << f;
  }
  // The step from the last frame to the first is no larger than the steps
  // inside the track.
  const std::size_t n = music.frames();
  int largest_step = 0;
  for (std::size_t i = 1; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      largest_step = std::max(largest_step, std::abs(music.samples[2 * i + c] - music.samples[2 * (i - 1) + c]));
    }
  }
  for (int c = 0; c < 2; ++c) {
    EXPECT_LE(std::abs(music.samples[static_cast<std::size_t>(c)] - music.samples[2 * (n - 1) + c]), largest_step / 2)
        << "channel " << c;
  }
}

// The web build decodes the music in parts between frames: whatever the
// part's size, the samples are the whole decode's, and the calls end with
// the stream.
TEST_F(AudioTest, MusicDecodedInPartsEqualsTheWhole) {
  const std::string file = kSnd + "Tonwerk - Nachtflug.ogg";
  SoundData whole;
  ASSERT_TRUE(DecodeOggFile(file, whole));
  for (const std::size_t part : {std::size_t{1}, std::size_t{2048}, std::size_t{1} << 20, std::size_t{1} << 30}) {
    auto reader = OggReader::Open(file);
    ASSERT_TRUE(reader);
    SoundData parts;
    parts.samples = {7, 7, 7};  // emptied by the first call
    std::size_t calls = 0;
    OggReader::Step step = OggReader::Step::kMore;
    while (step == OggReader::Step::kMore && calls < whole.frames() + 2) {
      const std::size_t before = parts.frames();
      step = reader->DecodeSome(parts, part);
      ++calls;
      if (step == OggReader::Step::kMore) {
        EXPECT_GE(parts.frames() - before, std::min(part, whole.frames())) << part;
      }
    }
    EXPECT_EQ(step, OggReader::Step::kDone) << part;
    EXPECT_EQ(parts.rate, whole.rate) << part;
    EXPECT_EQ(parts.channels, whole.channels) << part;
    EXPECT_TRUE(parts.samples == whole.samples) << part << ": " << parts.samples.size() << " samples, whole "
                                                << whole.samples.size();
    EXPECT_LE(calls, whole.frames() / part + 2) << part;
  }
}

TEST_F(AudioTest, LoopingOggArrivesInTheBackgroundAndStartsWhenReady) {
  Channel ch = AllocChannel();
  Sound music = TSound::Load(U(kSnd + "Tonwerk - Nachtflug.ogg"), kSoundLoop);
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->loop());
  TSound::Play(music, ch);
  EXPECT_TRUE(ch->playing());  // waiting for its samples, or already playing
  FinishAudioLoads();
  ASSERT_TRUE(music->ready());
  SoundData whole;
  ASSERT_TRUE(DecodeOggFile(kSnd + "Tonwerk - Nachtflug.ogg", whole));
  EXPECT_TRUE(music->data()->samples == whole.samples);
  EXPECT_TRUE(ch->playing());
  EXPECT_FALSE(Silent(Hear(4410)));
}

TEST_F(AudioTest, PlayingSomethingElseBeforeTheMusicIsReadyCancelsItsStart) {
  Channel ch = AllocChannel();
  Sound music = TSound::Load(U(kSnd + "Tonwerk - Nachtflug.ogg"), kSoundLoop);
  ASSERT_TRUE(music);
  TSound::Play(music, ch);
  SoundData d;
  d.samples = {1, 2, 3};
  TSound::Play(TSound::FromData(d, 0), ch);
  FinishAudioLoads();
  EXPECT_EQ(Hear(4), (std::vector<std::int16_t>{1, 1, 2, 2, 3, 3, 0, 0}));
  EXPECT_FALSE(ch->playing());
}

TEST_F(AudioTest, ResetWhileTheMusicDecodesCancelsItSafely) {
  Channel ch = AllocChannel();
  Sound music = TSound::Load(U(kSnd + "Tonwerk - Nachtflug.ogg"), kSoundLoop);
  TSound::Play(music, ch);
  ResetAudio();  // joins the decode, which may have been cut short
  EXPECT_FALSE(ch->playing());
  EXPECT_TRUE(Silent(Hear(256)));
  ch->SetVolume(0.3f);  // the old channel stays harmless
  TSound::Play(music, ch);
  EXPECT_TRUE(Silent(Hear(256)));
}

// A looping Ogg loaded while decodes are held has not begun to decode, and
// a channel asked to play it waits; however the hold ends, the music then
// arrives and starts, or (a reset) stays silent.
TEST_F(AudioTest, HeldMusicWaitsForTheHoldToEnd) {
  const struct {
    const char* name;
    void (*end)();
    bool arrives;
  } cases[] = {
      {"released", [] { ReleaseBackgroundDecodes(); FinishAudioLoads(); }, true},
      {"finished", [] { FinishAudioLoads(); }, true},
      {"reset", [] { ResetAudio(); }, false},
  };
  for (const auto& c : cases) {
    HoldBackgroundDecodes();
    Channel ch = AllocChannel();
    Sound music = TSound::Load(U(kSnd + "Tonwerk - Nachtflug.ogg"), kSoundLoop);
    ASSERT_TRUE(music) << c.name;
    TSound::Play(music, ch);
    EXPECT_FALSE(music->ready()) << c.name;
    EXPECT_TRUE(ch->playing()) << c.name;
    c.end();
    EXPECT_EQ(music->ready(), c.arrives) << c.name;
    EXPECT_EQ(ch->playing(), c.arrives) << c.name;
    EXPECT_EQ(Silent(Hear(4410)), !c.arrives) << c.name;
    ResetAudio();
  }
}

}  // namespace
}  // namespace zk
