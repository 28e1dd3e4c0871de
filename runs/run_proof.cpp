// The proof of a run from bytes, and the words for what differs.
#include "runs/run_proof.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/crc32.h"
#include "world/level_file.h"
#include "world/time_text.h"
#include "world/world_state.h"

namespace zk {
namespace {

// Writes a level file's CRC and size as the run's level line gives them, e.g. crc 0x00ab12cd and
// size 640 give "crc32 00ab12cd, 640 bytes".
std::string Stamp(std::uint32_t crc, long long size) {
  char text[64];
  std::snprintf(text, sizeof text, "crc32 %08x, %lld bytes", static_cast<unsigned>(crc), size);
  return text;
}

// A refusal leaves proved false and the result all zero, as no frame was played.
RunProof Refused(std::string reason) {
  RunProof proof;
  proof.reason = std::move(reason);
  return proof;
}

}  // namespace

std::string Outcome(int phase, int ticks) {
  const char* what = phase == kPhaseCompleted ? "completed in " : phase == kPhaseFailed ? "failed after " : "still running after ";
  return what + std::to_string(ticks) + " ticks, time " + ToBytes(TimeText(ticks));
}

std::string RunDifferences(const LevelSource& src, const Recording& run, const RunResult& result) {
  std::vector<std::string> what;
  if (run.crc != src.crc || run.size != src.size) {
    what.push_back("the run was made on another level file (" + Stamp(run.crc, run.size) + "; this one " +
                   Stamp(src.crc, src.size) + ")");
  }
  // The words name the run's claim, not the replay's outcome: any mismatch in phase or ticks gives
  // the same text.
  if (result.phase != kPhaseCompleted || result.ticks != run.ticks) {
    what.push_back("the run claims " + Outcome(kPhaseCompleted, run.ticks));
  }
  // Leftover frames count only when the attempt itself ended, because a budget stop also leaves
  // frames unplayed and says nothing against the run. Ten frames with the attempt ended by the
  // seventh give "3 frames follow".
  if (result.frames < run.frames.size() && !result.stopped) {
    const std::size_t extra = run.frames.size() - result.frames;
    what.push_back(std::to_string(extra) + (extra == 1 ? " frame follows" : " frames follow") + " the end of the attempt");
  }
  std::string out;
  for (const std::string& w : what) out += (out.empty() ? "" : "; ") + w;
  return out;
}

RunProof ProveRunText(std::string_view level_bytes, std::string_view run_text, const PlayBudget& budget) {
  const level_file::Decoded decoded = level_file::DecodeLevel(level_bytes);
  if (!decoded.records) return Refused("the level is not a level file: " + decoded.why);
  std::string why;
  const std::optional<Recording> run = ParseRun(run_text, &why);
  if (!run) return Refused("the run is not whole: " + why);
  const std::unique_ptr<TL> level = TL::FromRecords(*decoded.records, Str());
  // The source gets the CRC and size of these very bytes, so RunDifferences checks the run's level
  // line against the file it was given.
  level->src = {"", Crc32(level_bytes), static_cast<long long>(level_bytes.size())};
  // Played as claimed, the replay costs the claimed ticks plus one for each
  // frame, times the level's tick cost: more than the budget is refused at once.
  const long long cost = TickCost(*level);
  // For example, 600 claimed ticks, 500 frames and a tick cost of 13 give (600 + 500) * 13 = 14300
  // units.
  const long long claimed = (static_cast<long long>(run->ticks) + static_cast<long long>(run->frames.size())) * cost;
  if (budget.work >= 0 && claimed > budget.work) {
    return Refused("the run would cost " + std::to_string(claimed) + " work units, more than the " +
                   std::to_string(budget.work) + " allowed");
  }
  PlayBudget within = budget;
  within.ticks = std::min<long long>(budget.ticks, run->ticks);
  RunProof proof;
  proof.result = PlayRun(*level, run->frames, within);
  // The tick limit stops the loop only once the clock is past within.ticks, so a stop at or under
  // it means the work budget ran out. A stop past the claim falls through to RunDifferences, which
  // reports the claim.
  if (proof.result.stopped && proof.result.ticks <= within.ticks) {
    proof.reason = "the replay's budget of " + std::to_string(budget.work) + " work units ran out after " +
                   std::to_string(proof.result.ticks) + " ticks";
    return proof;
  }
  proof.reason = RunDifferences(level->src, *run, proof.result);
  proof.proved = proof.reason.empty();
  return proof;
}

}  // namespace zk
