// Proving times with runs: a run file played on a level file through the
// game's own attempt (zugkraft-lvl verify), and every best time of a
// player's folder that has a run (verify-best), each reported on one line.
#pragma once

#include <ostream>
#include <string>

namespace zk::lvl {

// Plays the run file on the level file and prints
//   NAME: completed in N ticks, time T: as the run claims
// or, ending in what differs from the run's header and level line,
//   NAME: failed after N ticks, time T: differs: the run claims ...
// Returns 0 when all is as the run claims, 1 when not, 2 with a message on
// err when the level or the run cannot be read.
int VerifyRun(const std::string& level_path, const std::string& run_path, std::ostream& out, std::ostream& err);

// Checks every best time of a player's folder that has a run: a portable
// game folder (it holds gfx/; levels in its lvl/) or the XDG data folder
// (zugkraft/ with lvl/best.dat and runs/; the shipped levels from the
// game's data folder, found as the game finds it, and the player's own in
// its lvl/). One line a time:
//   NAME: best time T (N ticks): proved by its run
//   NAME: best time T (N ticks): not proved: WHY
// Returns 0 when every run proves its time, 1 when one does not, 2 with a
// message on err when the folder holds no best.dat.
int VerifyBest(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace zk::lvl
