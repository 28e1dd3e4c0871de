// One attempt on a level as a value: the level step's own state (ticks, step
// length, phase, the sound hook) and the attempt's clock and slow-motion
// frames. The game screen's attempt is one such value (Ga::Run); the solver,
// the replay, a ghost or the editor's check run others beside it without
// touching the game's. Depends on the level (world/level.h).
#pragma once

#include <memory>

#include "world/level.h"
#include "world/world_state.h"

namespace zk {

// Frames of slow motion that every attempt starts with.
constexpr int kBonusFrames = 400;

// What one frame's level step reads and writes (TL::Up).
struct Step {
  int ticks = 0;    // ticks to run in this frame, 0-10
  double dt = 0;    // step length: 1.0, or 0.25 in slow motion
  int phase = 0;    // kPhaseWaiting ... kPhaseCompleted
  // Plays the goal, mass and wall sounds; none plays nothing (a solver, a
  // ghost). The game points its own attempt's at its sound player.
  int (*effects)(int index) = nullptr;
  void Play(int index) const {
    if (effects) effects(index);
  }
  // Called after every tick with the ball's position then; none calls
  // nothing. It only looks: a ghost's replay keeps the positions of a run.
  void (*ticked)(void* context, double x, double y) = nullptr;
  void* tickContext = nullptr;
};

class Attempt {
 public:
  std::shared_ptr<TL> level;  // the level played; the attempt moves its objects
  Step step;
  int runTime = 0;    // ticks while the attempt ran
  int bonusLeft = 0;  // frames of slow motion left, kBonusFrames at the start

  // A new attempt on level: its start layout, the clock at 0, a full bonus,
  // waiting for the first game key. The sound hook stays.
  int Re();
  // One frame of the attempt from the frame's input: its timer ticks (0-10)
  // and the three game keys held (0/1). By phase: waiting, any game key
  // starts the attempt and nothing moves yet; running, a held bonus with
  // frames left spends one and slows every tick of the frame to 0.25, the
  // masses of the held colours are powered (TL::AcM), TL::Up runs the ticks
  // and runTime grows by the ticks it ran; failed and completed, nothing.
  // Returns the phase after the frame.
  int Frame(int ticks, int red, int blue, int bonus);
};

}  // namespace zk
