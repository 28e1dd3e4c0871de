// The editor's checks before saving, and the rules for a level's name.
#include "app/editor/model/checks.h"

#include <set>
#include <utility>

#include "app/editor/model/names.h"

namespace zk {
namespace {

using namespace level_file;

// Formats a record's position as "x, y" for the messages below.
Str At(const Record& r) { return IntToStr(r.x) + u", " + IntToStr(r.y); }

// The field's bounds count as inside on all four sides.
bool Inside(const Record& r) {
  return r.x >= kFieldLeft && r.x <= kFieldRight && r.y >= kFieldTop && r.y <= kFieldBottom;
}

}  // namespace

// The counts come first, so a missing start, goal or mass is reported before any position error;
// the remaining messages follow record order.
Str CheckLevel(const std::vector<Record>& records) {
  int starts = 0, goals = 0, masses = 0;
  std::set<std::pair<int, int>> goal_spots;
  for (const Record& r : records) {
    starts += r.op == kStart;
    masses += r.op == kMass;
    goals += r.op == kGoal;
  }
  if (starts == 0) return u"Es fehlt der Start (Werkzeug S).";
  if (goals == 0) return u"Es fehlt ein Ziel (Werkzeug Z).";
  if (masses == 0) return u"Es fehlt eine Masse (Werkzeug R oder B).";
  for (const Record& r : records) {
    // Only these kinds carry a position; a polygon start record is not checked.
    const bool placed = r.op == kStart || r.op == kMass || r.op == kGoal || r.op == kCorner;
    if (placed && !Inside(r)) return u"Bei " + At(r) + u" liegt etwas außerhalb des Spielfelds.";
    // insert reports false for a spot already taken: goals at (100, 200) twice fail at the second
    // one.
    if (r.op == kGoal && !goal_spots.insert({r.x, r.y}).second) {
      return u"Bei " + At(r) + u" liegen zwei Ziele aufeinander.";
    }
  }
  // Corners are numbered as the game numbers them; a new polygon number shows up as the next
  // index, and its first corner is kept as the place to name in the message.
  PolygonNumbering numbering;
  std::vector<int> corners;
  std::vector<Record> first;
  for (const Record& r : records) {
    if (r.op == kPolygon) numbering.Start();
    if (r.op != kCorner) continue;
    const auto p = static_cast<std::size_t>(numbering.Corner());
    if (p == corners.size()) {
      corners.push_back(0);
      first.push_back(r);
    }
    ++corners[p];
  }
  for (std::size_t p = 0; p < corners.size(); ++p) {
    if (corners[p] < 2) return u"Das Polygon bei " + At(first[p]) + u" braucht mindestens zwei Ecken.";
  }
  return u"";
}

Str CheckName(const Str& name, const std::function<bool(const Str&)>& shipped) {
  if (name.empty()) return u"Das Level braucht einen Namen.";
  if (DeviceName(name)) return u"Diesen Namen hält Windows für ein Gerät frei.";
  if (shipped && shipped(name)) return u"Diesen Namen trägt schon ein Level des Spiels.";
  return u"";
}

bool NameCharacter(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ') return true;
  // Iterating the literal also yields its terminating zero, which must not match, or a zero
  // character would pass.
  for (char16_t german : u"äöüßÄÖÜ") {
    if (german != 0 && c == german) return true;
  }
  return false;
}

Str TypeIntoName(Str name, const Str& typed, const std::function<int(const Str&)>& width, int max_width) {
  for (const char16_t c : typed) {
    // Each character is judged alone: typing " x!" into "Ab" keeps the space (the name is not
    // empty), adds 'x' and drops '!', giving "Ab x".
    if (!NameCharacter(c) || (c == u' ' && name.empty()) || name.size() >= kMaxNameLength) continue;
    Str longer = name + c;
    // A character too wide is skipped, but a narrower one typed after it may still fit.
    if (width && width(longer) > max_width) continue;
    name = std::move(longer);
  }
  return name;
}

}  // namespace zk
