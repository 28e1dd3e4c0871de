// Fuzz target: a whole text file with or without a byte-order mark (LoadText, DecodeText).
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::LoadText, data, size);
}
