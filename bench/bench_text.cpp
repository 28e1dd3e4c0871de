// Benchmarks of the text layer: reading a file line by line, number
// conversions, and the menu's icon replacements.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/load_text.h"
#include "base/str.h"
#include "base/stream.h"

namespace {

// A ~100 KB text file in a scratch directory, removed at exit.
class LineFile {
 public:
  // Appends CRLF-ended lines until at least 100 * 1024 bytes are written, so bytes_ can pass that
  // by up to one line. If mkdtemp fails, nothing is written and dir_ stays empty.
  LineFile() {
    char tmpl[] = "/tmp/zk_bench_text_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return;
    dir_ = tmpl;
    path_ = dir_ + "/lines.txt";
    std::ofstream out(path_, std::ios::binary);
    while (bytes_ < 100 * 1024) {
      // The first line, at bytes_ 0, is "Level 0.lvl\t0\r\n", 15 bytes long, so both numbers of
      // the second line are 15.
      const std::string line = "Level " + std::to_string(bytes_ % 997) + ".lvl\t" + std::to_string(bytes_) + "\r\n";
      out << line;
      bytes_ += static_cast<long long>(line.size());
    }
  }
  ~LineFile() {
    std::error_code ec;
    // Only a directory that mkdtemp made is removed, and errors are swallowed through ec.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  zk::Str Path() const { return zk::FromBytes(path_); }
  long long bytes() const { return bytes_; }

 private:
  std::string dir_, path_;
  long long bytes_ = 0;
};

void BM_ReadLine(benchmark::State& state) {
  // Static, so the file is written once, on the benchmark's first run, and kept for later runs
  // until the program exits.
  static LineFile file;
  const zk::Str path = file.Path();
  for (auto _ : state) {
    // The file is opened again in every iteration, so the open is timed along with the reads, and
    // each iteration counts the whole file's bytes.
    auto s = zk::Stream::OpenRead(path);
    if (!s) {
      state.SkipWithError("cannot open the scratch file");
      break;
    }
    long long lines = 0;
    while (!s->Eof()) {
      benchmark::DoNotOptimize(s->ReadLine());
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * file.bytes());
}
BENCHMARK(BM_ReadLine);

void BM_StrToInt(benchmark::State& state) {
  const zk::Str inputs[] = {u"42", u"  -17", u"$ff", u"%101", u"123456", u"2147483648"};
  for (auto _ : state) {
    for (const zk::Str& s : inputs) benchmark::DoNotOptimize(zk::StrToInt(s));
  }
  // 6 is the number of inputs above.
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_StrToInt);

void BM_FloatToStr(benchmark::State& state) {
  int ticks = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zk::FloatToStr(static_cast<float>(ticks) / 50.0f));
    // Ticks step by 37 and wrap at 100000; at 50 ticks a second, 37 ticks give 0.74.
    ticks = (ticks + 37) % 100000;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStr);

// A help text of menu size with the four icon tokens, replaced in the
// menu's order.
void BM_ReplaceMenuText(benchmark::State& state) {
  zk::Str text;
  for (int i = 0; i < 12; ++i) {
    text += u"\\c0c0ff#m rot und #m blau ziehen die Kugel an, #x bremst die Zeit. ";
    text += u"Ber\u00FChre alle #g, meide die W\u00E4nde #b.\r\n";
  }
  const zk::Str tokens[] = {u"#b", u"#g", u"#m", u"#x"};
  for (auto _ : state) {
    // Each iteration starts from a fresh copy of the text. Token k becomes character 128 + k, so
    // #b becomes 128 and #x becomes 131.
    zk::Str t = text;
    for (int k = 0; k < 4; ++k) t = zk::Replace(t, tokens[k], zk::Chr(128 + k));
    benchmark::DoNotOptimize(t);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_ReplaceMenuText);

}  // namespace
