// The web build's entry: the packaged data folder as working directory, the
// player's files in the browser's storage (mounted at /save by
// platform/web/pre.js), the web backend, and the ways the program ends,
// shown on the page since there is no terminal.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/player_files.h"
#include "platform/web/web_backend.h"
#include "text/file.h"

int main() {
  // The build packs data/ as /data (read-only in spirit: a reload brings it back).
  if (chdir("/data") != 0) {
    zk::ShowPageError("The game's data did not load.");
    return 1;
  }
  // settings.dat and best.dat go where the player's files go on an
  // installed system, which here is the browser's own storage.
  setenv("XDG_CONFIG_HOME", "/save/config", 1);
  setenv("XDG_DATA_HOME", "/save/data", 1);
  zk::InstalledData = true;
  try {
    zk::WebBackend backend;
    return zk::ProgramInit();
  } catch (const zk::StreamReadError& e) {
    zk::ShowPageError(e.what());
    return -1;
  } catch (const zk::ProgramExit& e) {
    zk::ShowPageError("The game has ended. Reload the page to play again.");
    return e.code;
  }
}
