// The records of a level in the form the editor keeps them, the polygons
// they make by the game's own numbering (level_file::PolygonNumbering), and
// two levels compared by what the game builds of them rather than by their
// bytes. Depends on world/level_file.h.
#pragma once

#include <cstddef>
#include <vector>

#include "world/level_file.h"

namespace zk {

// The records in the form the editor keeps: every polygon start followed by
// at least one corner, no corner before the first start. Records already in
// that form come back unchanged; others are rebuilt (masses, goals, starts
// and skipped opcodes in their order, then each polygon with its corners),
// which gives the same level.
std::vector<level_file::Record> EditorForm(const std::vector<level_file::Record>& records);

// The corner records of each polygon, by polygon number, in order.
std::vector<std::vector<std::size_t>> PolygonsOfRecords(const std::vector<level_file::Record>& records);

// Two levels build the same level (the same start, masses, goals and
// polygons, each in the game's order), however their files order the
// records of different kinds.
bool SameLevel(const std::vector<level_file::Record>& a, const std::vector<level_file::Record>& b);

}  // namespace zk
