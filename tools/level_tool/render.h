// The level list's picture of a level, drawn by the game's own screen code on
// the real renderer and saved as PNG. The pictures and the font come from the
// game's data folder beside the tool's binary.
#pragma once

#include <ostream>
#include <string>

namespace zk::lvl {

// Draws the level file at level_path as the level list shows it (background,
// the idle level, its name and "Bestzeit: 0.00", the prompt panel) and writes
// the 800 x 600 picture to png_path. Both paths are taken relative to the
// current folder; the tool then makes its own folder the working directory,
// as the game does, to find gfx/. Returns 0, or 2 with a message on err.
int RenderLevelPicture(const std::string& level_path, const std::string& png_path, std::ostream& err);

}  // namespace zk::lvl
