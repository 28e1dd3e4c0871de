// What the recorder keeps of a frame.
#include "runs/run_recorder.h"

#include "world/world_state.h"

namespace zk {

// Keeps the starting frame and each frame begun while running, including the one that ends the
// attempt. Keys are stored as 0 or 1, and once kMaxRunFrames is reached further frames are dropped
// and full_ is set.
void RunRecorder::Frame(int before, int after, int ticks, int red, int blue, int bonus) {
  const bool starts = before == kPhaseWaiting && after == kPhaseRunning;
  if (!starts && before != kPhaseRunning) return;
  if (frames_.size() >= kMaxRunFrames) {
    full_ = true;
    return;
  }
  frames_.push_back({static_cast<std::uint8_t>(ticks), static_cast<std::uint8_t>(red != 0),
                     static_cast<std::uint8_t>(blue != 0), static_cast<std::uint8_t>(bonus != 0)});
}

}  // namespace zk
