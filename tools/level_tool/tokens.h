// Splits the tool's text inputs (level sources, replay inputs) into numbered
// lines of whitespace-separated tokens with "#" comments dropped, and reads a
// token as a bounded decimal number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::lvl {

struct TokenLine {
  int number;                           // 1 for the first line of the text
  std::vector<std::string_view> tokens;  // never empty
};

// The lines of text that hold at least one token. "#" starts a comment that
// runs to the end of its line; CR, tab and the other ASCII blanks separate
// tokens like spaces do. The views point into text.
std::vector<TokenLine> TokenLines(std::string_view text);

// The token as a decimal number from 0 to max; nothing for signs, letters,
// an empty token or a value above max.
std::optional<int> ParseNumber(std::string_view token, int max);

// A parse error at a line of a text: the line number and what is wrong.
struct LineError {
  int line = 0;
  std::string message;
};

// "file:line: message", the form editors and compilers use.
std::string FormatLineError(std::string_view file, const LineError& error);

// The whole file, or nothing when it cannot be read. "-" reads standard input.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace zk::lvl
