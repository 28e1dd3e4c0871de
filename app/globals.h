// Program-wide state of the main loop: the screen number, the ticks of the
// last wait, the timer, the per-frame key variables and the attempt's phase
// and step length. Zero, empty or none at program start; ResetGlobals() puts
// them back there (tests start every case from it).
#pragma once

#include <memory>

#include "platform/platform.h"

namespace zk {

// Screen numbers; a negative value -n switches to screen n at the start of
// the next frame.
enum Screen { kMainMenu = 0, kSettings = 1, kLevelList = 2, kGame = 3 };

inline int State = 0;          // current screen, see Screen
inline int Ticks = 0;          // timer ticks of the last wait, 0-10 as the screens see it
inline std::unique_ptr<TTimer> Timer;

// Sampled once per frame by the main loop (unless KeyCapture is set).
inline int HitEsc = 0;         // presses since the previous sampling
inline int HitLeft = 0;
inline int HitRight = 0;
inline int HitUp = 0;
inline int HitDown = 0;
inline int HitEnter = 0;
inline int DownRed = 0;        // 0/1: the red key is held
inline int DownBlue = 0;
inline int DownBonus = 0;

inline int KeyCapture = 0;     // the settings screen waits for a key to bind
inline int Phase = 0;          // attempt: 0 waiting, 1 running, 2 failed, 3 completed
inline double Dt = 0;          // step length of this frame: 1.0, or 0.25 in slow motion

void ResetGlobals();

}  // namespace zk
