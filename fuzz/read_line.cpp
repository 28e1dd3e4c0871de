// Fuzz target: a file read line by line, then with a mix of line, byte and number reads.
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::ReadLines, data, size);
}
