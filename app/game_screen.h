// The game screen (screen 3): one attempt after another on the current level,
// from the first key press to failure or completion, with the slow-motion
// bonus, the running time and the best time.
#pragma once

#include <memory>

#include "runs/run_recorder.h"
#include "base/str.h"
#include "world/attempt.h"
#include "world/level_step.h"

namespace zk {

class Ga {
 public:
  // Prepares a new attempt on CurLvl, its recording and its ghost.
  static int Re();
  // Opens the screen's attempt on level: CurLvl = level, then Re; Escape
  // leaves the game to screen back. How the level list starts a level.
  static int Play(std::shared_ptr<TL> level, int back);
  static int Do();            // one frame of the game
  // One frame of the screen's attempt from the frame's input (Attempt::Frame
  // on Run): its timer ticks (0-10) and the three game keys held (0/1),
  // which Recorder keeps. Returns Phase after the frame; Enter is Do's.
  static int Frame(int ticks, int red, int blue, int bonus);
  static Str TS(int ticks);   // a time in ticks as seconds with two decimals
  static void Reset();

  // The screen's attempt; the game's own names below are its fields.
  static inline Attempt Run;
  static inline std::shared_ptr<TL>& CurLvl = Run.level;  // the entry of Le::Levels at Le::LvlSel
  static inline int& RunTime = Run.runTime;               // ticks while the attempt ran
  static inline int& BonusLeft = Run.bonusLeft;           // frames of slow motion left
  static inline int BackState = 0;                        // screen that Escape returns to
  // An attempt on a level outside the list (the editor's): a completion
  // records no time, and Enter after it goes back as Escape does. Play
  // clears it.
  static inline bool Trial = false;
  // Plays a recorded input instead of the keys when set: it gets the frame's
  // ticks and keys and may change them. Play clears it.
  static inline void (*Feed)(int& ticks, int& red, int& blue, int& bonus) = nullptr;
  static inline RunRecorder Recorder;                     // the frames of the attempt on Run
};

// The game screen's attempt phase (kPhaseWaiting ... kPhaseCompleted) and
// the step length of its frame (1.0, or 0.25 in slow motion).
inline int& Phase = Ga::Run.step.phase;
inline double& Dt = Ga::Run.step.dt;

}  // namespace zk
