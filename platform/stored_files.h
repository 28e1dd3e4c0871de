// Where the player's files are kept apart from the file system: in the
// browser they live in the page's storage, which another tab of the game can
// change, and the file system holds this tab's copy. Elsewhere the file
// system is the storage and RefreshStoredFile does nothing.
#pragma once

#include <string>

namespace zk {

// Brings the storage's copy of the file at os_path (or of every file below
// it, for a folder) into the file system before the game reads it. May wait
// for the storage; a file the storage does not hold stays as it is.
void RefreshStoredFile(const std::string& os_path);

// The backend that keeps the player's files in a storage of its own sets how
// a file is brought in (nullptr: the file system is the storage).
using StoredFileRefresh = void (*)(const std::string& os_path);
void SetStoredFileRefresh(StoredFileRefresh refresh);

}  // namespace zk
