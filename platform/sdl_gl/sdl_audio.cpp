// SDL2 audio output: one device at a time, 16-bit stereo at 44.1 or 48 kHz,
// whose callback asks the mixer for each buffer. The callback does nothing
// else: no allocation, no lock but the mixer's own.
#include "platform/sdl_gl/sdl_audio.h"

#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/driver.h"

namespace zk {
namespace {

constexpr const char* kPreferred = "FreeAudio DirectSound";
constexpr const char* kAlsa = "FreeAudio Multimedia";
constexpr const char* kAny = "FreeAudio";

// Outputs that make no sound (SDL's "dummy") or write files ("disk").
bool Soundless(const char* driver) {
  return driver == nullptr || SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "disk") == 0;
}

void Callback(void* mixer, Uint8* stream, int len) {
  static_cast<Mixer*>(mixer)->Render(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

// libasound prints its own errors on standard error when a machine has no
// sound card. The game works silently there, so those lines are dropped: the
// library is loaded here first (SDL loads the same one later) and given a
// handler that prints nothing.
#ifdef _WIN32
void QuietAlsa() {}  // no ALSA on Windows
#else
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(QuietAlsaError);
  // The library stays loaded for the rest of the run, with the handler.
}
#endif

// An open device; SDL's audio subsystem runs for it alone.
class SdlOutput : public AudioOutput {
 public:
  explicit SdlOutput(SDL_AudioDeviceID device) : device_(device) {}
  ~SdlOutput() override {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_AudioQuit();
  }

 private:
  SDL_AudioDeviceID device_;
};

// The device opened while probing for the preferred output, kept paused so
// that starting that output does not open it a second time.
SDL_AudioDeviceID g_spare = 0;
int g_spare_rate = 0;
// SDL's own choice of output when probing found no device on it ("alsa" on
// a machine without a sound card); "" when it found one. Asking that output
// again would fail the same way. Stopping SDL's audio then waits for ALSA's
// device watcher, up to 100 ms, so the probe leaves it running without a
// device (g_idle) until another output starts or the drivers go.
std::string g_no_device;
bool g_idle = false;

// Starts SDL's audio with the named output (nullptr: SDL's own choice, which
// follows SDL_AUDIODRIVER) and opens its default device, paused. 0 when the
// output does not start, makes no sound, or has no device; in that last case,
// when no_device is given, it gets the output's name and SDL's audio is left
// running idle.
SDL_AudioDeviceID OpenDevice(const char* driver, Mixer& mixer, int& rate, std::string* no_device = nullptr) {
  if (SDL_AudioInit(driver) != 0) return 0;
  if (Soundless(SDL_GetCurrentAudioDriver())) {
    SDL_AudioQuit();
    return 0;
  }
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device != 0 && have.freq != 44100 && have.freq != 48000) {
    // Some other rate: mix at 48 kHz and let SDL convert to the device.
    SDL_CloseAudioDevice(device);
    want.freq = 48000;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (device == 0) {
    if (no_device) {
      *no_device = SDL_GetCurrentAudioDriver();
      g_idle = true;
      return 0;
    }
    SDL_AudioQuit();
    return 0;
  }
  rate = have.freq;
  return device;
}

void CloseSpare() {
  if (g_spare == 0) return;
  SDL_CloseAudioDevice(g_spare);
  SDL_AudioQuit();
  g_spare = 0;
}

// Stops SDL's audio left running idle by the probe.
void StopIdle() {
  if (!g_idle) return;
  SDL_AudioQuit();
  g_idle = false;
}

std::unique_ptr<AudioOutput> Run(SDL_AudioDeviceID device, int rate, Mixer& mixer) {
  mixer.SetOutputRate(rate);
  SDL_PauseAudioDevice(device, 0);
  return std::make_unique<SdlOutput>(device);
}

std::unique_ptr<AudioOutput> StartNamed(const char* driver, Mixer& mixer) {
  CloseSpare();
  if (!g_no_device.empty() && (driver == nullptr || SDL_strcasecmp(driver, g_no_device.c_str()) == 0)) {
    return nullptr;
  }
  StopIdle();
  int rate = 0;
  const SDL_AudioDeviceID device = OpenDevice(driver, mixer, rate);
  return device != 0 ? Run(device, rate, mixer) : nullptr;
}

std::unique_ptr<AudioOutput> StartPreferred(Mixer& mixer) {
  if (g_spare != 0) {
    const SDL_AudioDeviceID device = g_spare;
    g_spare = 0;
    return Run(device, g_spare_rate, mixer);
  }
  return StartNamed(nullptr, mixer);
}

std::unique_ptr<AudioOutput> StartAlsa(Mixer& mixer) { return StartNamed("alsa", mixer); }

std::unique_ptr<AudioOutput> StartAny(Mixer& mixer) {
  if (auto output = StartPreferred(mixer)) return output;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (Soundless(name)) continue;
    if (auto output = StartNamed(name, mixer)) return output;
  }
  return nullptr;
}

}  // namespace

void RegisterSdlAudioDrivers() {
  QuietAlsa();
  bool any = false;
  bool alsa = false;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (Soundless(name)) continue;
    any = true;
    if (SDL_strcasecmp(name, "alsa") == 0) alsa = true;
  }
  if (!any) return;
  // The preferred output is offered only where its device really opens.
  CloseSpare();
  StopIdle();
  g_no_device.clear();
  g_spare = OpenDevice(nullptr, AudioMixer(), g_spare_rate, &g_no_device);
  if (g_spare != 0) RegisterAudioDriver(kPreferred, StartPreferred);
  if (alsa) RegisterAudioDriver(kAlsa, StartAlsa);
  RegisterAudioDriver(kAny, StartAny);
}

void UnregisterSdlAudioDrivers() {
  UnregisterAudioDriver(kPreferred);
  UnregisterAudioDriver(kAlsa);
  UnregisterAudioDriver(kAny);
  CloseSpare();
  StopIdle();
  g_no_device.clear();
}

}  // namespace zk
