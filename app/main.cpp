// The game's entry: the data folder as working directory, the real backend,
// and the two ways the program ends early (the stream-read error and an exit
// chosen in the main menu).
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/player_files.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "base/file.h"

int main() {
  // The game reads its files relative to its data folder: its own folder, or
  // ../share/zugkraft beside it when installed.
  const zk::DataFolder data = zk::EnterDataFolder();
  if (data.path.empty()) {
    std::fprintf(stderr, "Zugkraft: no data folder: no gfx/ in %s\n", zk::LookedIn(data).c_str());
    return 1;
  }
  if (data.error != 0) {
    std::fprintf(stderr, "Zugkraft: cannot enter the data folder %s: %s\n", data.path.c_str(),
                 std::strerror(data.error));
    return 1;
  }
  // An installed tree's data is shared: the player's files go elsewhere.
  zk::InstalledData = data.installed;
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
