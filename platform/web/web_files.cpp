// The player's files in the browser's storage (IndexedDB): the copy in /save
// is brought up to date from it before the game reads a file
// (Module.zkRefresh in platform/web/pre.js). The game's main loop waits for
// it through Asyncify, as it waits for the next frame. Before the first
// frame the files are as the page read them just before the game started.
#include <emscripten.h>

#include "platform/stored_files.h"

// Frames shown so far (platform/web/web_backend.cpp).
extern "C" int zk_web_frames();

namespace zk {
namespace {

EM_ASYNC_JS(void, zk_web_refresh_stored, (const char* path), {
  if (Module.zkRefresh) await Module.zkRefresh(UTF8ToString(path));
});

}  // namespace

void RefreshStoredFile(const std::string& os_path) {
  // The start-up files were read from the storage a moment ago: reading
  // them again would only hold back the first frame.
  if (zk_web_frames() == 0) return;
  zk_web_refresh_stored(os_path.c_str());
}

}  // namespace zk
