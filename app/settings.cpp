// Settings file and settings screen.
#include "app/settings.h"

#include "app/globals.h"
#include "app/menu.h"
#include "app/player_files.h"
#include "app/sound.h"
#include "text/draw_helpers.h"
#include "base/file.h"
#include "text/font.h"
#include "text/key_names.h"

namespace zk {
namespace {

// What the game uses when settings.dat is missing: the shipped file's values.
constexpr int kDefaultMusic = 6;
constexpr int kDefaultFx = 8;
constexpr int kDefaultRed = 160;    // Shift left
constexpr int kDefaultBlue = 161;   // Shift right
constexpr int kDefaultBonus = 32;   // Space

void SetChannelVolume(const Channel& channel, int volume) {
  if (channel) channel->SetVolume(static_cast<float>(volume / 10.0));
}

void Browse() {
  const int d = HitDown - HitUp;
  if (d != 0) {
    Se::SetRow = ((Se::SetRow + d) % 6 + 6) % 6;
    Sd::P(kFxSelect);
  } else if (HitEnter) {
    if (Se::SetRow <= 1) {
      Se::SetEdit = 1;
      ClearKeys();
    } else if (Se::SetRow <= 4) {
      Se::SetEdit = 1;
      ClearKeys();
      // The loop stops sampling keys, so the scan below sees every press.
      KeyCapture = 1;
    } else {
      Se::SetRow = 0;
      Se::SetEdit = 0;
      State = kMainMenu;
      Se::Sv();
    }
    Sd::P(kFxAccept);
  } else if (HitEsc) {
    Se::SetRow = 0;
    Se::SetEdit = 0;
    State = kMainMenu;
    // Every change since the last save is dropped; the channels keep the
    // volume last heard until the next edit.
    Se::Ld();
    Sd::P(kFxBack);
  }
}

void EditVolume() {
  int& volume = Se::SetRow == 0 ? Se::VolMusic : Se::VolFx;
  const int old = volume;
  int now = old + HitRight - HitLeft;
  if (now < 0) now = 0;
  if (now > 10) now = 10;
  volume = now;
  if (Se::SetRow == 0) {
    SetChannelVolume(Sd::ChanMusic, now);
  } else {
    SetChannelVolume(Sd::ChanFx, now);
    if (now != old) Sd::P(kFxSelect);  // heard at the new volume
  }
  if (HitEnter) {
    Se::SetEdit = 0;
    Sd::P(kFxAccept);
  }
}

// The lowest key code hit since the wait began wins; Escape cancels.
void WaitForKey() {
  for (int code = 1; code <= 255; ++code) {
    if (!KeyHitCount(code)) continue;
    Se::SetEdit = 0;
    KeyCapture = 0;
    if (code == kKeyEscape) {
      Sd::P(kFxBack);
      return;
    }
    if (Se::SetRow == 2) Se::KeyRed = code;
    if (Se::SetRow == 3) Se::KeyBlue = code;
    if (Se::SetRow == 4) Se::KeyBonus = code;
    Sd::P(kFxAccept);
    return;
  }
}

}  // namespace

int Se::Ld() {
  std::unique_ptr<Stream> file = OpenPlayerFile(SettingsFile());
  if (file) {
    // Reading past the end gives empty lines, which read as 0.
    KeyFile = file->ReadLine();
    VolMusic = StrToInt(file->ReadLine());
    VolFx = StrToInt(file->ReadLine());
    KeyRed = StrToInt(file->ReadLine());
    KeyBlue = StrToInt(file->ReadLine());
    KeyBonus = StrToInt(file->ReadLine());
    file->Close();
  } else {
    KeyFile = u"tasten.txt";
    VolMusic = kDefaultMusic;
    VolFx = kDefaultFx;
    KeyRed = kDefaultRed;
    KeyBlue = kDefaultBlue;
    KeyBonus = kDefaultBonus;
  }
  TK::Ld(KeyFile);
  return 0;
}

int Se::Sv() {
  SavePlayerFile(SettingsFile(), {KeyFile, IntToStr(VolMusic), IntToStr(VolFx), IntToStr(KeyRed),
                                  IntToStr(KeyBlue), IntToStr(KeyBonus)});
  return 0;
}

int Se::Do() {
  if (State != kSettings) return 0;
  if (!SetEdit) {
    Browse();
  } else if (SetRow <= 1) {
    EditVolume();
  } else {
    WaitForKey();
  }
  SetCol(kInfoColour, 1, 1);
  Font->D(u"Lautstärke", 400, 80, 2, 1);
  Font->D(u"Tastenbelegung", 420, 260, 2, 1);
  Btn(u"Musik", IntToStr(VolMusic), 130, SetRow == 0);
  Btn(u"Effekte", IntToStr(VolFx), 180, SetRow == 1);
  Btn(u"Masse " + (kRedCode + Chr(kIconMass)) + kPlainCode, TK::Get(KeyRed), 330, SetRow == 2);
  Btn(u"Masse " + (kBlueCode + Chr(kIconMass)) + kPlainCode, TK::Get(KeyBlue), 380, SetRow == 3);
  Btn(u"Bonus " + Chr(kIconBonus), TK::Get(KeyBonus), 430, SetRow == 4);
  Mn::Btn(u"Zurück", 400, 535, SetRow == 5);
  return 0;
}

int Se::Btn(const Str& label, const Str& value, int y, int selected) {
  SetCol(kUnselectedColour, 1, 1);
  if (selected) SetCol(kSelectedColour, 1, 1);
  if (selected && SetEdit) SetCol(kInfoColour, 1, 1);
  Font->D(label, 360, y, 1, 1);
  Font->D(value, 440, y, 0, 1);
  return 0;
}

void Se::Reset() {
  KeyFile.clear();
  VolMusic = VolFx = 0;
  KeyRed = KeyBlue = KeyBonus = 0;
  SetRow = SetEdit = 0;
}

}  // namespace zk
