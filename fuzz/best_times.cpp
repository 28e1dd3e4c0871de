// Fuzz target: lvl/best.dat (Le::LdB) against a fixed level list.
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::BestTimes, data, size);
}
