// Music and sound effects: output, channels and sounds set up at start-up,
// and the one call through which every screen plays an effect.
#include "app/sound.h"

#include "app/settings.h"

namespace zk {

int Sd::Ld() {
  // The first of these outputs that exists is chosen; should it not start,
  // the audio layer falls back to its silent "Null" output by itself.
  for (const char16_t* name : {u"FreeAudio DirectSound", u"FreeAudio Multimedia", u"FreeAudio", u"Null"}) {
    if (AudioDriverAvailable(name)) {
      SelectAudioDriver(name);
      break;
    }
  }
  ChanMusic = AllocChannel();
  ChanMusic->SetVolume(static_cast<float>(Se::VolMusic / 10.0));
  ChanFx = AllocChannel();
  ChanFx->SetVolume(static_cast<float>(Se::VolFx / 10.0));
  // The music decodes in the background and starts when its samples are
  // there; the first frame does not wait for it.
  Music = TSound::Load(u"snd/Tonwerk - Nachtflug.ogg", kSoundLoop);
  for (int i = 0; i < kFxCount; ++i) Fx[i] = TSound::Load(u"snd/" + FromBytes(kFxFiles[i]), 0);
  TSound::Play(Music, ChanMusic);
  return 0;
}

int Sd::P(int index) {
  if (index < 0 || index >= static_cast<int>(Fx.size())) return 0;
  TSound::Play(Fx[index], ChanFx);
  return 0;
}

void Sd::Reset() {
  ChanMusic = nullptr;
  ChanFx = nullptr;
  Music = nullptr;
  Fx.fill(nullptr);
}

}  // namespace zk
