// A scratch directory under /tmp for tests that need real files; removed with
// everything in it when the object goes away.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/str.h"

namespace zk::testing {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zk_text_test_XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (made == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory itself, as an OS path and as a game path.
  const std::string& dir() const { return dir_; }
  Str Dir() const { return FromBytes(dir_); }
  // dir/name, as an OS path and as a game path.
  std::string OsPath(std::string_view name) const { return dir_ + "/" + std::string(name); }
  Str Path(std::string_view name) const { return FromBytes(OsPath(name)); }

  // Writes bytes to dir/name (creating or replacing it) and returns its game path.
  Str Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(OsPath(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << OsPath(name);
    return Path(name);
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(OsPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void MakeDir(std::string_view name) const { std::filesystem::create_directory(OsPath(name)); }

 private:
  std::string dir_;
};

// Codes of a string as numbers, for readable failure messages.
inline std::string Codes(const Str& s) {
  std::string out = "{";
  for (size_t i = 0; i < s.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(static_cast<unsigned>(s[i]));
  }
  return out + "}";
}

}  // namespace zk::testing
