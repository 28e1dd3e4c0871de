// Saving a file so that a crash, a kill or a full disk never leaves it empty
// or half written: afterwards it holds the old bytes or all of the new ones.
// The game saves its settings and best times this way, the level tool its
// level files and solutions. Depends on base/str.h, base/paths.h,
// base/stream.h and POSIX.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/str.h"

namespace zk {

// Why a save failed: the step that failed ("link", "not writable",
// "temporary file", "write", "rename", "open", "read", "path"; the game's
// player files add "making its folder") and the errno it left.
struct SaveFailure {
  const char* step = "";
  int error = 0;
};

// Writes the bytes to a temporary file in the same folder, flushes it to
// disk and renames it over os_path (a path in the OS's bytes, used as it
// is). A new file gets the permission bits new_mode; an existing one keeps
// its permission bits and, where that is allowed, its owner. A symbolic
// link at os_path stays and its file is replaced. Where the folder takes no
// new file but the file can be written, the file is rewritten in place and
// flushed instead. A file that is not writable, or has no write bit at all,
// is never replaced. A device, pipe or socket at os_path (/dev/null,
// /dev/stdout) stays and gets the bytes written to it. On failure the old file stays as it was, why (when
// given) says what failed, and the result is false. Prints nothing.
bool SaveFile(const std::string& os_path, std::string_view bytes, mode_t new_mode, SaveFailure* why = nullptr);

// The lines, each ended by CR LF as WriteLine ends them, saved by SaveFile
// to path (converted by OsPath); a new file gets 0644. On failure, also for
// a path that holds a zero byte, one line on standard error says why, and
// the result is false.
bool SaveLines(const Str& path, const std::vector<Str>& lines);
// SaveLines to a path in the OS's bytes, used as it is.
bool SaveLinesOs(const std::string& os_path, const std::vector<Str>& lines);
// The one line on standard error for a save that failed:
// "Zugkraft: cannot save PATH (STEP: REASON)".
void SayNotSaved(const std::string& os_path, const SaveFailure& why);

// Called after each step of a save through a temporary file (1 written,
// 2 flushed to disk, 3 closed, 4 renamed over the old file); tests stop a
// save there.
inline void (*SaveStepHook)(int step) = nullptr;

}  // namespace zk
