// render: the level list's picture of a level, drawn by the game program
// beside the tool (zugkraft --render-level), which has the window, the
// renderer and the game's screens; the tool itself draws nothing.
#pragma once

#include <ostream>
#include <string>

namespace zk::lvl {

// Runs the game program of the tool's folder to draw the level file at
// level_path as the level list shows it into the PNG file png_path (see
// app/level_picture.h), and returns its exit code: 0, or 2 with a message.
// 2 with a message on err when there is no game program to run.
int RenderLevelPicture(const std::string& level_path, const std::string& png_path, std::ostream& err);

}  // namespace zk::lvl
