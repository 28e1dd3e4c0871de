// zk-gen-sounds: synthesises the game's five sound effects and its music.
//
// Usage: zk-gen-sounds [--out DIR]      (DIR defaults to data/snd)
//
// Writes, all made here from oscillators, envelopes, filtered noise and a
// small reverb, with fixed random seeds, so every run gives the same bytes:
//   fx-select.wav  a soft wooden tick (0.07 s)
//   fx-accept.wav  a bright two-note confirm, a fifth upwards (0.36 s)
//   fx-goal.wav    a rising four-note chime, D major arpeggio (0.58 s)
//   fx-mass.wav    a deep, swallowing "plop": a tone falling into the bass (0.45 s)
//   fx-wall.wav    a dull, damped knock (0.30 s)
//   Tonwerk - Nachtflug.ogg
//                  "Nachtflug" (night flight): 96 s, 80 bpm, D minor. Slow pad
//                  chords (Dm9 Bbmaj9 Fmaj9 Cadd9 Gm9 Bbmaj9 A7sus4 A7, two
//                  bars each), a soft bass, sparse bell arpeggios in the first
//                  half and a slow melody in the second, over a faint band of
//                  wind, with a ping-pong delay and a hall reverb. The A7 of
//                  the last bars leads back into the Dm9 of the first.
//
// Effects: 16-bit PCM mono, 44.1 kHz, peaks at -3 or -2 dBFS, a raised-
// cosine fade at both ends so that neither the start nor the end clicks.
//
// Music: Ogg Vorbis, stereo 44.1 kHz, VBR quality 0.4, fixed stream serial.
// The loop is seamless by construction: every note is written into one loop-
// long buffer at its time modulo the loop, so the release of the last chord
// sounds under the first one; the modulations are periodic in the loop; and
// the delay and reverb run twice over the looped buffer, of which only the
// second pass is kept, so the tails of the end ring into the beginning. The
// level is set by RMS well below the effects (-24 dBFS).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double Db(double db) { return std::pow(10.0, db / 20.0); }
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// xorshift64*: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }

 private:
  std::uint64_t s_;
};

// Raised-cosine ramp 0 -> 1 over n samples.
double Ramp(int i, int n) {
  if (n <= 0 || i >= n) return 1.0;
  if (i <= 0) return 0.0;
  return 0.5 - 0.5 * std::cos(kPi * i / n);
}

// Two-pole resonant low-pass (state-variable form), cutoff and damping fixed.
class LowPass {
 public:
  LowPass(double cutoff_hz, double q = 0.707) { Set(cutoff_hz, q); }
  void Set(double cutoff_hz, double q) {
    f_ = 2.0 * std::sin(kPi * std::min(cutoff_hz, kRate / 6.0) / kRate);
    damp_ = 1.0 / q;
  }
  double Run(double x) {
    low_ += f_ * band_;
    const double high = x - low_ - damp_ * band_;
    band_ += f_ * high;
    return low_;
  }
  double band() const { return band_; }

 private:
  double f_ = 0, damp_ = 1.4, low_ = 0, band_ = 0;
};

// ---- Effects -------------------------------------------------------------------

using Mono = std::vector<double>;

// Fades both ends, scales the peak to peak_db, and checks the length.
void Finish(Mono& s, double fade_in_ms, double fade_out_ms, double peak_db) {
  const int in = Samples(fade_in_ms / 1000.0);
  const int out = Samples(fade_out_ms / 1000.0);
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < n; ++i) {
    s[static_cast<std::size_t>(i)] *= Ramp(i, in) * Ramp(n - 1 - i, out);
  }
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::fabs(v));
  if (peak > 0) {
    const double k = Db(peak_db) / peak;
    for (double& v : s) v *= k;
  }
}

// A damped sine partial added to s: frequency hz, amplitude a, decay time
// constant tau (seconds), from sample `start` on. It rises over 1.5 ms, so a
// note entering over others does not click.
void Partial(Mono& s, int start, double hz, double a, double tau, double phase = 0) {
  const double w = kTwoPi * hz / kRate;
  const double d = std::exp(-1.0 / (tau * kRate));
  const int rise = Samples(0.0015);
  double env = a;
  for (std::size_t i = static_cast<std::size_t>(start); i < s.size(); ++i) {
    const int k = static_cast<int>(i) - start;
    s[i] += env * Ramp(k, rise) * std::sin(phase + w * k);
    env *= d;
    if (env < 1e-7) break;
  }
}

// Soft tick: a short wooden resonance (two inharmonic modes) with a breath of
// filtered noise at its start.
Mono Select() {
  Mono s(static_cast<std::size_t>(Samples(0.070)), 0.0);
  Partial(s, 0, 1320.0, 1.0, 0.014);
  Partial(s, 0, 3050.0, 0.35, 0.006);
  Rng rng(11);
  LowPass lp(2500.0, 0.9);
  for (int i = 0; i < Samples(0.006); ++i) {
    s[static_cast<std::size_t>(i)] += 0.25 * lp.Run(rng.Bipolar()) * (1.0 - i / (0.006 * kRate));
  }
  Finish(s, 0.8, 30.0, -3.0);
  return s;
}

// A bell-like note: harmonic partials whose upper ones die away faster.
void BellNote(Mono& s, int start, double hz, double a, double tau) {
  Partial(s, start, hz, a, tau);
  Partial(s, start, hz * 2.0, a * 0.35, tau * 0.55, 0.3);
  Partial(s, start, hz * 3.0, a * 0.12, tau * 0.35, 0.7);
  Partial(s, start, hz * 4.16, a * 0.06, tau * 0.25, 1.1);
}

// Bright confirm: two quick bell notes a fifth apart, upwards.
Mono Accept() {
  Mono s(static_cast<std::size_t>(Samples(0.36)), 0.0);
  BellNote(s, 0, MidiHz(81), 0.8, 0.10);            // A5
  BellNote(s, Samples(0.065), MidiHz(88), 1.0, 0.13);  // E6
  Finish(s, 2.0, 60.0, -3.0);
  return s;
}

// Rising chime: D6 F#6 A6 D7, each ringing on, with a slow shimmer from a
// slightly detuned twin of each partial.
Mono Goal() {
  Mono s(static_cast<std::size_t>(Samples(0.58)), 0.0);
  const double notes[] = {86, 90, 93, 98};
  for (int k = 0; k < 4; ++k) {
    const int start = Samples(0.06 * k);
    const double hz = MidiHz(notes[k]);
    const double a = 0.55 + 0.15 * k;
    Partial(s, start, hz, a, 0.30);
    Partial(s, start, hz * 1.003, a * 0.4, 0.30, 1.0);
    Partial(s, start, hz * 2.76, a * 0.18, 0.09, 0.4);
    Partial(s, start, hz * 5.40, a * 0.07, 0.04, 0.9);
  }
  Finish(s, 2.0, 120.0, -2.0);
  return s;
}

// Deep absorbing plop: a tone that drops from 420 Hz into the bass and is
// swallowed, with a soft puff at the start.
Mono Mass() {
  Mono s(static_cast<std::size_t>(Samples(0.45)), 0.0);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 75.0 + (420.0 - 75.0) * std::exp(-t / 0.045);
    phase += kTwoPi * hz / kRate;
    const double env = std::exp(-t / 0.11) * (1.0 - std::exp(-t / 0.004));
    // Second and third harmonics keep it audible on small speakers.
    s[i] = env * (std::sin(phase) + 0.30 * std::sin(2 * phase + 0.5) + 0.10 * std::sin(3 * phase + 1.0));
  }
  Rng rng(23);
  LowPass lp(600.0, 0.8);
  for (int i = 0; i < Samples(0.03); ++i) {
    s[static_cast<std::size_t>(i)] += 0.35 * lp.Run(rng.Bipolar()) * std::exp(-i / (0.008 * kRate));
  }
  Finish(s, 3.0, 80.0, -2.0);
  return s;
}

// Dull impact: a low thump bending down, a damped mid knock and a burst of
// dark noise, all below 1 kHz or so.
Mono Wall() {
  Mono s(static_cast<std::size_t>(Samples(0.30)), 0.0);
  double phase = 0;
  Rng rng(37);
  LowPass noise_lp(700.0, 0.7);
  LowPass dull(1200.0, 0.6);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 58.0 + 70.0 * std::exp(-t / 0.025);
    phase += kTwoPi * hz / kRate;
    const double thump = std::sin(phase) * std::exp(-t / 0.07);
    const double knock = 0.35 * std::sin(kTwoPi * 310.0 * t) * std::exp(-t / 0.025);
    const double noise = 0.6 * noise_lp.Run(rng.Bipolar()) * std::exp(-t / 0.02);
    s[i] = dull.Run(thump + knock + noise);
  }
  Finish(s, 1.5, 60.0, -2.0);
  return s;
}

bool WriteWav(const std::string& path, const Mono& s) {
  std::vector<std::int16_t> pcm(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double v = std::clamp(s[i] * 32767.0, -32768.0, 32767.0);
    pcm[i] = static_cast<std::int16_t>(std::lround(v));
  }
  auto u32 = [](std::string& b, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  auto u16 = [](std::string& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string b = "RIFF";
  u32(b, 36 + data_bytes);
  b += "WAVEfmt ";
  u32(b, 16);
  u16(b, 1);           // PCM
  u16(b, 1);           // mono
  u32(b, kRate);
  u32(b, kRate * 2);   // byte rate
  u16(b, 2);           // block align
  u16(b, 16);          // bits
  b += "data";
  u32(b, data_bytes);
  for (std::int16_t v : pcm) u16(b, static_cast<std::uint16_t>(v));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

// ---- Music -----------------------------------------------------------------------

constexpr double kBpm = 80.0;
constexpr int kBeat = 33075;            // 60 / 80 s, a whole number of samples
constexpr int kBar = 4 * kBeat;         // 3 s
constexpr int kChordBars = 2;
constexpr int kChords = 8;
constexpr int kPasses = 2;              // bells first, then the melody
constexpr int kLoop = kPasses * kChords * kChordBars * kBar;  // 96 s
static_assert(kBeat * kBpm == 60.0 * kRate);

struct Chord {
  int bass;
  int pad[4];
};
// D minor: i9 VI9 III9 VIIadd9 iv9 VI9 V7sus4 V7, voiced close around middle C.
constexpr Chord kProgression[kChords] = {
    {38, {53, 57, 60, 64}},  // Dm9     (D: F A C E)
    {34, {53, 57, 60, 62}},  // Bbmaj9  (Bb: F A C D)
    {41, {57, 60, 64, 67}},  // Fmaj9   (F: A C E G)
    {36, {55, 60, 62, 64}},  // Cadd9   (C: G C D E)
    {43, {58, 62, 65, 69}},  // Gm9     (G: Bb D F A)
    {34, {57, 60, 62, 65}},  // Bbmaj9  (Bb: A C D F)
    {33, {57, 62, 64, 67}},  // A7sus4  (A: A D E G)
    {33, {57, 61, 64, 67}},  // A7      (A: A C# E G), back to Dm9
};

// The melody of the second pass: note (MIDI, -1 rest) and length in beats,
// eight beats per chord.
struct Note {
  int note;
  double beats;
};
const std::vector<Note> kMelody = {
    {69, 2}, {74, 2}, {76, 2}, {77, 2},  // Dm9
    {77, 3}, {76, 1}, {74, 4},           // Bbmaj9
    {72, 2}, {76, 2}, {79, 4},           // Fmaj9
    {76, 3}, {74, 5},                    // Cadd9
    {74, 2}, {77, 2}, {81, 4},           // Gm9
    {79, 2}, {77, 2}, {74, 4},           // Bbmaj9
    {76, 4}, {74, 4},                    // A7sus4
    {73, 4}, {76, 2}, {-1, 2},           // A7
};

// One cycle of a waveform from its harmonic amplitudes, read with linear
// interpolation.
class Wavetable {
 public:
  static constexpr int kSize = 4096;
  explicit Wavetable(const std::vector<double>& harmonics) : t_(kSize + 1, 0.0f) {
    for (int i = 0; i <= kSize; ++i) {
      double v = 0;
      for (std::size_t k = 0; k < harmonics.size(); ++k) {
        v += harmonics[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * i / kSize);
      }
      t_[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
  }
  double At(double phase) const {  // phase in cycles, [0, 1)
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const double f = x - i;
    return t_[static_cast<std::size_t>(i)] + (t_[static_cast<std::size_t>(i) + 1] - t_[static_cast<std::size_t>(i)]) * f;
  }

 private:
  std::vector<float> t_;
};

std::vector<double> Harmonics(int count, double tilt, double odd_boost) {
  std::vector<double> h(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) h[static_cast<std::size_t>(k - 1)] = std::pow(k, -tilt) * (k % 2 ? odd_boost : 1.0);
  return h;
}

// The looped stereo buses that notes are written into.
struct Buses {
  std::vector<double> dry_l, dry_r;      // straight to the mix
  std::vector<double> delay_l, delay_r;  // into the ping-pong delay
  std::vector<double> verb;              // into the reverb (mono send)
  Buses()
      : dry_l(kLoop), dry_r(kLoop), delay_l(kLoop), delay_r(kLoop), verb(kLoop) {}
};

struct Sends {
  double pan = 0;    // -1 left .. 1 right
  double delay = 0;  // delay send
  double verb = 0;   // reverb send
};

// Writes n samples of a voice, starting at loop position `start`, through
// fn(i) (i counts from the note's start), wrapping at the loop's end.
template <class Fn>
void Write(Buses& b, long start, long n, const Sends& s, Fn fn) {
  const double gl = std::cos((s.pan + 1.0) * kPi / 4.0);
  const double gr = std::sin((s.pan + 1.0) * kPi / 4.0);
  for (long i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>((start + i) % kLoop);
    const double v = fn(i);
    b.dry_l[at] += v * gl;
    b.dry_r[at] += v * gr;
    b.delay_l[at] += v * gl * s.delay;
    b.delay_r[at] += v * gr * s.delay;
    b.verb[at] += v * s.verb;
  }
}

// Slow brightness swell of the pad, periodic in the loop (four rises per loop).
double Brightness(long at) {
  const double x = static_cast<double>(at % kLoop) / kLoop;
  return 0.5 - 0.5 * std::cos(kTwoPi * 4.0 * x);
}

void Pads(Buses& b, Rng& rng) {
  const Wavetable dark(Harmonics(12, 2.2, 1.0));
  const Wavetable bright(Harmonics(16, 1.35, 1.15));
  const long attack = Samples(2.2);
  const long release = Samples(3.2);
  const long hold = kChordBars * kBar;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int c = 0; c < kChords; ++c) {
      const long chord_start = static_cast<long>((pass * kChords + c) * kChordBars) * kBar;
      for (int v = 0; v < 4; ++v) {
        const double note = kProgression[c].pad[v];
        // Three slightly detuned copies, spread across the stereo field.
        for (int d = -1; d <= 1; ++d) {
          const double hz = MidiHz(note + 0.07 * d);
          const long start = chord_start + static_cast<long>(rng.Uniform() * 0.08 * kRate);
          double phase = rng.Uniform();
          const double step = hz / kRate;
          Sends s{0.55 * d + 0.15 * (v - 1.5) / 1.5, 0.0, 0.30};
          s.pan = std::clamp(s.pan, -0.9, 0.9);
          const double amp = 0.030;
          Write(b, start, hold + release, s, [&](long i) {
            const double env = i < hold ? Ramp(static_cast<int>(i), static_cast<int>(attack))
                                        : 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - hold) / release);
            const double mix = 0.25 + 0.5 * Brightness(start + i);
            const double w = dark.At(phase) * (1.0 - mix) + bright.At(phase) * mix;
            phase += step;
            if (phase >= 1.0) phase -= 1.0;
            return amp * env * w;
          });
        }
      }
    }
  }
}

void Bass(Buses& b) {
  const Wavetable tone({1.0, 0.30, 0.12, 0.04});
  // Per chord: the root for the first bar and a half, then the root again,
  // softer, on the last two beats.
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int c = 0; c < kChords; ++c) {
      const long chord_start = static_cast<long>((pass * kChords + c) * kChordBars) * kBar;
      const double hz = MidiHz(kProgression[c].bass);
      const struct {
        double at_beats, len_beats, amp;
      } notes[] = {{0, 6, 0.11}, {6, 2, 0.07}};
      for (const auto& n : notes) {
        const long start = chord_start + static_cast<long>(n.at_beats * kBeat);
        const long len = static_cast<long>(n.len_beats * kBeat);
        const long release = Samples(0.35);
        double phase = 0;
        Write(b, start, len + release, Sends{0, 0, 0.05}, [&](long i) {
          const double t = static_cast<double>(i) / kRate;
          double env = (1.0 - std::exp(-t / 0.03)) * (0.7 + 0.3 * std::exp(-t / 0.8));
          if (i >= len) env *= 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - len) / release);
          const double w = tone.At(phase);
          phase += hz / kRate;
          if (phase >= 1.0) phase -= 1.0;
          return n.amp * env * w;
        });
      }
    }
  }
}

// A soft bell: fundamental and a few partials with their own decays.
void Bell(Buses& b, long start, double note, double amp, double pan) {
  const double hz = MidiHz(note);
  const double parts[][3] = {{1.0, 1.0, 1.6}, {2.0, 0.22, 0.7}, {3.0, 0.07, 0.4}, {4.2, 0.04, 0.25}};
  const long n = Samples(4.0);
  Write(b, start, n, Sends{pan, 0.45, 0.55}, [&](long i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const auto& p : parts) {
      if (hz * p[0] > 16000.0) continue;
      v += p[1] * std::exp(-t / p[2]) * std::sin(kTwoPi * hz * p[0] * t);
    }
    const double attack = 1.0 - std::exp(-t / 0.003);
    const double tail = i > n - Samples(0.2) ? Ramp(static_cast<int>(n - 1 - i), Samples(0.2)) : 1.0;
    return amp * attack * tail * v;
  });
}

void Bells(Buses& b, Rng& rng) {
  // First pass: an unhurried arpeggio on the chord's upper notes.
  const double beats[] = {0.0, 1.5, 3.0, 5.0, 6.5};
  const int pick[] = {3, 1, 2, 0, 2};
  for (int c = 0; c < kChords; ++c) {
    const long chord_start = static_cast<long>(c * kChordBars) * kBar;
    for (int k = 0; k < 5; ++k) {
      const int note = kProgression[c].pad[(pick[k] + c) % 4] + 12;
      const long at = chord_start + static_cast<long>(beats[k] * kBeat);
      Bell(b, at, note, 0.09 * (0.8 + 0.3 * rng.Uniform()), 0.5 * rng.Bipolar());
    }
  }
  // Second pass: one high bell at the start of each chord, under the melody.
  for (int c = 0; c < kChords; ++c) {
    const long chord_start = static_cast<long>((kChords + c) * kChordBars) * kBar;
    Bell(b, chord_start, kProgression[c].pad[3] + 24, 0.04, c % 2 ? 0.6 : -0.6);
  }
}

void Melody(Buses& b) {
  const Wavetable tone({1.0, 0.18, 0.10, 0.03, 0.02});
  double beat = 0;
  for (const Note& n : kMelody) {
    const long start = static_cast<long>(kChords * kChordBars) * kBar + static_cast<long>(beat * kBeat);
    beat += n.beats;
    if (n.note < 0) continue;
    const double hz = MidiHz(n.note);
    const long len = static_cast<long>(n.beats * kBeat * 0.94);
    const long release = Samples(0.5);
    double phase = 0;
    Write(b, start, len + release, Sends{0.1, 0.30, 0.45}, [&](long i) {
      const double t = static_cast<double>(i) / kRate;
      double env = Ramp(static_cast<int>(i), Samples(0.15)) * (0.8 + 0.2 * std::exp(-t / 0.6));
      if (i >= len) env *= 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - len) / release);
      // A gentle vibrato that grows in after the attack.
      const double vib = 1.0 + 0.003 * std::min(1.0, t / 0.8) * std::sin(kTwoPi * 4.8 * t);
      const double w = tone.At(phase);
      phase += hz * vib / kRate;
      if (phase >= 1.0) phase -= 1.0;
      return 0.12 * env * w;
    });
  }
}

// A faint band of wind, like the air around a cabin at night: dark noise,
// decorrelated left and right, swelling twice per loop. The noise itself
// repeats with the loop, and its filters run twice round so that they are
// settled at the seam.
void Wind(Buses& b) {
  for (int ch = 0; ch < 2; ++ch) {
    Rng rng(1000 + static_cast<std::uint64_t>(ch));
    std::vector<double> noise(kLoop);
    for (double& v : noise) v = rng.Bipolar();
    LowPass lp1(380.0, 0.6), lp2(380.0, 0.6);
    std::vector<double>& out = ch == 0 ? b.dry_l : b.dry_r;
    for (int pass = 0; pass < 2; ++pass) {
      for (long i = 0; i < kLoop; ++i) {
        const double v = lp2.Run(lp1.Run(noise[static_cast<std::size_t>(i)]));
        if (pass == 1) {
          const double swell = 0.55 + 0.45 * std::sin(kTwoPi * 2.0 * i / kLoop + ch * 0.7);
          out[static_cast<std::size_t>(i)] += 0.2 * swell * v;
        }
      }
    }
  }
}

// Reverb: eight damped feedback combs in parallel and four allpasses in
// series per side, the right side with slightly longer delays.
class Reverb {
 public:
  Reverb(double room, double damp) {
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpasses[] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
      for (int len : combs) comb_[side].push_back(Comb{std::vector<double>(static_cast<std::size_t>(len + 23 * side)), 0, 0});
      for (int len : allpasses) all_[side].push_back(Allpass{std::vector<double>(static_cast<std::size_t>(len + 23 * side)), 0});
    }
    feedback_ = room;
    damp_ = damp;
  }
  void Run(double in, double& l, double& r) {
    l = Side(0, in);
    r = Side(1, in);
  }

 private:
  struct Comb {
    std::vector<double> buf;
    std::size_t at;
    double store;
  };
  struct Allpass {
    std::vector<double> buf;
    std::size_t at;
  };
  double Side(int side, double in) {
    double out = 0;
    for (Comb& c : comb_[side]) {
      const double y = c.buf[c.at];
      c.store = y * (1.0 - damp_) + c.store * damp_;
      c.buf[c.at] = in + c.store * feedback_;
      if (++c.at == c.buf.size()) c.at = 0;
      out += y;
    }
    for (Allpass& a : all_[side]) {
      const double y = a.buf[a.at];
      a.buf[a.at] = out + y * 0.5;
      out = y - out;
      if (++a.at == a.buf.size()) a.at = 0;
    }
    return out;
  }
  std::vector<Comb> comb_[2];
  std::vector<Allpass> all_[2];
  double feedback_, damp_;
};

// Delay, reverb and the final sum. Both effects run twice round the loop and
// only the second round is kept, so the end's tails are in the beginning.
void MixDown(const Buses& b, std::vector<float>& left, std::vector<float>& right) {
  const int delay = kBeat * 3 / 4;  // dotted eighth
  std::vector<double> dl(static_cast<std::size_t>(delay)), dr(static_cast<std::size_t>(delay));
  std::size_t dat = 0;
  LowPass dark_l(3500.0), dark_r(3500.0);
  Reverb verb(0.86, 0.35);
  left.assign(kLoop, 0.0f);
  right.assign(kLoop, 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kLoop); ++i) {
      // Ping-pong: each echo crosses to the other side, a little darker.
      const double el = dl[dat], er = dr[dat];
      dl[dat] = b.delay_l[i] + 0.42 * dark_r.Run(er);
      dr[dat] = b.delay_r[i] + 0.42 * dark_l.Run(el);
      if (++dat == dl.size()) dat = 0;
      double wl = 0, wr = 0;
      verb.Run(0.015 * (b.verb[i] + 0.5 * (el + er)), wl, wr);
      if (pass == 1) {
        left[i] = static_cast<float>(b.dry_l[i] + 0.7 * el + wl);
        right[i] = static_cast<float>(b.dry_r[i] + 0.7 * er + wr);
      }
    }
  }
}

void Master(std::vector<float>& left, std::vector<float>& right, double rms_db, double max_peak_db) {
  double sum = 0, peak = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    sum += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
    peak = std::max({peak, std::fabs(static_cast<double>(left[i])), std::fabs(static_cast<double>(right[i]))});
  }
  const double rms = std::sqrt(sum / (2.0 * static_cast<double>(left.size())));
  double k = Db(rms_db) / rms;
  if (peak * k > Db(max_peak_db)) k = Db(max_peak_db) / peak;
  for (float& v : left) v = static_cast<float>(v * k);
  for (float& v : right) v = static_cast<float>(v * k);
}

bool WriteOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.4f) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Nachtflug");
  vorbis_comment_add_tag(&vc, "ARTIST", "Tonwerk");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4E616368);  // fixed serial: the same file every run
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  auto write_page = [&]() {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  while (ogg_stream_flush(&os, &page) != 0) write_page();

  const std::size_t total = left.size();
  std::size_t at = 0;
  bool eos = false;
  while (!eos) {
    const int n = static_cast<int>(std::min<std::size_t>(1024, total - at));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, n);
      std::copy(left.begin() + static_cast<long>(at), left.begin() + static_cast<long>(at) + n, buffer[0]);
      std::copy(right.begin() + static_cast<long>(at), right.begin() + static_cast<long>(at) + n, buffer[1]);
      at += static_cast<std::size_t>(n);
    }
    vorbis_analysis_wrote(&vd, n);  // 0 marks the end of the stream
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          write_page();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return static_cast<bool>(out);
}

bool MakeMusic(const std::string& path) {
  Buses b;
  Rng rng(0x4E41434854ull);
  Pads(b, rng);
  Bass(b);
  Bells(b, rng);
  Melody(b);
  Wind(b);
  std::vector<float> left, right;
  MixDown(b, left, right);
  Master(left, right, -24.0, -3.0);
  return WriteOgg(path, left, right);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = "data/snd";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::printf("usage: zk-gen-sounds [--out DIR]\n");
      return arg == "--help" ? 0 : 2;
    }
  }
  const struct {
    const char* name;
    std::function<Mono()> make;
  } effects[] = {{"fx-accept.wav", Accept}, {"fx-goal.wav", Goal}, {"fx-mass.wav", Mass},
                 {"fx-select.wav", Select}, {"fx-wall.wav", Wall}};
  for (const auto& e : effects) {
    const std::string path = dir + "/" + e.name;
    if (!WriteWav(path, e.make())) {
      std::fprintf(stderr, "zk-gen-sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  const std::string music = dir + "/Tonwerk - Nachtflug.ogg";
  if (!MakeMusic(music)) {
    std::fprintf(stderr, "zk-gen-sounds: cannot write %s\n", music.c_str());
    return 1;
  }
  return 0;
}
