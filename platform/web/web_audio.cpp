// The game's mixer played through Web Audio: a ScriptProcessor node on the
// main thread asks the mixer for each block of 2048 frames (about 46 ms) of
// 16-bit stereo and hands it to the browser as floats, counting the frames
// and the loudest sample for the page. The browser keeps the
// audio suspended until the player presses a key (ResumeWebAudio). The audio
// context is made once the browser has control after the frame being drawn:
// making it holds the page's thread for a while (seconds on a busy machine),
// and nothing sounds before the first frame.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/driver.h"
#include "platform/web/web_backend.h"

namespace zk {
namespace {

constexpr const char* kPreferred = "FreeAudio DirectSound";
constexpr const char* kAny = "FreeAudio";

Mixer* g_mixer = nullptr;
std::vector<std::int16_t> g_block;

// Plans the audio context and its node; 0 without Web Audio. Once made, it
// tells the mixer its rate (zk_web_audio_rate).
EM_JS(int, zk_web_audio_open, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  Module.zkAudioPlanned = setTimeout(function() {
    Module.zkAudioPlanned = 0;
    let ctx;
    try { ctx = new Context(); } catch (e) { return; }
    _zk_web_audio_rate(ctx.sampleRate | 0);
    const node = ctx.createScriptProcessor(2048, 0, 2);
    // frames: mixed so far; peak: the loudest sample since the page last set
    // it to 0 (0-32768). The page's tests read both.
    const audio = {ctx: ctx, node: node, frames: 0, peak: 0};
    node.onaudioprocess = function(e) {
      const out = e.outputBuffer;
      const n = out.length;
      const at = _zk_web_audio_render(n) >> 1;
      const left = out.getChannelData(0);
      const right = out.getChannelData(1);
      const samples = HEAP16;
      let peak = audio.peak;
      for (let i = 0; i < n; ++i) {
        const l = samples[at + 2 * i], r = samples[at + 2 * i + 1];
        left[i] = l / 32768;
        right[i] = r / 32768;
        peak = Math.max(peak, Math.abs(l), Math.abs(r));
      }
      audio.frames += n;
      audio.peak = peak;
    };
    node.connect(ctx.destination);
    Module.zkAudio = audio;
  }, 0);
  return 1;
});

EM_JS(void, zk_web_audio_close, (), {
  clearTimeout(Module.zkAudioPlanned);
  Module.zkAudioPlanned = 0;
  const audio = Module.zkAudio;
  if (!audio) return;
  audio.node.onaudioprocess = null;
  audio.node.disconnect();
  audio.ctx.close();
  Module.zkAudio = null;
});

EM_JS(void, zk_web_audio_resume, (), {
  const audio = Module.zkAudio;
  if (audio && audio.ctx.state !== 'running') audio.ctx.resume();
});

class WebOutput : public AudioOutput {
 public:
  ~WebOutput() override {
    zk_web_audio_close();
    g_mixer = nullptr;
  }
};

std::unique_ptr<AudioOutput> Start(Mixer& mixer) {
  if (g_mixer) return nullptr;  // one context at a time
  if (!zk_web_audio_open()) return nullptr;
  g_mixer = &mixer;
  return std::make_unique<WebOutput>();
}

}  // namespace

void RegisterWebAudioDrivers() {
  RegisterAudioDriver(kPreferred, Start);
  RegisterAudioDriver(kAny, Start);
}

void UnregisterWebAudioDrivers() {
  UnregisterAudioDriver(kPreferred);
  UnregisterAudioDriver(kAny);
}

void ResumeWebAudio() { zk_web_audio_resume(); }

}  // namespace zk

// Called when the audio context is made: the mixer mixes at its rate.
extern "C" EMSCRIPTEN_KEEPALIVE void zk_web_audio_rate(int rate) {
  if (zk::g_mixer) zk::g_mixer->SetOutputRate(rate);
}

// Called by the audio node: mixes the next frames and returns where they are.
extern "C" EMSCRIPTEN_KEEPALIVE std::int16_t* zk_web_audio_render(int frames) {
  zk::g_block.assign(static_cast<std::size_t>(frames) * 2, 0);
  if (zk::g_mixer) zk::g_mixer->Render(zk::g_block.data(), frames);
  return zk::g_block.data();
}
