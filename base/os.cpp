// POSIX and Windows versions of the calls in os.h. Windows gets every path
// as UTF-16 (the *W calls and _w* functions), turned from and to UTF-8 at
// this border only.
#include "base/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>

// The process environment, handed to posix_spawn so that the child sees the same variables as the
// caller.
extern char** environ;
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <shlobj.h>
#include <windows.h>
#endif

namespace zk {

#ifdef _WIN32

// Two passes: the first call, with no buffer, returns the length in UTF-16 units, and the second
// fills a string of exactly that length. Empty input returns at once because a zero-length
// conversion reports failure as 0.
std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// Same two-pass sizing as WideFromUtf8. The last two arguments (default character and its flag)
// are null, as CP_UTF8 requires.
std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// Any code not listed becomes EIO, so strerror always has a message. A file held open by another
// program (ERROR_SHARING_VIOLATION) reads as EACCES.
int ErrnoFromWindows(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
      return EINVAL;
    default:
      return EIO;
  }
}

int OpenFileOs(const std::string& os_path, OpenFor how) {
  // _O_NOINHERIT keeps the descriptor out of programs started by RunProgramOs, and _O_BINARY stops
  // CR LF translation. The permission argument matters only when _O_CREAT makes a new file.
  const int flags = how == OpenFor::kRead ? _O_RDONLY : _O_WRONLY | _O_CREAT | _O_TRUNC;
  return _wopen(WideFromUtf8(os_path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

std::FILE* FopenOs(const std::string& os_path, const char* mode) {
  std::string binary = mode;
  // A mode without 'b' gets it appended ("r" becomes "rb"). The mode is widened too because
  // _wfopen takes a wide mode string.
  if (binary.find('b') == std::string::npos) binary += 'b';
  return _wfopen(WideFromUtf8(os_path).c_str(), WideFromUtf8(binary).c_str());
}

// One argument of a command line as the C runtime splits it again: quoted,
// with the backslashes before a quote (and before the closing one) doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes are held back until the next character is known. Before a quote, n backslashes
    // become 2n+1 (doubled, plus one escaping the quote); before anything else they stay n. For
    // a\"b, one backslash before the quote gives a\\\"b.
    out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, L'\\');
  return out + L"\"";
}

int RunProgramOs(const std::string& os_path, const std::vector<std::string>& args) {
  const std::wstring program = WideFromUtf8(os_path);
  // The program's own name goes first as argv[0], quoted like the rest, since _wspawnv joins all
  // pieces into one command line.
  std::vector<std::wstring> quoted = {QuotedArgument(program)};
  for (const std::string& a : args) quoted.push_back(QuotedArgument(WideFromUtf8(a)));
  std::vector<const wchar_t*> argv;
  // The pointers are taken only after quoted is complete, so no reallocation can move the strings
  // they point into. quoted must outlive the spawn.
  for (const std::wstring& q : quoted) argv.push_back(q.c_str());
  argv.push_back(nullptr);
  const intptr_t code = _wspawnv(_P_WAIT, program.c_str(), argv.data());
  // With _P_WAIT the call returns the child's exit code, or -1 when it could not start.
  return code < 0 ? -1 : static_cast<int>(code);
}

int FileTypeOs(const std::string& os_path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(os_path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 2;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return 0;
  return 1;
}

PathKind PathKindOs(const std::string& os_path) {
  const std::wstring wide = WideFromUtf8(os_path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // Only a not-found error means nothing is there. Access denied and the like give kOther, so a
  // save does not take the path as free.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::kNothing : PathKind::kOther;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::kOther;
  // A device name (NUL, COM1 ...) answers with a file's attributes: only an
  // open handle tells a file on a disk.
  const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Access 0 only queries the object and needs no read right, and full sharing lets a file opened
  // elsewhere still open. A file that will not open counts as kOther.
  if (file == INVALID_HANDLE_VALUE) return PathKind::kOther;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_DISK ? PathKind::kFile : PathKind::kOther;
}

bool RenameOs(const std::string& from, const std::string& to) {
  // MOVEFILE_REPLACE_EXISTING makes this replace the target as POSIX rename does.
  if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  errno = ErrnoFromWindows(GetLastError());
  return false;
}

bool MakeFolderOs(const std::string& os_path) {
  if (CreateDirectoryW(WideFromUtf8(os_path).c_str(), nullptr)) return true;
  // The error is kept before FileTypeOs, which may overwrite the last error. A folder already
  // there counts as success.
  const DWORD error = GetLastError();
  if (FileTypeOs(os_path) == 2) return true;
  errno = ErrnoFromWindows(error);
  return false;
}

bool FolderWritableOs(const std::string& os_path) {
  // Access lists, not attributes, say who may write in a folder (Program
  // Files is read-only for players, though no attribute says so): the
  // answer is whether a new file can be made there.
  const std::wstring probe = WideFromUtf8(os_path + "/.zugkraft-write-test-" + std::to_string(GetCurrentProcessId()));
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

int EnterFolderOs(const std::string& os_path) {
  if (SetCurrentDirectoryW(WideFromUtf8(os_path).c_str())) return 0;
  return ErrnoFromWindows(GetLastError());
}

std::size_t RootLength(std::string_view path) {
  const auto sep = [&](std::size_t i) { return i < path.size() && (path[i] == '/' || path[i] == '\\'); };
  // "C:/x" gives 3. "C:x" (relative to the drive's current folder) is not an absolute root here
  // and falls through to 0.
  if (path.size() >= 2 && path[1] == ':' && sep(2)) return 3;  // C:/
  if (sep(0) && sep(1)) {                                      // //server/share/
    // Counting starts after the leading pair and stops past the second separator. "//srv/share/x"
    // gives 12, the length of "//srv/share/".
    std::size_t at = 2, parts = 0;
    while (at < path.size() && parts < 2) {
      if (sep(at)) ++parts;
      ++at;
    }
    return at;
  }
  return sep(0) ? 1 : 0;
}

std::string ProgramFileFolder() {
  std::wstring buf(512, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A result that fills the whole buffer may be cut off, so the buffer doubles and the call
    // repeats. A 600-character name gives 512 at the first try, then 600 with 1024.
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  std::string folder = Utf8FromWide(buf);
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  // The last slash is kept only when it ends the root: "C:/game.exe" gives "C:/", while
  // "C:/zk/game.exe" gives "C:/zk".
  folder.resize(slash + 1 == RootLength(folder) ? slash + 1 : slash);
  return folder;
}

std::string AppDataFolder() {
  std::wstring wide(32768, L'\0');
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", wide.data(), static_cast<DWORD>(wide.size()));
  // 32768 wide characters is the largest size an environment value can have. A missing variable
  // returns 0, and a value too large returns the needed size, at least the buffer's size; both
  // leave the string empty.
  wide.resize(n < wide.size() ? n : 0);
  // A root length of 0 or 1 means empty, relative, or starting with a single separator without a
  // drive. Any of these falls back to the known folder, whose memory is freed whether or not the
  // call worked.
  if (RootLength(Utf8FromWide(wide)) <= 1) {
    wide.clear();
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) wide = known;
    CoTaskMemFree(known);
  }
  std::string folder = Utf8FromWide(wide);
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  while (folder.size() > RootLength(folder) && folder.back() == '/') folder.pop_back();
  return folder;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // The streams become binary before anything is read or written, so "\n" is never turned into CR
  // LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  int n = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
    // Entry 0 is the program's name and is skipped. The narrow argv is used only when the wide
    // command line cannot be split.
    for (int i = 1; i < n; ++i) args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
  }
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void SayFatal(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  // A game started from the Start menu has no console: the line above goes
  // nowhere, so the player reads it in a box.
  if (GetConsoleWindow() == nullptr) {
    constexpr std::string_view kName = "Zugkraft: ";
    const std::string_view text = line.starts_with(kName) ? std::string_view(line).substr(kName.size()) : line;
    MessageBoxW(nullptr, WideFromUtf8(text).c_str(), L"Zugkraft", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }
}

#else  // POSIX

int OpenFileOs(const std::string& os_path, OpenFor how) {
  // 0666 is narrowed by the umask, as with any open.
  if (how == OpenFor::kWrite) return ::open(os_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // O_NONBLOCK so that opening a FIFO without a writer does not hang; it is
  // cleared again for ordinary blocking reads.
  const int fd = ::open(os_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fd;
  const int flags = ::fcntl(fd, F_GETFL);
  // If F_GETFL fails, the descriptor stays non-blocking.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* FopenOs(const std::string& os_path, const char* mode) { return std::fopen(os_path.c_str(), mode); }

int RunProgramOs(const std::string& os_path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = os_path;
  argv.push_back(program.data());
  // posix_spawn takes non-const char pointers, so the arguments are copied into strings it may
  // point into. The copies live until the spawn returns.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, os_path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    // posix_spawn returns its error instead of setting errno, so errno is set here for the caller.
    errno = error;
    return -1;
  }
  int status = 0;
  // A wait cut short by a signal (EINTR) is retried, and any other failure gives -1.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by a signal gives 128 plus its number, as shells report it: SIGKILL (9) gives
  // 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int FileTypeOs(const std::string& os_path) {
  struct stat st;
  // stat follows links, so a link to nothing gives 0.
  if (::stat(os_path.c_str(), &st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return 1;
  if (S_ISDIR(st.st_mode)) return 2;
  return 0;
}

PathKind PathKindOs(const std::string& os_path) {
  struct stat st;
  if (::stat(os_path.c_str(), &st) != 0) {
    // ENOTDIR means a folder in the path is a file ("a.txt/x"), so nothing can be there.
    return errno == ENOENT || errno == ENOTDIR ? PathKind::kNothing : PathKind::kOther;
  }
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

bool RenameOs(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool MakeFolderOs(const std::string& os_path) { return mkdir(os_path.c_str(), 0700) == 0 || errno == EEXIST; }

bool FolderWritableOs(const std::string& os_path) {
  struct stat st {};
  // A folder without any write bit is refused even for root. Otherwise faccessat asks with the
  // effective user and group, as a real create would be checked.
  if (stat(os_path.c_str(), &st) != 0 || (st.st_mode & 0222) == 0) return false;
  return faccessat(AT_FDCWD, os_path.c_str(), W_OK, AT_EACCESS) == 0;
}

int EnterFolderOs(const std::string& os_path) { return chdir(os_path.c_str()) == 0 ? 0 : errno; }

// On POSIX the only root is a single "/".
std::size_t RootLength(std::string_view path) { return !path.empty() && path[0] == '/' ? 1 : 0; }

std::string ProgramFileFolder() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so the length it returns builds the string. Without
  // /proc/self/exe the answer is "".
  if (n <= 0) return {};
  std::string folder(buf, static_cast<std::size_t>(n));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  // A program directly under "/" keeps "/" as its folder.
  folder.resize(slash == 0 ? 1 : slash);
  return folder;
}

// Outside Windows there is no roaming-data folder, so the answer is always "".
std::string AppDataFolder() { return {}; }

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void SayFatal(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

#endif

// Both systems: the read through OpenFileOs, as a C stream.
std::FILE* OpenReadFileOs(const std::string& os_path) {
  const int fd = OpenFileOs(os_path, OpenFor::kRead);
  // A failed open has already set errno, which the caller gets unchanged.
  if (fd < 0) return nullptr;
#ifdef _WIN32
  std::FILE* file = _fdopen(fd, "rb");
#else
  std::FILE* file = fdopen(fd, "rb");
#endif
  if (file == nullptr) {
    // errno from the failed fdopen is kept across close, which may change it. On success the FILE
    // owns the descriptor, and fclose closes it.
    const int e = errno;
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
    errno = e;
  }
  return file;
}

}  // namespace zk
