// Fuzz target: a run file (runs/NAME.run: ParseRun, then Runs::Best for a
// small level whose file it names).
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::Run, data, size);
}
