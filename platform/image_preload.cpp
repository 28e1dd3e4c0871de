// Pictures decoded ahead. At start-up a thread of its own decodes the
// pictures that the loaders are about to ask for while the main thread opens
// the window; TImage::Load then takes them from here. Only the decoding
// moves: the loaders still run in their order on the main thread and get
// what reading the file gives (none included). The web build has no threads:
// there every picture decodes on the caller when it is asked for.
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/image_decode.h"
#include "platform/platform.h"

namespace zk {
namespace {

struct Entry {
  enum State { kQueued, kDecoding, kDone };
  std::u16string path;
  State state = kQueued;
  DecodedImage image;
  bool taken = false;
};

struct PreloadState {
  std::mutex mutex;
  std::condition_variable decoded;
  // Guarded by mutex. The list does not change while a preload runs, so an
  // index into it stays valid while the lock is let go for a decode.
  std::vector<Entry> entries;
  bool running = false;
  bool stop = false;  // the thread begins no further picture
  PreloadReport report;
  std::thread thread;  // only the main thread starts and joins it
};

PreloadState& S() {
  // Never destroyed: at exit (a failed start-up ends the program from
  // anywhere) the handler joins a thread that may still run.
  static PreloadState* const state = [] {
    auto* s = new PreloadState();
    std::atexit(EndPreload);
    return s;
  }();
  return *state;
}

// Decodes entry i, which the caller has just marked kDecoding; the lock is
// let go meanwhile, so that the other thread can go on.
void DecodeEntry(PreloadState& s, std::unique_lock<std::mutex>& lock, std::size_t i) {
  const std::u16string path = s.entries[i].path;
  lock.unlock();
  DecodedImage image = DecodeImageFile(path);
  lock.lock();
  s.entries[i].image = std::move(image);
  s.entries[i].state = Entry::kDone;
  s.decoded.notify_all();
}

#ifndef __EMSCRIPTEN__
// The thread: every picture not yet begun, in the order given.
void Work(PreloadState& s) {
  std::unique_lock lock(s.mutex);
  for (std::size_t i = 0; i < s.entries.size() && !s.stop; ++i) {
    if (s.entries[i].state != Entry::kQueued) continue;
    s.entries[i].state = Entry::kDecoding;
    DecodeEntry(s, lock, i);
  }
}
#endif

}  // namespace

void PreloadImages(const std::vector<std::u16string>& paths) {
  EndPreload();
  PreloadState& s = S();
  {
    std::lock_guard lock(s.mutex);
    for (const std::u16string& path : paths) s.entries.push_back(Entry{path, Entry::kQueued, {}, false});
    s.running = true;
    s.stop = false;
    s.report = {};
  }
#ifndef __EMSCRIPTEN__
  try {
    s.thread = std::thread(Work, std::ref(s));
  } catch (const std::system_error&) {
    // No thread to be had: the pictures decode when they are asked for.
  }
#endif
}

void EndPreload() {
  PreloadState& s = S();
  {
    std::lock_guard lock(s.mutex);
    s.stop = true;
  }
  if (s.thread.joinable()) s.thread.join();
  std::lock_guard lock(s.mutex);
  if (!s.running) return;
  s.report.unused = static_cast<int>(
      std::count_if(s.entries.begin(), s.entries.end(), [](const Entry& e) { return !e.taken; }));
  s.entries.clear();
  s.entries.shrink_to_fit();
  s.running = false;
}

PreloadReport LastPreloadReport() {
  PreloadState& s = S();
  std::lock_guard lock(s.mutex);
  return s.report;
}

std::optional<DecodedImage> TakePreloadedImage(const std::u16string& path) {
  PreloadState& s = S();
  std::unique_lock lock(s.mutex);
  if (!s.running) return std::nullopt;
  const auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.path == path; });
  if (it == s.entries.end()) {
    ++s.report.missed;
    return std::nullopt;
  }
  const auto i = static_cast<std::size_t>(it - s.entries.begin());
  // Not begun yet: decoding it here is quicker than waiting for the thread.
  if (s.entries[i].state == Entry::kQueued) {
    s.entries[i].state = Entry::kDecoding;
    DecodeEntry(s, lock, i);
  }
  s.decoded.wait(lock, [&] { return s.entries[i].state == Entry::kDone; });
  s.entries[i].taken = true;
  ++s.report.taken;
  // A copy: the same picture may be loaded again (the font's sheet is).
  return s.entries[i].image;
}

}  // namespace zk
