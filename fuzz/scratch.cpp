// The scratch folder of the loaders under test: under $TMPDIR when that is
// set (scripts/fuzz points it at a folder it removes, since a crashing run
// skips the exit handler), else in memory (/dev/shm) where that exists, as a
// fuzzer writes a file per input.
#include "fuzz/scratch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "fuzz/loaders.h"

namespace zk::fuzz {
namespace {

bool WritableDir(const char* path) {
  struct stat st;
  return path != nullptr && *path != '\0' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(path, W_OK | X_OK) == 0;
}

std::string MakeScratchDir() {
  std::string base = "/tmp";
  if (WritableDir(::getenv("TMPDIR"))) {
    base = ::getenv("TMPDIR");
  } else if (WritableDir("/dev/shm")) {
    base = "/dev/shm";
  }
  std::string tmpl = base + "/zk-fuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) {
    std::perror("zk fuzz: mkdtemp");
    std::abort();
  }
  return tmpl;
}

void RemoveScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);
}

}  // namespace

const std::string& ScratchDir() {
  // Never destroyed, so that the exit handler below can still read it.
  static const std::string* const dir = [] {
    const auto* made = new std::string(MakeScratchDir());
    std::atexit(RemoveScratchDir);
    return made;
  }();
  return *dir;
}

std::string WriteScratch(std::string_view name, std::string_view bytes) {
  const std::string path = ScratchDir() + "/" + std::string(name);
  const auto slash = path.rfind('/');
  std::error_code ec;
  std::filesystem::create_directories(path.substr(0, slash), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    ok = put > 0;
    if (ok) done += static_cast<std::size_t>(put);
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    std::perror(("zk fuzz: writing " + path).c_str());
    std::abort();
  }
  return path;
}

InScratchDir::InScratchDir() : old_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (old_ < 0 || ::chdir(ScratchDir().c_str()) != 0) {
    std::perror("zk fuzz: entering the scratch folder");
    std::abort();
  }
}

InScratchDir::~InScratchDir() {
  if (::fchdir(old_) != 0) {
    std::perror("zk fuzz: leaving the scratch folder");
    std::abort();
  }
  ::close(old_);
}

int RunOrAbort(Loader load, const std::uint8_t* data, std::size_t size) {
  const std::string problem = load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "zk fuzz: insane result: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace zk::fuzz
