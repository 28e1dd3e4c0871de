// Render: resolves the user's paths, enters the game's data folder, opens the
// window, loads what the level list draws with, runs the background and the
// level list screen for one frame and saves the back buffer.
#include "app/level_picture.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "app/background.h"
#include "app/globals.h"
#include "app/level_list.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/sdl_gl/sdl_backend.h"
#include "base/file.h"
#include "text/font.h"
#include "world/ball.h"
#include "world/corner.h"
#include "world/goal.h"
#include "world/level.h"
#include "world/mass.h"
#include "world/wall.h"

namespace zk {
namespace {

void LoadPictures() {
  Bg::Ld();
  TM::Ld();
  TW::Ld();
  TC::Ld();
  TG::Ld();
  TB::Ld();
  Font = TF::Ld(u"gfx/font.png");
}

// The pictures hold textures of the window's context: they go before it does.
void DropPictures() { ResetProgramState(); }

}  // namespace

int RenderLevelPicture(const std::string& level_path, const std::string& png_path, std::ostream& err) {
  // The user's paths are meant from the current folder, which is left below.
  // (UTF-8 on every system, hence char8_t.)
  const auto absolute = [](const std::string& path) {
    const std::u8string abs = std::filesystem::absolute(std::u8string(path.begin(), path.end())).generic_u8string();
    return std::string(abs.begin(), abs.end());
  };
  const std::string level_abs = absolute(level_path);
  const std::string png_abs = absolute(png_path);
  ResetProgramState();
  std::shared_ptr<TL> level = TL::LdOs(level_abs);
  if (!level) {
    err << "zugkraft-lvl: " << level_path << " is not a level file\n";
    return 2;
  }
  // The game's data folder, found as the game finds it: beside the tool in
  // the build, ../share/zugkraft when installed.
  const DataFolder data = EnterDataFolder();
  if (data.path.empty()) {
    err << "zugkraft-lvl: no data folder to draw with: no gfx/ in " << LookedIn(data) << '\n';
    return 2;
  }
  if (data.error != 0) {
    err << "zugkraft-lvl: cannot enter the data folder " << data.path << ": " << std::strerror(data.error) << '\n';
    return 2;
  }
  const std::string& dir = data.path;

  SdlBackend backend;
  OpenGraphics(kFieldW, kFieldH);
  LoadPictures();
  if (!Font || !Bg::BgTex || !TC::img) {
    DropPictures();
    err << "zugkraft-lvl: the game's pictures are missing in " << dir
        << "/gfx\n";
    return 2;
  }

  // One frame of the main loop with the level list showing this level alone.
  Le::Levels = {level};
  Le::LvlSel = 0;
  State = kLevelList;
  SetBlend(kBlendAlpha);
  Bg::Do();
  Le::Do();

  int w = 0, h = 0;
  const std::vector<std::uint8_t> pixels = backend.ReadBackBuffer(w, h);
  DropPictures();
  if (w != kFieldW || h != kFieldH) {
    err << "zugkraft-lvl: note: the window's drawing area is " << w << " x " << h << ", not " << kFieldW << " x "
        << kFieldH << "; the picture keeps that size\n";
  }
  if (!SavePng(png_abs, w, h, pixels)) {
    err << "zugkraft-lvl: cannot write " << png_path << '\n';
    return 2;
  }
  return 0;
}

}  // namespace zk
