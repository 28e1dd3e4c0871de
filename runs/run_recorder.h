// The recorder of the game screen's attempts: the input of every frame from
// the one that starts the attempt to the one that ends it, as the attempt
// frame took it, so that a completed attempt can be saved as its run. Its
// buffer is kept from attempt to attempt: recording takes no memory per
// frame once an attempt as long as the longest before has been recorded.
#pragma once

#include <vector>

#include "runs/run_text.h"

namespace zk {

class RunRecorder {
 public:
  RunRecorder() { frames_.reserve(kStartFrames); }
  // A new attempt: nothing recorded yet.
  void Start() {
    frames_.clear();
    full_ = false;
  }
  // One attempt frame: its input and the attempt's phase before and after
  // it. Kept from the frame in which a game key starts the attempt
  // (waiting -> running) up to the one after which it is no longer running.
  void Frame(int before, int after, int ticks, int red, int blue, int bonus);

  const std::vector<RunFrame>& frames() const { return frames_; }
  // The attempt ran longer than a run can be (kMaxRunFrames): not all kept.
  bool full() const { return full_; }

 private:
  static constexpr std::size_t kStartFrames = kTickRate * 60;  // one minute at one tick a frame
  std::vector<RunFrame> frames_;
  bool full_ = false;
};

}  // namespace zk
