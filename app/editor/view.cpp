// The editor's picture, drawn with the game's own pictures, font and colours.
#include "app/editor/view.h"

#include <cmath>
#include <memory>

#include "app/editor/editor.h"
#include "app/editor/hints.h"
#include "app/editor/solve_check.h"
#include "app/editor/tools.h"
#include "app/fixed_keys.h"
#include "platform/platform.h"
#include "text/colours.h"
#include "text/draw_helpers.h"
#include "text/font.h"
#include "world/level.h"

namespace zk {
namespace {

using namespace level_file;

constexpr int kBarTop = 574;  // the tool bar: y 574-600
constexpr float kBarScale = 0.55f;
// The header band's small lines (bottom lines, pixels) and their scale: the
// solver, the mouse, the keys.
constexpr int kSolverLine = 47, kMouseLine = 61, kKeysLine = 75;
constexpr double kLineScale = 0.55;

// A line from (x1, y1) to (x2, y2) in the wall's picture, in the current
// colour and alpha.
void Line(int x1, int y1, int x2, int y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length < 1) return;
  // The picture's middle 120 pixels stretch from end to end, as a wall's.
  SetDrawScale(static_cast<float>(length / 119.9), 1);
  SetDrawRotation(static_cast<float>(std::atan2(dy, dx) * 180.0 / M_PI));
  DrawImageAt(TW::img, static_cast<float>(x1), static_cast<float>(y1), 0);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
}

// An empty square of side 2 * r around (x, y).
void Box(int x, int y, int r) {
  DrawRect(static_cast<float>(x - r), static_cast<float>(y - r), static_cast<float>(2 * r), 1);
  DrawRect(static_cast<float>(x - r), static_cast<float>(y + r - 1), static_cast<float>(2 * r), 1);
  DrawRect(static_cast<float>(x - r), static_cast<float>(y - r), 1, static_cast<float>(2 * r));
  DrawRect(static_cast<float>(x + r - 1), static_cast<float>(y - r), 1, static_cast<float>(2 * r));
}

// The mouse may act on the field: no question, no name being typed.
bool MouseActs(const EdSession& s) { return s.Asking == EdAsk::kNone && !s.Typing() && EdTools::MouseInField(); }

// What lies under the mouse: what a drag holds while it lasts.
EdHit UnderMouse(const EdSession& s) {
  if (!MouseActs(s)) return {};
  return s.Model.Moving() ? s.Drag.grab : s.Model.HitAt(FixedKeys::MouseX, FixedKeys::MouseY);
}

}  // namespace

void EdView::Draw() {
  EdSession& s = Ed::Session;
  EdPicture& picture = s.Picture;
  // Built again only when the level changed since.
  if (!picture.level || picture.revision != s.Model.Revision()) {
    picture.level = TL::FromRecords(s.Model.Records(), s.Model.Now().name);
    // As the attempt starts: corners lit, the first group of each colour ready.
    picture.level->Re();
    picture.revision = s.Model.Revision();
    ++picture.builds;
  }
  if (s.Grid) Grid();
  picture.level->Dr();
  OpenPolygon();
  Hover();
  Cursor();
  Header();
  Bar();
  if (s.Asking == EdAsk::kDiscard || s.Asking == EdAsk::kClose) {
    Panel(u"Änderungen verwerfen? (J/N)", u"");
  } else if (s.Asking == EdAsk::kOverwrite) {
    Panel(u"Ein eigenes Level heißt schon so. Ersetzen? (J/N)", u"");
  } else if (s.MessageFrames > 0) {
    Panel(s.Message, s.MessageHint);
  }
}

void EdView::Grid() {
  // Faint lines every 10 pixels, a little stronger every 50.
  for (int x = 0; x <= kFieldW; x += 10) {
    SetCol(kInfoColour, x % 50 == 0 ? 0.12 : 0.05, 1);
    DrawRect(static_cast<float>(x), kHeaderH, 1, kFieldH - kHeaderH);
  }
  for (int y = kHeaderH; y <= kFieldH; y += 10) {
    SetCol(kInfoColour, y % 50 == 0 ? 0.12 : 0.05, 1);
    DrawRect(0, static_cast<float>(y), kFieldW, 1);
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::OpenPolygon() {
  const EdSession& s = Ed::Session;
  const auto corners = s.Model.Corners(s.Model.Now().open);
  if (corners.empty()) return;
  const auto& records = s.Model.Records();
  // The corners placed so far in the colour of a selection, the first one
  // in a box: a click there closes the outline.
  SetCol(kSelectedColour, 1, 1);
  for (std::size_t i : corners) DrawImageAt(TC::img, static_cast<float>(records[i].x), static_cast<float>(records[i].y), 0);
  const Record& first = records[corners.front()];
  Box(first.x, first.y, kHitCorner + 1);
  // The wall the next click would add.
  if (s.Tool == kToolPolygon && MouseActs(s)) {
    const Record& last = records[corners.back()];
    SetCol(kSelectedColour, 0.5, 1);
    Line(last.x, last.y, EdTools::PlaceX(), EdTools::PlaceY());
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Hover() {
  const EdSession& s = Ed::Session;
  const EdHit hit = UnderMouse(s);
  const auto& records = s.Model.Records();
  if (!hit || hit.record >= records.size()) return;
  SetCol(kSelectedColour, 0.8, 1);
  if (hit.kind == EdHit::kWall || hit.kind == EdHit::kCorner) {
    // What a click would take: a drag moves a wall's whole polygon; Entf
    // takes one corner or one wall, with Shift the polygon.
    const auto corners = s.Model.Corners(hit.polygon);
    const bool whole = s.Tool == kToolMove ? hit.kind == EdHit::kWall : FixedKeys::Shift != 0;
    for (std::size_t k = 1; k < corners.size(); ++k) {
      if (!whole && (hit.kind == EdHit::kCorner || corners[k - 1] != hit.record)) continue;
      const Record& a = records[corners[k - 1]];
      const Record& b = records[corners[k]];
      Line(a.x, a.y, b.x, b.y);
    }
    if (hit.kind == EdHit::kCorner) Box(records[hit.record].x, records[hit.record].y, kHitCorner + 2);
  } else {
    const int reach = hit.kind == EdHit::kStart ? kHitStart : hit.kind == EdHit::kMass ? kHitMass : kHitGoal;
    Box(records[hit.record].x, records[hit.record].y, reach + 2);
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Cursor() {
  const EdSession& s = Ed::Session;
  if (!MouseActs(s)) return;
  const float x = static_cast<float>(EdTools::PlaceX()), y = static_cast<float>(EdTools::PlaceY());
  switch (s.Tool) {
    case kToolStart:
      SetCol(kBallInPlay, 0.5, 1);
      DrawImageAt(TB::img, x, y, 0);
      break;
    case kToolRed:
    case kToolBlue:
      SetCol(s.Tool == kToolRed ? kRedMass[TM::kAvailable] : kBlueMass[TM::kAvailable], 0.5, 1);
      DrawImageAt(TM::img, x, y, 0);
      // The group as the mass shows it.
      SetDrawScale(0.5f, 0.5f);
      Font->D(IntToStr(s.Group + 1), static_cast<int>(x) - 1, static_cast<int>(y), 2, 2);
      break;
    case kToolGoal:
      SetCol(kGoalOpen, 0.5, 1);
      DrawImageAt(TG::img, x, y, 0);
      break;
    case kToolPolygon:
      SetCol(kSelectedColour, 0.7, 1);
      DrawImageAt(TC::img, x, y, 0);
      break;
    default:
      break;
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Header() {
  const EdSession& s = Ed::Session;
  const Str& name = s.Model.Now().name;
  if (s.Typing()) {
    SetCol(kSelectedColour, 1, 1);
    Font->D(s.Entry + u"_", 400, 30, 2, 1);
    SetCol(kInfoColour, 1, kLineScale);
    Font->D(u"Name eintippen - Enter bestätigt, Esc bricht ab", 400, kSolverLine, 2, 1);
    SetCol(255, 255, 255, 1, 1);
    return;
  }
  const Str shown = name.empty() ? Str(u"Neues Level") : name;
  SetCol(name.empty() ? kUnselectedColour : kInfoColour, 1, 1);
  Font->D(shown, 400, 30, 2, 1);
  // Unsaved changes: a star after the name.
  if (s.Model.Dirty()) {
    SetCol(kSelectedColour, 1, 1);
    Font->D(u"*", 400 + (Font->GW(shown) + 1) / 2 + 6, 30, 0, 1);
  }
  SetCol(kInfoColour, 1, kLineScale);
  const Str status = EdSolveCheck::Status();
  Font->D(status, 20, kSolverLine, 0, 1);
  // How far the search got: a bar after its line.
  if (const double done = EdSolveCheck::Progress(); done >= 0) {
    const float x = static_cast<float>(20 + Font->GW(status) + 12);
    SetCol(0, 0, 0, 0.5, 1);
    DrawRect(x, kSolverLine - 6, 120, 3);
    SetCol(kSelectedColour, 1, 1);
    DrawRect(x, kSolverLine - 6, static_cast<float>(120 * done), 3);
  }
  SetCol(kInfoColour, 1, kLineScale);
  Font->D(EdHints::Mouse(s, UnderMouse(s)), 20, kMouseLine, 0, 1);
  Font->D(EdHints::Keys(s), 20, kKeysLine, 0, 1);
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Bar() {
  const EdSession& s = Ed::Session;
  SetCol(0, 0, 0, 0.45, 1);
  DrawRect(0, kBarTop, kFieldW, kFieldH - kBarTop);
  struct Item {
    Str text;
    bool lit;
  };
  const Item items[] = {
      {u"S Start", s.Tool == kToolStart},
      {u"R rote Masse", s.Tool == kToolRed},
      {u"B blaue Masse", s.Tool == kToolBlue},
      {u"Z Ziel", s.Tool == kToolGoal},
      {u"P Polygon", s.Tool == kToolPolygon},
      {u"V Verschieben", s.Tool == kToolMove},
      {u"Gruppe " + IntToStr(s.Group + 1), false},
      {s.Grid ? Str(u"G Raster an") : Str(u"G Raster aus"), false},
      {u"L Lösbar?", EdSolveCheck::Running()},
  };
  SetCol(255, 255, 255, 1, kBarScale);
  int total = 0;
  for (const Item& item : items) total += Font->GW(item.text);
  // Spread evenly over the width, 10 pixels from either edge.
  const int count = static_cast<int>(std::size(items));
  const int gap = (kFieldW - 20 - total) / (count - 1);
  int x = 10;
  for (const Item& item : items) {
    SetCol(item.lit ? kSelectedColour : kUnselectedColour, 1, kBarScale);
    Font->D(item.text, x, 594, 0, 1);
    x += Font->GW(item.text) + gap;
  }
  SetCol(255, 255, 255, 1, 1);
}

}  // namespace zk
