// The game's entry: the real backend, the program's own folder as working
// directory, and the two ways the program ends early (the stream-read error
// and an exit chosen in the main menu).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "text/file.h"

namespace {

// The game reads and writes its files relative to its own folder, so it runs
// the same from any current directory.
void ChangeToProgramDir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return;
  std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  path.resize(slash == 0 ? 1 : slash);
  if (chdir(path.c_str()) != 0) std::perror("Zugkraft: cannot enter the program's folder");
}

}  // namespace

int main() {
  ChangeToProgramDir();
  try {
    zk::SdlBackend backend;
    return zk::ProgramInit();
  } catch (const zk::StreamReadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return -1;
  } catch (const zk::ProgramExit& e) {
    return e.code;
  }
}
