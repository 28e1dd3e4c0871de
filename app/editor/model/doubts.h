// What the editor can see for itself that keeps a level from being solved,
// in the words it shows when the solver found nothing and when a level is
// saved unchecked: a start that touches an obstacle (the attempt fails at
// once), no mass in play at the start (nothing ever pulls the ball), masses
// whose group never comes into play (a group before theirs has no mass; a
// group number carried over from another level), and goals that no way
// reaches from the start, walled in by polygons (the ball, as the game
// tests it for touching, fits through no gap there; only a ball so fast that
// it skips a wall between two steps could). The editor cannot tell which
// colour a goal needs: no doubt about that. Depends on world/ (the level
// built from the records and its touch tests).
#pragma once

#include <vector>

#include "base/str.h"
#include "world/level_file.h"

namespace zk {

struct EdDoubt {
  Str text;  // German, short enough for a line of the message panel
  int x = 0, y = 0;  // where: the object it is about, pixels
};

// The doubts about a level, in the order above; none when the editor sees
// nothing wrong.
std::vector<EdDoubt> LevelDoubts(const std::vector<level_file::Record>& records);

}  // namespace zk
