// Level list building and the best-times file. Lines of best.dat are Latin-1
// (WriteLine), so a level's name is compared in the form a line stores it.
#include "app/level_list.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/editor/editor.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/player_files.h"
#include "app/sound.h"
#include "app/watch.h"
#include "text/draw_helpers.h"
#include "base/file.h"
#include "text/font.h"

namespace zk {
namespace {

// A name as a line of best.dat gives it back (WriteLine keeps the low 8 bits
// of each code, ReadLine makes each byte a code again), or none when the
// name cannot be a line: a byte 10 or 0 would end the line when it is read,
// and a 13 would be dropped.
std::optional<Str> StoredName(const Str& n) {
  const std::string bytes = ToBytes(n);
  if (bytes.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) return std::nullopt;
  return FromBytes(bytes);
}

// The name for a message line: UTF-8, control codes as \xNN.
std::string Shown(const Str& n) {
  std::string out;
  for (const char16_t c : n) {
    if (c < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
      out += hex;
    } else {
      out += ToUtf8(Str(1, c));
    }
  }
  return out;
}

// The better of two best times: any time beats none (0), a lower one a
// higher one.
int Better(int a, int b) {
  if (a <= 0) return std::max(b, 0);
  if (b <= 0) return a;
  return std::min(a, b);
}

// A line of best.dat: the name before the last " > " (a name may hold the
// separator, the number never does) and the time behind it; a time of 0 or
// less could never be beaten: it is none.
struct BestLine {
  Str line, name;
  int time;
};
BestLine ParseBestLine(const Str& line) {
  const std::size_t found = line.rfind(u" > ");
  const int at = found == Str::npos ? -1 : static_cast<int>(found);
  return {line, Slice(line, 0, at), std::max(0, StrToInt(Slice(line, at + 3, static_cast<int>(line.size()))))};
}

// The lines of best.dat as the file holds them now; none when it cannot be
// opened.
std::optional<std::vector<BestLine>> ReadBestLines() {
  std::unique_ptr<Stream> file = OpenPlayerFile(BestTimesFile());
  if (!file) return std::nullopt;
  std::vector<BestLine> lines;
  while (!file->Eof()) lines.push_back(ParseBestLine(file->ReadLine()));
  file->Close();
  return lines;
}

}  // namespace

int Le::Ld() {
  Levels.clear();
  Files.clear();
  // Every entry is tried; the best-times file and sub-folders are not levels.
  // Entries are opened by the bytes the listing gave: a backslash in them is
  // part of the name, and a name that is no valid UTF-8 is still found.
  std::vector<bool> own;
  std::set<Str> own_names;
  for (const LevelFile& file : LevelFiles()) {
    std::unique_ptr<TL> level = TL::LdOs(file.path);
    if (!level) continue;
    if (file.own) own_names.insert(level->n);
    own.push_back(file.own);
    Levels.push_back(std::move(level));
    Files.push_back(file);
  }
  // A level of the player's own replaces a shipped level of the same name.
  for (std::size_t i = Levels.size(); i-- > 0;) {
    if (!own[i] && own_names.count(Levels[i]->n)) {
      Levels.erase(Levels.begin() + static_cast<std::ptrdiff_t>(i));
      Files.erase(Files.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // A list rebuilt with fewer levels must not leave the selection past its end.
  if (LvlSel < 0 || static_cast<std::size_t>(LvlSel) >= Levels.size()) LvlSel = 0;
  return 0;
}

int Le::LdB() {
  Unlisted.clear();
  std::vector<std::optional<Str>> stored;
  for (const auto& level : Levels) stored.push_back(StoredName(level->n));
  if (const auto lines = ReadBestLines()) {
    for (const BestLine& line : *lines) {
      bool listed = false;
      for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (stored[i] && *stored[i] == line.name) {
          Levels[i]->bt = line.time;
          listed = true;
        }
      }
      if (!listed) Unlisted.push_back(line.line);
    }
  }
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    const auto kept = Unsaved.find(Levels[i]->n);
    if (!stored[i] && kept != Unsaved.end()) Levels[i]->bt = kept->second;
  }
  return 0;
}

int Le::SvB() {
  SaveBest();
  return 0;
}

bool Le::SaveBest() {
  // Another copy of the game may have saved since this one read the file:
  // every name keeps the better of the two times, and the list shows it.
  if (const auto now = ReadBestLines()) {
    Unlisted.clear();
    for (const BestLine& line : *now) {
      if (forget_ && StoredName(*forget_) == line.name) continue;
      bool listed = false;
      for (const auto& level : Levels) {
        if (StoredName(level->n) == line.name) {
          level->bt = Better(level->bt, line.time);
          listed = true;
        }
      }
      if (!listed) Unlisted.push_back(line.line);
    }
  }
  std::vector<Str> lines;
  for (const auto& level : Levels) {
    if (StoredName(level->n)) {
      lines.push_back(level->n + u" > " + IntToStr(level->bt));
      continue;
    }
    if (level->bt <= 0) continue;
    // Said once for each new time that only the running program keeps.
    const auto [kept, added] = Unsaved.try_emplace(level->n, level->bt);
    if (!added && kept->second == level->bt) continue;
    kept->second = level->bt;
    std::fprintf(stderr,
                 "Zugkraft: the best time of level %s is not saved: its name cannot be a line of lvl/best.dat\n",
                 Shown(level->n).c_str());
  }
  lines.insert(lines.end(), Unlisted.begin(), Unlisted.end());
  return SavePlayerFile(BestTimesFile(), lines);
}

void Le::Forget(const Str& name) {
  for (const auto& level : Levels) {
    if (level->n == name) level->bt = 0;
  }
  const std::optional<Str> stored = StoredName(name);
  const auto named = [&stored](const Str& line) { return stored && ParseBestLine(line).name == *stored; };
  Unlisted.erase(std::remove_if(Unlisted.begin(), Unlisted.end(), named), Unlisted.end());
  Unsaved.erase(name);
  forget_ = &name;
  SaveBest();
  forget_ = nullptr;
}

int Le::Do() {
  if (State != kLevelList) return 0;
  // The player's own levels: new, edit, delete (the editor's keys).
  const int editor = Ed::ListKeys();
  if (!Levels.empty()) {
    const int count = static_cast<int>(Levels.size());
    const int d = HitRight - HitLeft;
    if (editor) {
      // The editor's keys had this frame's press.
    } else if (d != 0) {
      LvlSel = ((LvlSel + d) % count + count) % count;
      Sd::P(kFxSelect);
    } else if (HitEnter) {
      Start(LvlSel);
      // The game runs in this same frame, waiting for its first key.
      State = kGame;
      Sd::P(kFxAccept);
    } else if (HitWatch && Watch::Start(LvlSel)) {
      State = kGame;
      Sd::P(kFxAccept);
    }
    const TL& level = *Levels[static_cast<std::size_t>(LvlSel)];
    level.Dr();
    SetColor(kInfoColour.r, kInfoColour.g, kInfoColour.b);
    Font->D(level.n, 400, 30, 2, 1);
    Font->D(u"Bestzeit: " + Ga::TS(level.bt), 400, 70, 2, 1);
    Watch::Hint(LvlSel);
  }
  if (HitEsc && !editor) {
    State = kMainMenu;
    Sd::P(kFxBack);
  }
  if (!Ed::ListPanel()) Panel(u"wähle ein Level", u"drücke Enter, um zu starten");
  return 0;
}

int Le::Start(int i) {
  LvlSel = i;
  Ga::Play(Levels[static_cast<std::size_t>(i)], kLevelList);
  return 0;
}

int Le::Next() {
  if (static_cast<std::size_t>(LvlSel + 1) == Levels.size()) {
    LvlSel = 0;
    return 0;
  }
  Start(LvlSel + 1);
  return 1;
}

int Le::Record(int ticks) {
  if (LvlSel < 0 || static_cast<std::size_t>(LvlSel) >= Levels.size()) return 0;
  TL& level = *Levels[static_cast<std::size_t>(LvlSel)];
  if (ticks < level.bt || level.bt == 0) {
    level.bt = ticks;
    // Kept when the file now holds ticks: another copy may hold a better one.
    return SaveBest() && StoredName(level.n) && level.bt == ticks ? 1 : 0;
  }
  return 0;
}

void Le::Reset() {
  Levels.clear();
  Files.clear();
  LvlSel = 0;
  Unlisted.clear();
  Unsaved.clear();
}

}  // namespace zk
