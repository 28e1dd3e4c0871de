// The game's entry: the real backend, the program's own folder as working
// directory, and the two ways the program ends early (the stream-read error
// and an exit chosen in the main menu).
#include <cstdio>

#include "app/app.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "text/file.h"

int main() {
  // The game reads and writes its files relative to its own folder.
  if (zk::EnterProgramFolder().empty()) std::fprintf(stderr, "Zugkraft: cannot enter the program's folder\n");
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
