// Line and token splitting, bounded decimal numbers, and whole-file reading
// for the level tool's text inputs.
#include "tools/level_tool/tokens.h"

#include <iostream>
#include <memory>
#include <sstream>

#include "base/stream.h"

namespace zk::lvl {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<TokenLine> TokenLines(std::string_view text) {
  std::vector<TokenLine> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++number;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    line = line.substr(0, line.find('#'));
    TokenLine out{number, {}};
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && IsBlank(line[i])) ++i;
      const std::size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      if (i > start) out.tokens.push_back(line.substr(start, i - start));
    }
    if (!out.tokens.empty()) lines.push_back(std::move(out));
  }
  return lines;
}

std::optional<int> ParseNumber(std::string_view token, int max) {
  if (token.empty()) return std::nullopt;
  long long value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > max) return std::nullopt;  // also keeps long digit runs from overflowing
  }
  return static_cast<int>(value);
}

std::string FormatLineError(std::string_view file, const LineError& error) {
  std::ostringstream out;
  out << file << ':' << error.line << ": " << error.message;
  return out.str();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ostringstream all;
  if (path == "-") {
    if (std::cin.peek() != std::char_traits<char>::eof()) all << std::cin.rdbuf();
    if (std::cin.bad()) return std::nullopt;
    return all.str();
  }
  // Through the game's streams: the path is UTF-8 on every system (wide on
  // Windows), and a folder opens as nothing.
  const std::unique_ptr<Stream> in = Stream::OpenReadOs(path);
  if (!in) return std::nullopt;
  return in->ReadRest();
}

}  // namespace zk::lvl
