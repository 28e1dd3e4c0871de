// Paths of the game's files: conversion to the OS form, cutting off the
// directory and extension, asking what is at a path, listing a directory.
// Depends on text/str.h and POSIX (stat, opendir).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/str.h"

namespace zk {

// Each code's low 8 bits as one byte; a backslash becomes "/".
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

// 1 regular file, 2 directory, 0 nothing there or cannot be examined.
// Symbolic links are followed.
int FileType(const Str& path);

// Names of the entries, files and directories alike, without "." and "..",
// sorted in byte order so that the levels always play in name order. A
// directory that cannot be opened gives an empty list.
std::vector<Str> ListDir(const Str& path);

// Makes the folder of the running program the working directory, so that the
// game and its tools find their files whatever folder they were started
// from. Returns that folder, or an empty string when it cannot be entered.
std::string EnterProgramFolder();

}  // namespace zk
