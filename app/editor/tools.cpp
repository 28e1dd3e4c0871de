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

// The tools' keys, in the order of Ed::Tool.
constexpr int kToolKeys[Ed::kToolCount] = {'S', 'R', 'B', 'Z', 'P', 'V'};

int Snap(int v) {
  if (!Ed::Grid) return v;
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
  Ed::Model.EndMove();
  Ed::Model.EndOpen(false);
  Ed::Tool = tool;
}

void EdTools::Input() {
  EdModel& model = Ed::Model;
  if (FixedKeys::WithCtrl('Z')) {
    if (FixedKeys::Shift ? !model.Redo() : !model.Undo()) Ed::Say(u"Nichts mehr rückgängig zu machen.");
  }
  if (FixedKeys::WithCtrl('Y') && !model.Redo()) Ed::Say(u"Nichts mehr wiederherzustellen.");
  for (int tool = 0; tool < Ed::kToolCount; ++tool) {
    if (FixedKeys::Plain(kToolKeys[tool])) Choose(tool);
  }
  // Keys 1-9 and 0 choose the groups shown as 1-9 and 10 on the masses.
  for (int digit = 0; digit <= 9; ++digit) {
    if (FixedKeys::Plain('0' + digit)) Ed::Group = digit == 0 ? 9 : digit - 1;
  }
  if (FixedKeys::Wheel != 0) Ed::Group = ((Ed::Group + FixedKeys::Wheel) % kGroups + kGroups) % kGroups;
  if (FixedKeys::Plain('G')) Ed::Grid = !Ed::Grid;
  if (FixedKeys::Hit(kKeyBackspace)) model.RemoveLastCorner();
  if ((FixedKeys::Hit(kKeyDelete) || FixedKeys::ClickRight) && !model.Moving()) {
    if (const EdHit hit = model.HitAt(FixedKeys::MouseX, FixedKeys::MouseY)) model.Delete(hit);
  }
  if (Ed::Tool == Ed::kToolMove) {
    Drag();
  } else if (FixedKeys::ClickLeft && MouseInField()) {
    Place();
  }
}

void EdTools::Place() {
  EdModel& model = Ed::Model;
  const int x = PlaceX(), y = PlaceY();
  switch (Ed::Tool) {
    case Ed::kToolStart:
      model.SetStart(x, y);
      break;
    case Ed::kToolRed:
    case Ed::kToolBlue:
      model.AddMass(x, y, Ed::Tool == Ed::kToolRed ? 0 : 1, Ed::Group);
      break;
    case Ed::kToolGoal:
      model.AddGoal(x, y);
      break;
    case Ed::kToolPolygon: {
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
  EdModel& model = Ed::Model;
  if (FixedKeys::ClickLeft && !model.Moving() && MouseInField()) {
    Grab = model.HitAt(FixedKeys::MouseX, FixedKeys::MouseY);
    if (!Grab) return;
    GrabX = PlaceX();
    GrabY = PlaceY();
    Before = model.Records();
    Moved = model.CornersTaken(Grab);
    if (Moved.empty()) Moved = {Grab.record};
    model.BeginMove();
  }
  if (!model.Moving()) return;
  // It keeps its place under the mouse: it moves by the mouse's way, on the
  // grid when the grid is on, but no further than the field's edges (under
  // the header nothing can be grabbed again), so a wall keeps its shape.
  int dx = PlaceX() - GrabX, dy = PlaceY() - GrabY;
  int low_x = -kFieldW, high_x = kFieldW, low_y = -kFieldH, high_y = kFieldH;
  for (std::size_t i : Moved) {
    low_x = std::max(low_x, kFieldLeft - Before[i].x);
    high_x = std::min(high_x, kFieldRight - Before[i].x);
    low_y = std::max(low_y, kFieldTop - Before[i].y);
    high_y = std::min(high_y, kFieldBottom - Before[i].y);
  }
  // A polygon larger than the field moves as the mouse does.
  if (low_x <= high_x) dx = std::clamp(dx, low_x, high_x);
  if (low_y <= high_y) dy = std::clamp(dy, low_y, high_y);
  for (std::size_t i : Moved) model.Move(i, Before[i].x + dx, Before[i].y + dy);
  if (!FixedKeys::HeldLeft) model.EndMove();
}

void EdTools::Reset() {
  Grab = {};
  GrabX = GrabY = 0;
  Before.clear();
  Moved.clear();
}

}  // namespace zk
