// The few calls on files, folders, the command line and fatal errors that
// differ between POSIX and Windows, for paths in the OS's form of the game
// (UTF-8; on Windows they are turned into the wide paths Windows takes, so
// that every name works whatever the system's code page). Depends on the C++
// library, POSIX, and on Windows on kernel32, user32, shell32 and ole32.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Opens a file as raw bytes, never inherited by child processes: for reading
// (not waiting on a FIFO without a writer), or for writing, made or emptied.
// The descriptor, or -1 with errno set.
enum class OpenFor { kRead, kWrite };
int OpenFileOs(const std::string& os_path, OpenFor how);
// fopen of a path in the OS's form, in binary mode.
std::FILE* FopenOs(const std::string& os_path, const char* mode);
// A file opened for reading as raw bytes through OpenFileOs, so that a FIFO
// without a writer never holds the caller; nullptr with errno set when it
// cannot be opened. Every read of a file the player's folders may hold
// opens it through OpenFileOs, this, or a Stream.
std::FILE* OpenReadFileOs(const std::string& os_path);
// 1 regular file, 2 directory, 0 nothing there or cannot be examined.
int FileTypeOs(const std::string& os_path);
// What is at a path, links followed: nothing, a plain file, a folder, or
// something else (a device, a pipe, a socket; also what cannot be examined),
// which a save must not take for a file: the bytes would go to the device
// or nowhere.
enum class PathKind { kNothing, kFile, kFolder, kOther };
PathKind PathKindOs(const std::string& os_path);
// Gives the file at from the name to, replacing a file there (on Windows
// too; a change of case alone renames it there as well); false with errno
// set when it cannot.
bool RenameOs(const std::string& from, const std::string& to);
// Makes one folder (mode 0700 where modes exist); true when it was made or
// already is a folder.
bool MakeFolderOs(const std::string& os_path);
// The folder takes new files. A folder without any write bit counts as
// read-only also for root, who could write it anyway. On Windows, where
// access lists decide, a file is made there and removed again.
bool FolderWritableOs(const std::string& os_path);
// Makes the folder the working directory; 0, or the errno of the failure.
int EnterFolderOs(const std::string& os_path);
// The length of the root that begins an absolute path ("/", "C:/",
// "//server/share/"; backslashes count as "/" on Windows); 0 for a relative
// path.
std::size_t RootLength(std::string_view path);
// The folder of the running program's file, symbolic links resolved; ""
// when the system does not tell.
std::string ProgramFileFolder();

// Runs the program at os_path with the arguments (UTF-8) and waits for it;
// it shares the caller's standard input, output and error. Its exit code,
// or -1 with errno set when it could not be started.
int RunProgramOs(const std::string& os_path, const std::vector<std::string>& args);

// Windows' folder for programs' roaming data (%APPDATA% when it names an
// absolute folder, else the user's known folder), with "/" between folders
// and no trailing "/"; "" elsewhere and when there is none.
std::string AppDataFolder();

// The program's arguments after its name, in UTF-8 (on Windows from the
// wide command line, whatever the code page), with standard input, output
// and error switched to binary on Windows, so that the program's output has
// the same bytes everywhere.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// An error that ends the program: the line on standard error and, for a
// Windows program without a console to show it (the game), also in a
// message box (without the line's "Zugkraft: ", which is the box's title).
void SayFatal(const std::string& line);

#ifdef _WIN32
// UTF-8 to UTF-16 and back for the wide Windows calls.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// The errno closest to a Windows error code, for the messages.
int ErrnoFromWindows(unsigned long error);
#endif

}  // namespace zk
