// Paths of the game's files: conversion to the OS form, cutting off the
// directory and extension, asking what is at a path, listing a directory,
// finding the game's data folder. File names on the OS side are UTF-8 (wide
// only inside base/os.h, on Windows). Depends on base/str.h and base/os.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/str.h"

namespace zk {

// The path in UTF-8 (ToUtf8); a backslash becomes "/".
std::string NativePath(const Str& path);
// NativePath, or nothing when the result holds a zero byte, which no OS call
// can take (it would silently cut the path short).
std::optional<std::string> OsPath(const Str& path);

// In the three functions below a backslash counts as "/", as everywhere else
// in a path.
// Removes everything from the last "." on, if that "." comes after the last "/".
Str StripExt(const Str& path);
// Removes everything up to and including the last "/".
Str StripDir(const Str& path);
// StripExt, then StripDir: "lvl/a.b.c" -> "a.b", the name of a level.
Str StripAll(const Str& path);
// StripAll for a path as the OS gives it: only "/" separates folders (a
// backslash is an ordinary character of a file name there), and the name is
// decoded by FromUtf8: "lvl/26 K\xC3\xA4fig.mvq" -> "26 Käfig".
Str StripAllOs(std::string_view os_path);

// 1 regular file, 2 directory, 0 nothing there or cannot be examined.
// Symbolic links are followed.
int FileType(const Str& path);

// Names of the entries, files and directories alike, without "." and "..",
// exactly as the OS gives them, sorted in byte order so that the levels
// always play in name order. A directory that cannot be opened gives an
// empty list. Open an entry by these bytes: a name decoded with the Latin-1
// fallback does not always encode back to them.
std::vector<std::string> ListDirOs(const Str& path);
// ListDirOs of a folder named in the OS's bytes, opened exactly as given.
std::vector<std::string> ListDirOsPath(const std::string& os_path);
// The names of ListDirOs, in its order, decoded by FromUtf8.
std::vector<Str> ListDir(const Str& path);

// The game's data folder (pictures, sounds, levels, texts) and how it was
// looked for.
struct DataFolder {
  std::string path;                 // the folder found, absolute; "" when none
  std::vector<std::string> looked;  // the folders tried, in order
  bool installed = false;           // path is the installed tree's, not the program's own folder
  int error = 0;                    // errno of entering path (EnterDataFolder), 0 when it worked
};

// Where the data of a program in program_folder lies: that folder itself
// when it holds a gfx/ folder (the build tree, a portable folder), else
// program_folder/installed_relative when that one does (an installed copy:
// "../share/zugkraft" from "bin/", wherever the tree was installed or
// unpacked). A folder counts as the data folder by its gfx/ alone, so that a
// missing or broken data file is still reported by the game as such.
DataFolder FindDataFolder(const std::string& program_folder, std::string_view installed_relative);

// The folder of the running program, symbolic links resolved; "" when the
// system does not tell.
std::string ProgramFolder();

// FindDataFolder for the running program with the relative path of this
// build's install layout, made the working directory, so that the game and
// its tools open every file by its path relative to that folder. On failure
// path is "" (nothing found) or error is set (found, but not entered).
DataFolder EnterDataFolder();

// "A or B": the folders that were looked in, for a message.
std::string LookedIn(const DataFolder& data);

}  // namespace zk
