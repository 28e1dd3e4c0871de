// Level list building and the best-times file.
#include "app/level_list.h"

#include "app/game_screen.h"
#include "app/globals.h"
#include "app/save_file.h"
#include "app/sound.h"
#include "text/draw_helpers.h"
#include "text/file.h"
#include "text/font.h"

namespace zk {

int Le::Ld() {
  Levels.clear();
  // Every entry is tried; the best-times file and sub-folders are not levels.
  for (const Str& name : ListDir(u"lvl/")) {
    std::unique_ptr<TL> level = TL::Ld(u"lvl/" + name);
    if (level) Levels.push_back(std::move(level));
  }
  // A list rebuilt with fewer levels must not leave the selection past its end.
  if (LvlSel < 0 || static_cast<std::size_t>(LvlSel) >= Levels.size()) LvlSel = 0;
  return 0;
}

int Le::LdB() {
  std::unique_ptr<Stream> file = Stream::OpenRead(u"lvl/best.dat");
  if (!file) return 0;
  while (!file->Eof()) {
    const Str line = file->ReadLine();
    const int at = Find(line, u" > ", 0);
    const Str name = Slice(line, 0, at);
    const int time = StrToInt(Slice(line, at + 3, static_cast<int>(line.size())));
    for (auto& level : Levels) {
      if (Compare(level->n, name) == 0) level->bt = time;
    }
  }
  file->Close();
  return 0;
}

int Le::SvB() {
  std::vector<Str> lines;
  for (const auto& level : Levels) lines.push_back(level->n + u" > " + IntToStr(level->bt));
  SaveLines(u"lvl/best.dat", lines);
  return 0;
}

int Le::Do() {
  if (State != kLevelList) return 0;
  if (!Levels.empty()) {
    const int count = static_cast<int>(Levels.size());
    const int d = HitRight - HitLeft;
    if (d != 0) {
      LvlSel = ((LvlSel + d) % count + count) % count;
      Sd::P(3);
    } else if (HitEnter) {
      Ga::CurLvl = Levels[static_cast<std::size_t>(LvlSel)];
      Ga::Re();
      Ga::BackState = kLevelList;
      // The game runs in this same frame, waiting for its first key.
      State = kGame;
      Sd::P(0);
    }
    const TL& level = *Levels[static_cast<std::size_t>(LvlSel)];
    level.Dr();
    SetColor(192, 204, 255);
    Font->D(level.n, 400, 30, 2, 1);
    Font->D(u"Bestzeit: " + Ga::TS(level.bt), 400, 70, 2, 1);
  }
  if (HitEsc) {
    State = kMainMenu;
    Sd::P(4);
  }
  Panel(u"wähle ein Level", u"drücke Enter, um zu starten");
  return 0;
}

void Le::Reset() {
  Levels.clear();
  LvlSel = 0;
}

}  // namespace zk
