// Fuzz target: the font metrics file (TF::Ld with a fixed valid sheet), then measuring and drawing with it.
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zk::fuzz::RunOrAbort(zk::fuzz::FontMetrics, data, size);
}
