// The game's entry: the data folder as working directory, the real backend,
// and the two ways the program ends early (the stream-read error and an exit
// chosen in the main menu). Errors that end it are also shown in a message
// box on Windows (SayFatal). With "--render-level LEVEL OUT.png" it draws
// the level list's picture of a level instead (zugkraft-lvl render).
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/app.h"
#include "app/level_picture.h"
#include "app/player_files.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "base/file.h"
#include "base/os.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::vector<std::string> args = zk::Utf8Arguments(argc, argv);
    if (args.size() == 3 && args[0] == "--render-level") return zk::RenderLevelPicture(args[1], args[2], std::cerr);
  }
  // The game reads its files relative to its data folder: its own folder, or
  // ../share/zugkraft beside it when installed.
  const zk::DataFolder data = zk::EnterDataFolder();
  if (data.path.empty()) {
    zk::SayFatal("Zugkraft: no data folder: no gfx/ in " + zk::LookedIn(data));
    return 1;
  }
  if (data.error != 0) {
    zk::SayFatal("Zugkraft: cannot enter the data folder " + data.path + ": " + std::strerror(data.error));
    return 1;
  }
  // An installed tree's data is shared: the player's files go elsewhere.
  zk::InstalledData = data.installed;
  try {
    zk::SdlBackend backend;
    return zk::ProgramInit();
  } catch (const zk::StreamReadError& e) {
    zk::SayFatal(e.what());
    return -1;
  } catch (const zk::ProgramExit& e) {
    return e.code;
  }
}
