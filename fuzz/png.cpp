// Fuzz target: a PNG picture (TImage::Load and LoadAnim).
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::Png, data, size);
}
