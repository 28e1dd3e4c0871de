// Loaders of the game's own files driven from bytes: the level file, the
// settings file and the best-times file. Results are compared with what the
// reference readers of reference.h and a record counter here expect.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/app.h"
#include "app/level_list.h"
#include "app/settings.h"
#include "fuzz/loaders.h"
#include "fuzz/reference.h"
#include "fuzz/scratch.h"
#include "base/file.h"
#include "text/key_names.h"
#include "world/level.h"

namespace zk::fuzz {
namespace {

unsigned Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

// What a level file holds, counted record by record from its bytes. The
// magic and the record sizes are written out here on purpose rather than
// taken from world/level_file.h: a mistake there must not reach the answer
// the game's reader is checked against.
struct LevelCounts {
  bool level = false;  // magic present and no record cut short
  std::size_t corners = 0, masses = 0, goals = 0;
  bool ball = false;
  int sx = 0, sy = 0;
};

LevelCounts CountRecords(std::string_view b) {
  LevelCounts out;
  if (b.size() < 4 || b.substr(0, 4) != "MVQ2") return out;
  std::size_t i = 4;
  while (i < b.size()) {
    const unsigned op = Byte(b, i++);
    static constexpr std::size_t kOperands[5] = {0, 4, 6, 4, 4};
    const std::size_t need = op < 5 ? kOperands[op] : 0;
    if (b.size() - i < need) return out;  // cut short
    if (op == 1) ++out.corners;
    if (op == 2) ++out.masses;
    if (op == 3) ++out.goals;
    if (op == 4) {
      out.ball = true;
      out.sx = static_cast<int>(Byte(b, i) | Byte(b, i + 1) << 8);
      out.sy = static_cast<int>(Byte(b, i + 2) | Byte(b, i + 3) << 8);
    }
    i += need;
  }
  out.level = true;
  return out;
}

}  // namespace

std::string Level(std::string_view bytes) {
  const Str path = FromBytes(WriteScratch("lvl/fuzz.mvq", bytes));
  const std::unique_ptr<TL> level = TL::Ld(path);
  const LevelCounts want = CountRecords(bytes);
  if (!want.level) return level ? "a file that is not a whole level loaded" : std::string();
  if (!level) return "a whole level file was rejected";
  if (level->n != u"fuzz") return "the level's name is not its file name";
  std::size_t corners = 0;
  for (const TP& p : level->ps) {
    if (p.cs.empty()) return "a polygon without corners";
    if (p.ws.size() != p.cs.size() - 1) return "a polygon's walls do not join its corners";
    corners += p.cs.size();
  }
  if (corners != want.corners) {
    return "corners: " + std::to_string(corners) + ", expected " + std::to_string(want.corners);
  }
  if (level->ms.size() != want.masses || level->gs.size() != want.goals) return "masses or goals miscounted";
  for (const TM& m : level->ms) {
    if (m.px < 0 || m.px > 65535 || m.py < 0 || m.py > 65535 || m.t < 0 || m.t > 255 || m.i < 0 || m.i > 255) {
      return "a mass out of the file's ranges";
    }
  }
  if ((level->b != nullptr) != want.ball || level->sx != want.sx || level->sy != want.sy) return "start or ball wrong";
  level->RS(0);
  if (!level->b || level->b->px != level->sx || level->b->py != level->sy) return "the reset ball is not at the start";
  return {};
}

std::string Settings(std::string_view bytes) {
  // The key-name file that a settings file usually names.
  static const bool keys_written = [] {
    WriteScratch("tasten.txt", "27\tEsc\r\n32\tLeertaste\r\n160\tShift links\r\n");
    return true;
  }();
  (void)keys_written;
  WriteScratch("settings.dat", bytes);
  ResetProgramState();
  {
    InScratchDir here;
    Se::Ld();
  }
  // Six lines; past the end of the file a line is empty.
  std::vector<Str> lines(6);
  LineSplitter split(bytes);
  std::string line;
  for (Str& l : lines) {
    if (split.Next(line)) l = FromBytes(line);
  }
  if (Se::KeyFile != lines[0]) return "KeyFile is not the first line";
  const int want[5] = {ReferenceInt(lines[1]), ReferenceInt(lines[2]), ReferenceInt(lines[3]),
                       ReferenceInt(lines[4]), ReferenceInt(lines[5])};
  const int got[5] = {Se::VolMusic, Se::VolFx, Se::KeyRed, Se::KeyBlue, Se::KeyBonus};
  if (!std::equal(got, got + 5, want)) return "a number of lines 2-6 read wrong";
  // Whatever codes the file binds, the menu must be able to show them.
  TK::Get(Se::KeyRed);
  TK::Get(Se::KeyBlue);
  TK::Get(Se::KeyBonus);
  return {};
}

std::string BestTimes(std::string_view bytes) {
  // Level names that lines can match, each with the name part of its line:
  // ordinary, with blanks, empty (lines without " > " match it), holding the
  // separator itself, ending in " >", above 255 (a line holds the low 8 bits
  // of each code), and one that no line can hold (none: it never matches).
  struct Name {
    Str n;
    std::optional<Str> stored;
  };
  static const Name kNames[] = {
      {u"01 Erster Zug", u"01 Erster Zug"}, {u"a", u"a"},         {u"", u""},
      {u"x > y", u"x > y"},                 {u"p >", u"p >"},     {u"Zur\u00fcck", u"Zur\u00fcck"},
      {u"\u0141\u00f3d\u017a", u"A\u00f3dz"}, {u"a\nb", std::nullopt},
  };
  ResetProgramState();
  for (const Name& name : kNames) {
    auto level = std::make_shared<TL>();
    level->n = name.n;
    Le::Levels.push_back(level);
  }
  WriteScratch("lvl/best.dat", bytes);
  {
    InScratchDir here;
    Le::LdB();
  }
  // Each line sets the time of the levels whose stored name is its part
  // before the last " > "; a time of 0 or less is none; the last line that
  // names a level wins. Lines that name no level are kept, in order.
  std::vector<int> want(std::size(kNames), 0);
  std::vector<Str> unlisted;
  LineSplitter split(bytes);
  for (std::string bytes_of_line; split.Next(bytes_of_line);) {
    const Str line = FromBytes(bytes_of_line);
    const auto at = line.rfind(u" > ");
    const Str name = at == Str::npos ? Str() : line.substr(0, at);
    const std::size_t from = at == Str::npos ? 2 : at + 3;
    const int time = std::max(0, ReferenceInt(from < line.size() ? line.substr(from) : Str()));
    bool named = false;
    for (std::size_t k = 0; k < std::size(kNames); ++k) {
      if (kNames[k].stored == name) {
        want[k] = time;
        named = true;
      }
    }
    if (!named) unlisted.push_back(line);
  }
  if (Le::Levels.size() != std::size(kNames)) return "reading best times changed the level list";
  for (std::size_t k = 0; k < std::size(kNames); ++k) {
    if (Le::Levels[k]->n != kNames[k].n) return "reading best times renamed a level";
    if (Le::Levels[k]->bt != want[k]) {
      return "level " + std::to_string(k) + " has time " + std::to_string(Le::Levels[k]->bt) + ", expected " +
             std::to_string(want[k]);
    }
  }
  if (Le::Unlisted != unlisted) {
    return "kept " + std::to_string(Le::Unlisted.size()) + " lines that name no level, expected " +
           std::to_string(unlisted.size());
  }
  ResetProgramState();
  return {};
}

}  // namespace zk::fuzz
