// Program-wide state of the main loop: the screen number, the timer, the
// ticks of the last wait and the per-frame key variables (the attempt's
// Phase and Dt are the game screen's, app/game_screen.h). Zero, empty or
// none at program start; ResetGlobals() puts them back there, as part of
// ResetProgramState().
#pragma once

#include <memory>

#include "platform/platform.h"
#include "world/world_state.h"  // the phases and effects by name

namespace zk {

// Screen numbers; a negative value -n switches to screen n at the start of
// the next frame.
enum Screen { kMainMenu = 0, kSettings = 1, kLevelList = 2, kGame = 3, kEditor = 4 };

inline int State = 0;          // current screen, see Screen
inline std::unique_ptr<TTimer> Timer;
inline int Ticks = 0;          // timer ticks of the last wait, 0-10 as the screens see it

// Sampled once per frame by the main loop (unless KeyCapture is set).
inline int HitEsc = 0;         // presses since the previous sampling
inline int HitLeft = 0;
inline int HitRight = 0;
inline int HitUp = 0;
inline int HitDown = 0;
inline int HitEnter = 0;
inline int HitGhost = 0;       // G: the ghost on or off (game screen)
inline int HitWatch = 0;       // R or a pad's Y: watch the best run (level list)
inline int HitBackspace = 0;   // the game screen's restart keys (app/restart_keys.h)
inline int HitR = 0;
inline int HitView = 0;        // a game pad's View (back) button
inline int DownRed = 0;        // 0/1: the red key is held
inline int DownBlue = 0;
inline int DownBonus = 0;

inline int KeyCapture = 0;     // the settings screen waits for a key to bind

void ResetGlobals();

}  // namespace zk
