// The game screen's restart keys: Backspace, R and a game pad's View (back)
// button start the level again at once. A key bound to a game key stays that
// game key and restarts nothing, as F11 and Alt+Enter leave a bound key to
// the game. Reads the main loop's key variables and the settings.
#pragma once

namespace zk {

// 1 when a restart key that is no game key was pressed since the last
// sampling (HitBackspace, HitR, HitView), else 0.
int RestartHit();

}  // namespace zk
