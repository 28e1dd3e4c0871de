// The web build's entry: the packaged data folder as working directory, the
// player's files in the browser's storage (copied to /save by
// platform/web/pre.js), the web backend, and the ways a run of the game ends,
// shown on the page since there is no terminal. "beenden" leaves the page
// with a button that starts the game again. The page can read where the game
// is (Module.zkGame()), which its tests wait for.
#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "app/editor/editor.h"
#include "app/editor/share.h"
#include "app/game_screen.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "app/player_files.h"
#include "platform/web/web_backend.h"
#include "base/file.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE int zk_web_screen() { return zk::State; }
EMSCRIPTEN_KEEPALIVE int zk_web_phase() { return zk::Phase; }
EMSCRIPTEN_KEEPALIVE int zk_web_run_time() { return zk::Ga::RunTime; }
EMSCRIPTEN_KEEPALIVE int zk_web_level() { return zk::Le::LvlSel; }
// The editor's question (EdAsk: 0 none, 1 discard, 2 replace, 3 close).
EMSCRIPTEN_KEEPALIVE int zk_web_editor_asking() { return static_cast<int>(zk::Ed::Session.Asking); }
// The editor holds changes not saved: the page asks before it is left.
EMSCRIPTEN_KEEPALIVE int zk_web_unsaved() { return zk::Ed::Session.Model.Dirty() ? 1 : 0; }
// The largest level file the game takes (EdShare::kMaxBytes): the page
// reads no more of a link or a file.
EMSCRIPTEN_KEEPALIVE int zk_web_max_level_bytes() { return static_cast<int>(zk::EdShare::kMaxBytes); }

// "Level speichern": the level on show into /tmp/zk-out.mvq and its name
// into /tmp/zk-out.name; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int zk_web_current_level() {
  std::string bytes;
  zk::Str name;
  if (!zk::EdShare::Current(bytes, name)) return 0;
  std::ofstream("/tmp/zk-out.mvq", std::ios::binary) << bytes;
  std::ofstream("/tmp/zk-out.name", std::ios::binary) << zk::ToUtf8(name);
  return 1;
}

// The name of the selected level, or of the editor's level: for the tests.
EMSCRIPTEN_KEEPALIVE const char* zk_web_level_name() {
  static std::string name;
  name.clear();
  if (zk::State == zk::kEditor) {
    name = zk::ToUtf8(zk::Ed::Session.Model.Now().name);
  } else if (zk::Le::LvlSel >= 0 && static_cast<std::size_t>(zk::Le::LvlSel) < zk::Le::Levels.size()) {
    name = zk::ToUtf8(zk::Le::Levels[static_cast<std::size_t>(zk::Le::LvlSel)]->n);
  }
  return name.c_str();
}
}

namespace {

// The page's "Level laden" and level links leave a level in two files of
// memory, /tmp/zk-in.mvq and /tmp/zk-in.name (its name, UTF-8), which the
// game takes in its own frame: saving it may wait for the browser's
// storage, which only the main loop can.
bool WebInbox(std::string& name, std::string& bytes) {
  const auto take = [](const char* path, std::string& into) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    into.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(path);
    return true;
  };
  // The page writes the name first and the level last.
  std::string level;
  if (!take("/tmp/zk-in.mvq", level)) return false;
  take("/tmp/zk-in.name", name);
  bytes = std::move(level);
  return true;
}

// What came of it, for the page's message: Module.zkReceived(outcome, name),
// outcome as EdShare::Outcome (0 taken, 1 not a level, 2 too big, 3 not saved).
EM_JS(void, zk_web_received, (int outcome, const char* name), {
  if (Module.zkReceived) Module.zkReceived(outcome, UTF8ToString(name));
});

void WebTold(zk::EdShare::Outcome outcome, const zk::Str& name) {
  zk_web_received(outcome, zk::ToUtf8(name).c_str());
}

// Module.zkGame(): frames shown, the first one's time (ms since the
// navigation began), the screen (0 menu, 1 settings, 2 level list, 3 game,
// 4 editor; negative while switching), the attempt's phase (0 waiting,
// 1 running, 2 failed, 3 completed), its time in ticks, the level's index in
// the list, the name of the level on show (the list's or the editor's), and
// the editor's question. Leaving the page (closing the tab, reloading)
// while the editor holds unsaved changes asks first, as closing the game's
// window does.
EM_JS(void, zk_web_expose_game, (), {
  Module.zkGame = function() {
    return {frames: _zk_web_frames(), firstFrameMs: _zk_web_first_frame_ms(), screen: _zk_web_screen(),
            phase: _zk_web_phase(), runTime: _zk_web_run_time(), level: _zk_web_level(),
            name: UTF8ToString(_zk_web_level_name()), asking: _zk_web_editor_asking()};
  };
  window.addEventListener('beforeunload', function(e) {
    if (typeof _zk_web_unsaved === 'function' && _zk_web_unsaved()) {
      e.preventDefault();
      e.returnValue = true;
    }
  });
});

// The page says that the game has ended and waits for the player to start
// it again (Module.zkEnded, a promise); without the page, for ever.
EM_ASYNC_JS(void, zk_web_wait_after_end, (), {
  await (Module.zkEnded ? Module.zkEnded() : new Promise(function() {}));
});

// One run of the game with a backend of its own; false when an error ended
// it (the page shows it), true when the player did. Everything the run made
// is let go of while its backend is still there (its textures, its audio).
bool Play() {
  static bool first = true;
  // settings.dat and best.dat go where the player's files go on an
  // installed system, which here is the browser's own storage.
  zk::InstalledData = true;
  zk::EdShare::Inbox = WebInbox;
  zk::EdShare::Told = WebTold;
  zk::WebBackend backend;
  try {
    if (first) {
      first = false;
      zk::ProgramInit();
    } else {
      zk::A::Main();
    }
  } catch (const zk::StreamReadError& e) {
    zk::ShowPageError(e.what());
    return false;
  } catch (const zk::ProgramExit&) {
  }
  zk::ResetProgramState();
  return true;
}

}  // namespace

int main() {
  zk_web_expose_game();
  // The build packs data/ as /data (read-only in spirit: a reload brings it back).
  if (chdir("/data") != 0) {
    zk::ShowPageError("The game's data did not load.");
    return 1;
  }
  setenv("XDG_CONFIG_HOME", "/save/config", 1);
  setenv("XDG_DATA_HOME", "/save/data", 1);
  // The player's files stay in /save from one run to the next.
  while (Play()) zk_web_wait_after_end();
  return -1;
}
