// The rules a level's name follows beyond its characters: names are the same
// without regard to case (a folder of levels then moves unchanged between
// Linux, Windows and the browser), device names of Windows are never a
// level's, and a free name is chosen one way wherever the game names a
// level itself (a copy of a shipped level, a level received). Depends on
// base/str.h.
#pragma once

#include <functional>

#include "base/str.h"

namespace zk {

// The name with its capitals made small: A-Z and the capitals of Latin-1
// (À-Þ without ×: Ä, Ö, Ü among them). ß stays; other characters stay.
Str FoldName(const Str& name);
// The two names are the same without regard to case.
bool SameName(const Str& a, const Str& b);

// Windows takes the name for a device, in any case and with any extension
// (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9; "nul.txt", "Con "): a file of
// that name writes to the device or nowhere.
bool DeviceName(const Str& name);

// The first of the names stem + mark, stem + mark + " 2", stem + mark +
// " 3" ... that free says may be taken, the stem cut (and its trailing
// spaces dropped) so that each fits kMaxNameLength; "" when none of the
// first 9999 is free.
Str FreeName(const Str& stem, const Str& mark, const std::function<bool(const Str&)>& free);

}  // namespace zk
