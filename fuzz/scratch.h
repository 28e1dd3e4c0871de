// Files for the loaders under test: the private scratch folder, writing an
// input there, and a scoped change of the working folder for the loaders that
// read fixed names (settings.dat, lvl/best.dat). Depends on POSIX only.
#pragma once

#include <string>
#include <string_view>

namespace zk::fuzz {

// Writes bytes to ScratchDir()/name, replacing the file; the full path.
// Aborts when the file cannot be written (the loader would test nothing).
std::string WriteScratch(std::string_view name, std::string_view bytes);

// Makes ScratchDir() the working folder until the object goes away.
class InScratchDir {
 public:
  InScratchDir();
  ~InScratchDir();
  InScratchDir(const InScratchDir&) = delete;
  InScratchDir& operator=(const InScratchDir&) = delete;

 private:
  int old_ = -1;  // descriptor of the previous working folder
};

}  // namespace zk::fuzz
