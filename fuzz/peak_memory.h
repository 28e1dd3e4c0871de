// The process's peak resident memory, for checking what one input costs:
// reset the peak, load, read it again.
#pragma once

#include <fstream>
#include <string>

namespace zk::fuzz {

// Peak resident memory of this process in KiB (VmHWM), or -1.
inline long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      long kib = -1;
      status >> kib;
      return kib;
    }
  }
  return -1;
}

// Sets the peak back to the current resident memory ("5" to clear_refs,
// Linux 4.0 and later) and returns it. Where that is not allowed the peak
// stays the highest so far, so a check against it only gets more lenient.
inline long ResetPeakKib() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return PeakKib();
}

}  // namespace zk::fuzz
