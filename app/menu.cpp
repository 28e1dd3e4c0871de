// Main menu: input, help text, key lines and buttons.
#include "app/menu.h"

#include "app/app.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/settings.h"
#include "app/sound.h"
#include "text/draw_helpers.h"
#include "base/file.h"
#include "text/font.h"
#include "text/key_names.h"

namespace zk {
namespace {

void Input() {
  const int d = HitRight - HitLeft;
  if (d != 0) {
    // Wraps both ways: right on "beenden" gives "spielen".
    Mn::MenuSel = ((Mn::MenuSel + d) % 3 + 3) % 3;
    Sd::P(kFxSelect);
  } else if (HitEnter) {
    switch (Mn::MenuSel) {
      case 0:
        Le::Ld();
        Le::LdB();
        State = -kLevelList;
        Sd::P(kFxAccept);
        break;
      case 1:
        State = -kSettings;
        Sd::P(kFxAccept);
        break;
      default:
        A::Quit(0);
    }
  } else if (HitEsc) {
    A::Quit(0);
  }
}

// Lines end at a line feed, and the one character before it (the carriage
// return of a CR LF file) is dropped too; the text after the last line feed
// is the last line.
void DrawHelpText() {
  const Str& text = Mn::MenuText;
  int pos = 0;
  int y = 50;
  for (;;) {
    const int lf = Find(text, u"\n", pos);
    if (lf < 0) {
      Font->D(Slice(text, pos, static_cast<int>(text.size())), 400, y, 2, 1);
      break;
    }
    Font->D(Slice(text, pos, lf - 1), 400, y, 2, 1);
    pos = lf + 1;
    y += 30;
  }
}

}  // namespace

int Mn::Ld() {
  BtnImg = TImage::Load(u"gfx/btn.png", -1);
  CentreImageHandle(BtnImg);
  Str text = LoadText(u"menu.dat");
  text = Replace(text, u"#b", Chr(kIconBall));
  text = Replace(text, u"#g", Chr(kIconGoal));
  text = Replace(text, u"#m", Chr(kIconMass));
  text = Replace(text, u"#x", Chr(kIconBonus));
  MenuText = text;
  return 0;
}

int Mn::Do() {
  if (State != kMainMenu) return 0;
  Input();
  SetCol(kInfoColour, 1, 0.8);
  DrawHelpText();
  Font->D(u"Steuerung:", 400, 420, 2, 1);
  SetDrawScale(1, 1);
  Font->D(kRedCode + Chr(kIconMass) + u" " + kPlainCode + TK::Get(Se::KeyRed), 160, 450, 2, 1);
  Font->D(kBlueCode + Chr(kIconMass) + u" " + kPlainCode + TK::Get(Se::KeyBlue), 400, 450, 2, 1);
  Font->D(Chr(kIconBonus) + u" " + TK::Get(Se::KeyBonus), 640, 450, 2, 1);
  Btn(u"spielen", 160, 535, MenuSel == 0);
  Btn(u"optionen", 400, 535, MenuSel == 1);
  Btn(u"beenden", 640, 535, MenuSel == 2);
  return 0;
}

int Mn::Btn(const Str& text, int x, int y, int selected) {
  SetCol(kUnselectedColour, 1, 1);
  if (selected) SetCol(kSelectedColour, 1, 1);
  DrawImageAt(BtnImg, static_cast<float>(x), static_cast<float>(y), 0);
  Font->D(text, x, y, 2, 2);
  return 0;
}

void Mn::Reset() {
  BtnImg = nullptr;
  MenuText.clear();
  MenuSel = 0;
}

}  // namespace zk
