// render through the game program of the tool's own folder.
#include "tools/level_tool/render.h"

#include <cerrno>
#include <cstring>

#include "base/os.h"

namespace zk::lvl {

int RenderLevelPicture(const std::string& level_path, const std::string& png_path, std::ostream& err) {
  const std::string folder = ProgramFileFolder();
#ifdef _WIN32
  const std::string game = folder + "/zugkraft.exe";
#else
  const std::string game = folder + "/zugkraft";
#endif
  // The game program is looked for only beside the tool, not on the search path.
  if (folder.empty() || FileTypeOs(game) != 1) {
    err << "zugkraft-lvl: render draws with the game program, and there is none beside the tool: " << game << '\n';
    return 2;
  }
  // Flushes first, so the tool's earlier messages come before anything the game program writes.
  err.flush();
  const int code = RunProgramOs(game, {"--render-level", level_path, png_path});
  // A negative code means the program could not be started at all, and errno says why.
  if (code < 0) {
    err << "zugkraft-lvl: cannot run " << game << ": " << std::strerror(errno) << '\n';
    return 2;
  }
  return code;
}

}  // namespace zk::lvl
