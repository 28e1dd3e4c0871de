// An attempt's frame: the waiting phase, the slow-motion bonus, the masses
// powered and the level step; the clock counts the ticks the step ran.
#include "world/attempt.h"

namespace zk {

int Attempt::Re() {
  level->Re();
  runTime = 0;
  bonusLeft = kBonusFrames;
  step.phase = kPhaseWaiting;
  return 0;
}

int Attempt::Frame(int ticks, int red, int blue, int bonus) {
  step.ticks = ticks;
  step.dt = 1.0;
  if (step.phase == kPhaseWaiting) {
    // The first game key starts the clock; no step runs in this frame.
    if (red || blue || bonus) step.phase = kPhaseRunning;
  } else if (step.phase == kPhaseRunning) {
    // The bonus costs one unit per frame, however many ticks it slows.
    if (bonus && bonusLeft > 0) {
      --bonusLeft;
      step.dt = 0.25;
    }
    level->AcM(red, blue);
    // The clock counts the ticks the step ran: none after the one that
    // ended the attempt.
    runTime += level->Up(step);
  }
  return step.phase;
}

}  // namespace zk
