// Runs a fuzz target once over saved inputs, without libFuzzer: each argument
// is a file or a folder of files (taken in name order). This is how the
// normal builds (GCC, with or without sanitizers) replay every committed
// corpus as a regression test. It fails when an input raises the process's
// peak memory by more than 64 MiB: no file of up to 1 MiB may make a loader
// take more than that.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/peak_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr long kLimitKib = 64 * 1024;

bool ReadAll(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    if (std::filesystem::is_directory(arg)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else {
      inputs.push_back(arg);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
    return 2;
  }
  std::string bytes;
  int status = 0;
  for (const auto& path : inputs) {
    if (!ReadAll(path, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    // A copy of exactly the input's size, so that ASan sees a read past its end.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    const long before = zk::fuzz::ResetPeakKib();
    LLVMFuzzerTestOneInput(input.data(), input.size());
    const long grown = zk::fuzz::PeakKib() - before;
    if (before >= 0 && grown > kLimitKib) {
      std::fprintf(stderr, "%s: peak memory grew by %ld KiB (limit %ld KiB)\n", path.c_str(), grown, kLimitKib);
      status = 1;
    }
  }
  std::printf("%zu inputs ran\n", inputs.size());
  return status;
}
