// Atomic replacement of a text file: temporary file, fsync, rename, fsync of
// the folder.
#include "app/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/file.h"

namespace zk {
namespace {

bool Fail(const std::string& path, const char* what) {
  std::fprintf(stderr, "Zugkraft: cannot save %s (%s: %s)\n", path.c_str(), what, std::strerror(errno));
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void Step(int step) {
  if (SaveStepHook) SaveStepHook(step);
}

}  // namespace

bool SaveLines(const Str& path, const std::vector<Str>& lines) {
  const std::string target = NativePath(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string bytes;
  for (const Str& line : lines) bytes += ToBytes(line) + "\r\n";

  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Fail(target, "temporary file");
  bool written = WriteAll(fd, bytes);
  Step(1);
  written = written && fsync(fd) == 0;
  Step(2);
  const int saved_errno = errno;
  // mkstemp makes the file private; a saved file gets the usual permissions.
  fchmod(fd, 0644);
  const bool closed = close(fd) == 0;
  Step(3);
  if (!closed || !written) {
    errno = written ? errno : saved_errno;
    unlink(temp.c_str());
    return Fail(target, "write");
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    unlink(temp.c_str());
    errno = e;
    return Fail(target, "rename");
  }
  Step(4);
  // The rename itself reaches the disk only with the folder.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace zk
