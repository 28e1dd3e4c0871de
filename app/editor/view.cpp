// The editor's picture, drawn with the game's own pictures and font.
#include "app/editor/view.h"

#include <cmath>
#include <memory>

#include "app/editor/editor.h"
#include "app/editor/solve_check.h"
#include "app/editor/tools.h"
#include "app/fixed_keys.h"
#include "platform/platform.h"
#include "text/draw_helpers.h"
#include "text/font.h"
#include "world/level.h"

namespace zk {
namespace {

using namespace level_file;

constexpr int kBarTop = 574;  // the tool bar: y 574-600
constexpr float kBarScale = 0.55f;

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
    SetCol(192, 204, 255, x % 50 == 0 ? 0.12 : 0.05, 1);
    DrawRect(static_cast<float>(x), kHeaderH, 1, kFieldH - kHeaderH);
  }
  for (int y = kHeaderH; y <= kFieldH; y += 10) {
    SetCol(192, 204, 255, y % 50 == 0 ? 0.12 : 0.05, 1);
    DrawRect(0, static_cast<float>(y), kFieldW, 1);
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::OpenPolygon() {
  const int open = Ed::Session.Model.Now().open;
  if (open < 0) return;
  const auto polygons = Ed::Session.Model.Polygons();
  if (static_cast<std::size_t>(open) >= polygons.size()) return;
  const auto& records = Ed::Session.Model.Records();
  const auto& corners = polygons[static_cast<std::size_t>(open)];
  // The corners placed so far in the colour of a selection, the first one
  // larger: a click there closes the outline.
  SetCol(255, 255, 128, 1, 1);
  for (std::size_t i : corners) DrawImageAt(TC::img, static_cast<float>(records[i].x), static_cast<float>(records[i].y), 0);
  const Record& first = records[corners.front()];
  Box(first.x, first.y, kHitCorner + 1);
  // The wall the next click would add.
  if (Ed::Session.Tool == kToolPolygon && EdTools::MouseInField()) {
    const Record& last = records[corners.back()];
    SetCol(255, 255, 128, 0.5, 1);
    Line(last.x, last.y, EdTools::PlaceX(), EdTools::PlaceY());
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Hover() {
  if (Ed::Session.Asking != EdAsk::kNone || Ed::Session.Typing() || !EdTools::MouseInField()) return;
  const auto& records = Ed::Session.Model.Records();
  const EdHit hit = Ed::Session.Model.Moving() ? Ed::Session.Drag.grab : Ed::Session.Model.HitAt(FixedKeys::MouseX, FixedKeys::MouseY);
  if (!hit || hit.record >= records.size()) return;
  SetCol(255, 255, 128, 0.8, 1);
  if (hit.kind == EdHit::kWall) {
    const auto corners = Ed::Session.Model.Corners(hit.polygon);
    for (std::size_t k = 1; k < corners.size(); ++k) {
      const Record& a = records[corners[k - 1]];
      const Record& b = records[corners[k]];
      Line(a.x, a.y, b.x, b.y);
    }
  } else {
    const int reach = hit.kind == EdHit::kStart  ? kHitStart
                      : hit.kind == EdHit::kMass ? kHitMass
                      : hit.kind == EdHit::kGoal ? kHitGoal
                                                 : kHitCorner;
    Box(records[hit.record].x, records[hit.record].y, reach + 2);
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Cursor() {
  if (Ed::Session.Asking != EdAsk::kNone || Ed::Session.Typing() || !EdTools::MouseInField()) return;
  const float x = static_cast<float>(EdTools::PlaceX()), y = static_cast<float>(EdTools::PlaceY());
  switch (Ed::Session.Tool) {
    case kToolStart:
      SetCol(255, 255, 255, 0.5, 1);
      DrawImageAt(TB::img, x, y, 0);
      break;
    case kToolRed:
    case kToolBlue:
      if (Ed::Session.Tool == kToolRed) SetCol(255, 64, 64, 0.5, 1);
      if (Ed::Session.Tool == kToolBlue) SetCol(64, 128, 255, 0.5, 1);
      DrawImageAt(TM::img, x, y, 0);
      // The group as the mass shows it.
      SetDrawScale(0.5f, 0.5f);
      Font->D(IntToStr(Ed::Session.Group + 1), static_cast<int>(x) - 1, static_cast<int>(y), 2, 2);
      break;
    case kToolGoal:
      SetCol(120, 144, 120, 0.5, 1);
      DrawImageAt(TG::img, x, y, 0);
      break;
    case kToolPolygon:
      SetCol(255, 255, 128, 0.7, 1);
      DrawImageAt(TC::img, x, y, 0);
      break;
    default:
      break;
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Header() {
  const Str& name = Ed::Session.Model.Now().name;
  if (Ed::Session.Typing()) {
    SetCol(255, 255, 128, 1, 1);
    Font->D(Ed::Session.Entry + u"_", 400, 30, 2, 1);
  } else {
    SetCol(192, 204, 255, 1, 1);
    if (name.empty()) SetCol(160, 160, 160, 1, 1);
    Font->D(name.empty() ? Str(u"Neues Level") : name, 400, 30, 2, 1);
  }
  SetCol(192, 204, 255, 1, 0.6);
  if (Ed::Session.Typing()) {
    Font->D(u"Name eintippen - Enter bestätigt, Esc bricht ab", 400, 68, 2, 1);
  } else {
    // The solver on the left, the keys that are not tools on the right
    // where the solver's line leaves room for them.
    const Str status = EdSolveCheck::Status();
    Font->D(status, 20, 68, 0, 1);
    // How far the search got: a bar under its line.
    if (const double done = EdSolveCheck::Progress(); done >= 0) {
      SetCol(0, 0, 0, 0.5, 1);
      DrawRect(20, 72, 200, 3);
      SetCol(255, 255, 128, 1, 1);
      DrawRect(20, 72, static_cast<float>(200 * done), 3);
      SetCol(192, 204, 255, 1, 0.6);
    }
    const Str keys = u"Strg+S speichern  Enter ausprobieren  Strg+Z zurück  Esc Ende";
    const int room = 760 - (status.empty() ? 0 : Font->GW(status) + 20);
    if (Font->GW(keys) <= room) Font->D(keys, 780, 68, 1, 1);
    // Unsaved changes: a star before the keys.
    if (Ed::Session.Model.Dirty()) {
      SetCol(255, 255, 128, 1, 0.6);
      Font->D(u"*", Font->GW(keys) <= room ? 772 - Font->GW(keys) : 780, 68, 1, 1);
    }
  }
  SetCol(255, 255, 255, 1, 1);
}

void EdView::Bar() {
  SetCol(0, 0, 0, 0.45, 1);
  DrawRect(0, kBarTop, kFieldW, kFieldH - kBarTop);
  struct Item {
    Str text;
    bool lit;
  };
  const Item items[] = {
      {u"S Start", Ed::Session.Tool == kToolStart},
      {u"R rote Masse", Ed::Session.Tool == kToolRed},
      {u"B blaue Masse", Ed::Session.Tool == kToolBlue},
      {u"Z Ziel", Ed::Session.Tool == kToolGoal},
      {u"P Polygon", Ed::Session.Tool == kToolPolygon},
      {u"V Verschieben", Ed::Session.Tool == kToolMove},
      {u"Gruppe " + IntToStr(Ed::Session.Group + 1), false},
      {Ed::Session.Grid ? Str(u"G Raster an") : Str(u"G Raster aus"), false},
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
    SetCol(160, 160, 160, 1, kBarScale);
    if (item.lit) SetCol(255, 255, 128, 1, kBarScale);
    Font->D(item.text, x, 594, 0, 1);
    x += Font->GW(item.text) + gap;
  }
  SetCol(255, 255, 255, 1, 1);
}

}  // namespace zk
