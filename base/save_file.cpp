// Atomic replacement of a file: temporary file, fsync, rename, fsync of the
// folder. Where the folder takes no new file, the file is rewritten in place
// instead; a file that is not writable is never replaced; a device or pipe
// is written to as it is. (Windows has its own SaveFile in
// save_file_windows.cpp; the lines and the message are shared.)
#include "base/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/stream.h"
#endif

namespace zk {
#ifndef _WIN32
namespace {

// Notes the failed step with the errno it left; always false.
bool Fail(SaveFailure* why, const char* step) {
  if (why) *why = {step, errno};
  return false;
}

// The bytes from the start of the file on.
bool WriteFromStart(int fd, std::string_view bytes) { return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes); }

void Step(int step) {
  if (SaveStepHook) SaveStepHook(step);
}

// The folder of a path, "" for a bare name, with its trailing slash.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that path names, its symbolic links followed (also to a file not
// made yet): a save replaces that file and leaves the links as they are.
// Empty, with errno set, for a loop of links.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), link, sizeof link);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) == sizeof link) {
      errno = ENAMETOOLONG;
      return {};
    }
    const std::string to(link, static_cast<std::size_t>(n));
    path = !to.empty() && to[0] == '/' ? to : FolderOf(path) + to;
  }
  errno = ELOOP;
  return {};
}

// Rewrites the file through the file itself: no temporary file, so a kill
// in the middle can cut it, but a failed write puts the old bytes back
// (they fit where they were), so a save that fails leaves the file as it was.
bool SaveInPlace(const std::string& target, std::string_view bytes, SaveFailure* why) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Fail(why, "open");
  struct stat st {};
  std::string old;
  bool ok = fstat(fd, &st) == 0;
  if (ok) {
    old.resize(static_cast<std::size_t>(st.st_size));
    ok = pread(fd, old.data(), old.size(), 0) == static_cast<ssize_t>(old.size());
  }
  if (!ok) {
    const int e = errno;
    close(fd);
    errno = e;
    return Fail(why, "read");
  }
  ok = WriteFromStart(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  const int saved_errno = errno;
  if (!ok) {
    if (WriteFromStart(fd, old) && ftruncate(fd, static_cast<off_t>(old.size())) == 0) fsync(fd);
  }
  const bool closed = close(fd) == 0;
  if (!ok || !closed) {
    errno = ok ? errno : saved_errno;
    return Fail(why, "write");
  }
  return true;
}

// Writes the bytes straight into a device, pipe or socket: there is no file
// to replace, and a temporary file renamed over it would put a plain file in
// its place (for root even over /dev/null).
bool WriteThrough(const std::string& os_path, std::string_view bytes, SaveFailure* why) {
  // O_NONBLOCK so that a pipe without a reader fails instead of hanging;
  // the writes themselves block as usual.
  const int fd = open(os_path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(why, "open");
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  const bool written = WriteAll(fd, bytes);
  const int saved_errno = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    errno = written ? errno : saved_errno;
    return Fail(why, "write");
  }
  return true;
}

}  // namespace

bool SaveFile(const std::string& os_path, std::string_view bytes, mode_t new_mode, SaveFailure* why) {
  struct stat now {};
  if (stat(os_path.c_str(), &now) == 0 && !S_ISREG(now.st_mode) && !S_ISDIR(now.st_mode)) {
    return WriteThrough(os_path, bytes, why);
  }
  const std::string target = FollowLinks(os_path);
  if (target.empty()) return Fail(why, "link");
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  const bool in_place_possible = exists && S_ISREG(old.st_mode);
  if (exists) {
    // A file without any write bit was made read-only on purpose and stays,
    // also for root, who could write it anyway; others are asked whether
    // they may write it, as opening it would.
    if ((old.st_mode & 0222) == 0) {
      errno = EACCES;
      return Fail(why, "not writable");
    }
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(why, "not writable");
  }

  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    // A folder that takes no new file (read-only, or shared without write
    // access) may still hold a file that can be written.
    if (in_place_possible) return SaveInPlace(target, bytes, why);
    return Fail(why, "temporary file");
  }
  bool written = WriteAll(fd, bytes);
  Step(1);
  written = written && fsync(fd) == 0;
  Step(2);
  const int saved_errno = errno;
  if (exists) {
    // The new file takes the old one's place with its owner where that is
    // allowed (the owner first: a change of owner clears set-id bits) and
    // its permission bits.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not allowed: the file becomes the player's own.
    }
    fchmod(fd, old.st_mode & 07777);
  } else {
    // mkstemp makes the file private; a new file gets the caller's bits.
    fchmod(fd, new_mode);
  }
  const bool closed = close(fd) == 0;
  Step(3);
  if (!closed || !written) {
    errno = written ? errno : saved_errno;
    unlink(temp.c_str());
    return Fail(why, "write");
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    unlink(temp.c_str());
    // A shared folder with the sticky bit (like /tmp) takes new files but
    // lets only a file's owner replace it; the file itself may be writable.
    if ((e == EPERM || e == EACCES) && in_place_possible) return SaveInPlace(target, bytes, why);
    errno = e;
    return Fail(why, "rename");
  }
  Step(4);
  // The rename itself reaches the disk only with the folder.
  const std::string folder = FolderOf(target);
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
#endif  // !_WIN32

bool SaveLines(const Str& path, const std::vector<Str>& lines) {
  if (const auto os = OsPath(path)) return SaveLinesOs(*os, lines);
  SayNotSaved(NativePath(path), {"path", EINVAL});
  return false;
}

bool SaveLinesOs(const std::string& os_path, const std::vector<Str>& lines) {
  std::string bytes;
  for (const Str& line : lines) bytes += ToBytes(line) + "\r\n";
  SaveFailure why;
  if (SaveFile(os_path, bytes, 0644, &why)) return true;
  SayNotSaved(os_path, why);
  return false;
}

void SayNotSaved(const std::string& os_path, const SaveFailure& why) {
  std::fprintf(stderr, "Zugkraft: cannot save %s (%s: %s)\n", os_path.c_str(), why.step, std::strerror(why.error));
}

}  // namespace zk
