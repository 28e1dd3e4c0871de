// Runs the built zugkraft-lvl binary (its path comes from the build as
// ZK_LVL_TOOL) in a folder and captures its exit code, standard output and
// standard error.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace zk::testing {

struct ToolRun {
  int code = -1;
  std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// args is appended to the command line as it is (the tests' names need no
// quoting); stdin_path, when given, is the tool's standard input.
inline ToolRun RunTool(const std::string& dir, const std::string& args, const std::string& stdin_path = "") {
  const std::string out = dir + "/.tool-out", err = dir + "/.tool-err";
  std::string command = "cd '" + dir + "' && '" ZK_LVL_TOOL "' ";
  command += args;
  command += " >'" + out + "' 2>'" + err + "'";
  if (!stdin_path.empty()) command += " <'" + stdin_path + "'";
  const int status = std::system(command.c_str());
  ToolRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

}  // namespace zk::testing
