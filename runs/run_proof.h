// Proving a run: what its header and level line claim, checked by playing
// its frames on the level, and the words for what differs, which the level
// tool prints and a server answers with. ProveRunText takes nothing but
// bytes, as a server holds a level and a run it was sent. Depends on the
// run's text and replay (runs/) and the world's level decoder.
#pragma once

#include <string>
#include <string_view>

#include "runs/run_play.h"
#include "runs/run_text.h"
#include "world/level.h"

namespace zk {

// What a proof found.
struct RunProof {
  bool proved = false;  // the run completes the level in its last frame at the time it claims, on the file it names
  RunResult result;     // the replay: phase, ticks, frames played, work; all 0 when nothing was played
  std::string reason;   // "" when proved, else why not, one line in English
};

// The run's text proved against the level file's bytes: the level decoded as
// the game decodes it, the run read as the game reads it, its frames played
// within budget (never past the ticks it claims), and every claim compared.
// A run whose replay would cost more work than budget.work even if it went
// as claimed is refused before a frame is played.
RunProof ProveRunText(std::string_view level_bytes, std::string_view run_text, const PlayBudget& budget = {});

// "completed in N ticks, time T", "failed after N ticks, time T" or "still
// running after N ticks, time T", by phase.
std::string Outcome(int phase, int ticks);

// What differs between the run's claims and its replay on a level read from
// src, joined by "; "; "" when nothing does: another level file, another
// outcome or time, frames after the end of the attempt.
std::string RunDifferences(const LevelSource& src, const Recording& run, const RunResult& result);

}  // namespace zk
