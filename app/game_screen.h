// The game screen (screen 3): one attempt after another on the current level,
// from the first key press to failure or completion, with the slow-motion
// bonus, the running time and the best time.
#pragma once

#include <memory>

#include "text/str.h"
#include "world/level_step.h"

namespace zk {

// Frames of slow motion that every attempt starts with.
constexpr int kBonusFrames = 400;

class Ga {
 public:
  static int Re();            // prepares a new attempt on CurLvl
  // Opens the screen's attempt on level: CurLvl = level, then Re; Escape
  // leaves the game to screen back. How the level list starts a level.
  static int Play(std::shared_ptr<TL> level, int back);
  static int Do();            // one frame of the game
  // One frame of the attempt on CurLvl from the frame's input: its timer
  // ticks (0-10) and the three game keys held (0/1). Sets Ticks, and Dt to
  // 1 or, in a slowed frame, 0.25. By Phase: waiting (0), any game key
  // starts the attempt and nothing moves yet; running (1), a held bonus
  // spends one unit of BonusLeft and slows all ticks of the frame, the
  // masses of the held colours are powered (TL::AcM), TL::Up runs the ticks
  // and RunTime grows by the ticks it ran; failed (2) and completed (3),
  // nothing (Enter is Do's). Returns Phase after the frame. The screen, the
  // level tool's replay and its solver run attempts through this alone.
  static int Frame(int ticks, int red, int blue, int bonus);
  static Str TS(int ticks);   // a time in ticks as seconds with two decimals
  static void Reset();

  static inline std::shared_ptr<TL> CurLvl;  // the entry of Le::Levels at Le::LvlSel
  static inline int RunTime = 0;    // ticks while the attempt ran
  static inline int BonusLeft = 0;  // frames of slow motion left, kBonusFrames at the start
  static inline int BackState = 0;  // screen that Escape returns to
};

}  // namespace zk
