// The editor's tools on the field and the keys that change the level.
#include "app/editor/tools.h"

#include <algorithm>
#include <vector>

#include "app/editor/model/checks.h"
#include "app/editor/editor.h"
#include "app/fixed_keys.h"
#include "platform/platform.h"

namespace zk {
namespace {

using namespace level_file;

constexpr int kGridStep = 10;  // pixels
constexpr int kGroups = 10;    // mass groups 0-9

// The tools' keys, in the order of EdTool.
constexpr int kToolKeys[kToolCount] = {'S', 'R', 'B', 'Z', 'P', 'V'};

int Snap(int v) {
  if (!Ed::Session.Grid) return v;
  return (v + kGridStep / 2) / kGridStep * kGridStep;
}

int Clamp(int v, int high) { return std::clamp(v, 0, high); }

}  // namespace

int EdTools::PlaceX() { return Clamp(Snap(Clamp(FixedKeys::MouseX, kFieldW)), kFieldW); }
int EdTools::PlaceY() { return Clamp(Snap(Clamp(FixedKeys::MouseY, kFieldH)), kFieldH); }

bool EdTools::MouseInField() {
  return FixedKeys::MouseX >= 0 && FixedKeys::MouseX < kFieldW && FixedKeys::MouseY >= kHeaderH &&
         FixedKeys::MouseY < kFieldH;
}

void EdTools::Choose(int tool) {
  Ed::Session.Model.EndMove();
  Ed::Session.Model.EndOpen(false);
  Ed::Session.Tool = tool;
}

void EdTools::Input() {
  EdSession& s = Ed::Session;
  EdModel& model = s.Model;
  if (FixedKeys::WithCtrl('Z')) {
    if (FixedKeys::Shift ? !model.Redo() : !model.Undo()) Ed::Say(u"Nichts mehr rückgängig zu machen.");
  }
  if (FixedKeys::WithCtrl('Y') && !model.Redo()) Ed::Say(u"Nichts mehr wiederherzustellen.");
  for (int tool = 0; tool < kToolCount; ++tool) {
    if (FixedKeys::Plain(kToolKeys[tool])) Choose(tool);
  }
  // Keys 1-9 and 0 choose the groups shown as 1-9 and 10 on the masses.
  for (int digit = 0; digit <= 9; ++digit) {
    if (FixedKeys::Plain('0' + digit)) s.Group = digit == 0 ? 9 : digit - 1;
  }
  if (FixedKeys::Wheel != 0) s.Group = ((s.Group + FixedKeys::Wheel) % kGroups + kGroups) % kGroups;
  if (FixedKeys::Plain('G')) s.Grid = !s.Grid;
  if (FixedKeys::Hit(kKeyBackspace)) model.RemoveLastCorner();
  if ((FixedKeys::Hit(kKeyDelete) || FixedKeys::ClickRight) && !model.Moving()) {
    const EdHit hit = model.HitAt(FixedKeys::MouseX, FixedKeys::MouseY);
    // With Shift a polygon goes whole; otherwise one corner or one wall.
    if (FixedKeys::Shift && (hit.kind == EdHit::kCorner || hit.kind == EdHit::kWall)) {
      model.DeletePolygon(hit);
    } else {
      model.Delete(hit);
    }
  }
  if (s.Tool == kToolMove) {
    Drag();
  } else if (FixedKeys::ClickLeft && MouseInField()) {
    Place();
  }
}

void EdTools::Place() {
  const EdSession& s = Ed::Session;
  EdModel& model = Ed::Session.Model;
  const int x = PlaceX(), y = PlaceY();
  switch (s.Tool) {
    case kToolStart:
      model.SetStart(x, y);
      break;
    case kToolRed:
    case kToolBlue:
      model.AddMass(x, y, s.Tool == kToolRed ? 0 : 1, s.Group);
      break;
    case kToolGoal:
      model.AddGoal(x, y);
      break;
    case kToolPolygon: {
      const int open = model.Now().open;
      if (open >= 0) {
        const auto corners = model.Corners(open);
        const Record& first = model.Records()[corners.front()];
        const Record& last = model.Records()[corners.back()];
        // A click on the first corner closes the outline (three corners at
        // least); a second click on the last one adds nothing.
        const int dx = FixedKeys::MouseX - first.x, dy = FixedKeys::MouseY - first.y;
        if (corners.size() >= 3 && dx * dx + dy * dy <= kHitCorner * kHitCorner) {
          model.EndOpen(true);
          break;
        }
        if (last.x == x && last.y == y) break;
      }
      model.AddCorner(x, y);
      break;
    }
    default:
      break;
  }
}

void EdTools::Drag() {
  EdDrag& drag = Ed::Session.Drag;
  EdModel& model = Ed::Session.Model;
  if (FixedKeys::ClickLeft && !model.Moving() && MouseInField()) {
    drag.grab = model.HitAt(FixedKeys::MouseX, FixedKeys::MouseY);
    if (!drag.grab) return;
    drag.x = PlaceX();
    drag.y = PlaceY();
    drag.before = model.Records();
    drag.moved = model.CornersTaken(drag.grab);
    if (drag.moved.empty()) drag.moved = {drag.grab.record};
    model.BeginMove();
  }
  if (!model.Moving()) return;
  // It keeps its place under the mouse: it moves by the mouse's way, on the
  // grid when the grid is on, but no further than the field's edges (under
  // the header nothing can be grabbed again), so a wall keeps its shape.
  int dx = PlaceX() - drag.x, dy = PlaceY() - drag.y;
  int low_x = -kFieldW, high_x = kFieldW, low_y = -kFieldH, high_y = kFieldH;
  for (std::size_t i : drag.moved) {
    low_x = std::max(low_x, kFieldLeft - drag.before[i].x);
    high_x = std::min(high_x, kFieldRight - drag.before[i].x);
    low_y = std::max(low_y, kFieldTop - drag.before[i].y);
    high_y = std::min(high_y, kFieldBottom - drag.before[i].y);
  }
  // A polygon larger than the field moves as the mouse does.
  if (low_x <= high_x) dx = std::clamp(dx, low_x, high_x);
  if (low_y <= high_y) dy = std::clamp(dy, low_y, high_y);
  for (std::size_t i : drag.moved) model.Move(i, drag.before[i].x + dx, drag.before[i].y + dy);
  if (!FixedKeys::HeldLeft) model.EndMove();
}

}  // namespace zk
