// Saving a small text file of lines so that a crash, a kill or a full disk
// never leaves it empty or half written: the old file or the new one.
#pragma once

#include <vector>

#include "text/str.h"

namespace zk {

// Writes the lines (each ended by CR LF) to a temporary file in the same
// folder, flushes it to disk and renames it over path; the new file keeps
// the old one's permission bits (0644 for a new file), and a symbolic link
// at path stays and its file is replaced. Where the folder takes no new file
// but the file can be written, the file is rewritten in place and flushed
// instead. A file that is not writable, or has no write bit at all, is never
// replaced. On failure the old file stays as it was, one line on standard
// error says why, and the result is false.
bool SaveLines(const Str& path, const std::vector<Str>& lines);

// Called after each step of a save (1 temporary file written, 2 flushed to
// disk, 3 closed, 4 renamed over the old file); tests stop a save there.
inline void (*SaveStepHook)(int step) = nullptr;

}  // namespace zk
