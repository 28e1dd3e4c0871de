// The level list's picture of a level, drawn by the game's own screen code on
// the real renderer and saved as PNG: the game program's side of
// "zugkraft-lvl render", which runs the game for it so that the level tool
// itself needs no window, picture or sound library. The pictures and the
// font come from the game's data folder beside the program.
#pragma once

#include <ostream>
#include <string>

namespace zk {

// Draws the level file at level_path as the level list shows it (background,
// the idle level, its name and "Bestzeit: 0.00", the prompt panel) and writes
// the 800 x 600 picture to png_path. Both paths are taken relative to the
// current folder; then the program's data folder becomes the working
// directory, as in the game, to find gfx/. Returns 0, or 2 with a message on
// err (worded as the level tool's, which the player ran).
int RenderLevelPicture(const std::string& level_path, const std::string& png_path, std::ostream& err);

}  // namespace zk
