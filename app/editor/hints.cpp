// The header's words for the mouse and the keys.
#include "app/editor/hints.h"

namespace zk {

// Picks one line by precedence: an open polygon under the polygon tool first, then the object
// under the mouse, then the chosen tool alone.
Str EdHints::Mouse(const EdSession& s, const EdHit& hover) {
  const bool open = s.Model.Now().open >= 0;
  // Drawing a polygon, the next click counts most, wherever the mouse is.
  if (s.Tool == kToolPolygon && open) {
    return u"Klick: nächste Ecke  Klick auf die erste Ecke: Umriss schließen  Rücktaste: letzte Ecke weg";
  }
  // Over an object: what deleting takes, and with tool V what dragging moves.
  struct Over {
    const char16_t* deletes;  // with the other tools
    const char16_t* moves;    // with tool V
  };
  // Rows are indexed by hover.kind, so their order has to follow the kinds' values; row 0 holds
  // empty strings, and the texts of rows 1 to 5 name the start, a mass, a goal, a corner and a
  // wall.
  static const Over over[] = {
      {u"", u""},
      {u"Entf oder Rechtsklick löscht den Start.", u"Ziehen verschiebt den Start, Entf oder Rechtsklick löscht ihn."},
      {u"Entf oder Rechtsklick löscht diese Masse.", u"Ziehen verschiebt die Masse, Entf oder Rechtsklick löscht sie."},
      {u"Entf oder Rechtsklick löscht dieses Ziel.", u"Ziehen verschiebt das Ziel, Entf oder Rechtsklick löscht es."},
      {u"Entf oder Rechtsklick löscht diese Ecke, mit Umschalt das ganze Polygon.",
       u"Ziehen verschiebt die Ecke, Entf oder Rechtsklick löscht sie (mit Umschalt das Polygon)."},
      {u"Entf oder Rechtsklick löscht diese Wand, mit Umschalt das ganze Polygon.",
       u"Ziehen verschiebt das Polygon, Entf oder Rechtsklick löscht die Wand (mit Umschalt alles)."},
  };
  // Tool V gets the moving text; every other tool gets the deleting one.
  if (hover) return s.Tool == kToolMove ? over[hover.kind].moves : over[hover.kind].deletes;
  // Group is shown one-based: a Group of 0 reads "Gruppe 1".
  const Str group = IntToStr(s.Group + 1);
  switch (s.Tool) {
    case kToolStart:
      return u"Klick setzt den Start.";
    case kToolRed:
      return u"Klick setzt eine rote Masse der Gruppe " + group + u". Ziffern oder Mausrad wählen die Gruppe.";
    case kToolBlue:
      return u"Klick setzt eine blaue Masse der Gruppe " + group + u". Ziffern oder Mausrad wählen die Gruppe.";
    case kToolGoal:
      return u"Klick setzt ein Ziel.";
    case kToolPolygon:
      return u"Klick setzt die erste Ecke eines Polygons.";
    case kToolMove:
      return u"Ziehen verschiebt, was unter der Maus ist; eine Wand nimmt ihr Polygon mit.";
    // Any tool not listed gets an empty hint.
    default:
      return u"";
  }
}

Str EdHints::Keys(const EdSession& s) {
  // While a line is open (open >= 0), Enter and Escape end it, so the header leaves out saving,
  // trying and leaving.
  if (s.Model.Now().open >= 0) return u"Enter oder Esc beenden die Linie  Strg+Z rückgängig  Strg+Y wiederholen";
  return u"Strg+S speichern  Enter ausprobieren  Strg+Z rückgängig  Strg+Y wiederholen  Esc zur Liste";
}

}  // namespace zk
