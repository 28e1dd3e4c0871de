// Parsing and printing the level text form. The printer also follows the
// game's polygon numbering, so that its comments say which polygon each
// corner really joins.
#include "tools/level_tool/text_form.h"

#include <sstream>

namespace zk::lvl {

using namespace level_file;

namespace {

constexpr int kMaxCoord = 65535;
constexpr int kMaxByte = 255;

const char kMassForm[] = "mass needs X Y COLOUR GROUP, COLOUR being red, blue or colour N";

// A token for a message: quoted, bytes outside printable ASCII as \xNN, and
// cut short, so that a binary file given by mistake makes a readable line.
std::string Quoted(std::string_view token) {
  constexpr std::size_t kMaxShown = 24;
  std::string out = "\"";
  for (std::size_t i = 0; i < token.size() && i < kMaxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (token.size() > kMaxShown) out += "...";
  out += '"';
  return out;
}

// Parses one line's tokens into r; on failure returns the message.
std::optional<std::string> ParseRecord(const std::vector<std::string_view>& t, Record& r) {
  const std::string_view word = t[0];
  const std::size_t args = t.size() - 1;
  auto xy = [&](std::size_t at) {
    const auto x = ParseNumber(t[at], kMaxCoord);
    const auto y = ParseNumber(t[at + 1], kMaxCoord);
    if (!x || !y) return false;
    r.x = *x;
    r.y = *y;
    return true;
  };
  if (word == "polygon") {
    r.op = kPolygon;
    if (args != 0) return std::string("polygon takes nothing after it");
    return std::nullopt;
  }
  if (word == "corner" || word == "goal" || word == "start") {
    r.op = word == "corner" ? kCorner : word == "goal" ? kGoal : kStart;
    if (args != 2 || !xy(1)) {
      std::string message(word);
      return message += " needs two numbers 0-65535";
    }
    return std::nullopt;
  }
  if (word == "mass") {
    r.op = kMass;
    if (args < 4) return std::string(kMassForm);
    if (!xy(1)) return std::string("mass needs two numbers 0-65535 for its position");
    std::size_t at = 3;
    if (t[at] == "red") {
      r.colour = 0;
    } else if (t[at] == "blue") {
      r.colour = 1;
    } else if (t[at] == "colour") {
      if (args < 5) return std::string(kMassForm);
      const auto colour = ParseNumber(t[++at], kMaxByte);
      if (!colour) return std::string("mass colour needs a number 0-255 after \"colour\"");
      r.colour = *colour;
    } else {
      std::string message = "mass colour must be red, blue or colour N, not ";
      return message += Quoted(t[at]);
    }
    if (++at != t.size() - 1) return std::string(kMassForm);
    const auto group = ParseNumber(t[at], kMaxByte);
    if (!group) return std::string("mass group must be a number 0-255");
    r.group = *group;
    return std::nullopt;
  }
  if (word == "skip") {
    const auto op = args == 1 ? ParseNumber(t[1], kMaxByte) : std::nullopt;
    if (!op || *op <= kStart) return std::string("skip needs one opcode 5-255 (0-4 have their own records)");
    r.op = *op;
    return std::nullopt;
  }
  std::string message = "unknown record ";
  message += Quoted(word);
  return message += " (records are start, polygon, corner, mass, goal and skip)";
}

}  // namespace

std::optional<std::vector<Record>> ParseLevelText(std::string_view text, LineError& error) {
  std::vector<Record> records;
  for (const TokenLine& line : TokenLines(text)) {
    Record r;
    if (auto message = ParseRecord(line.tokens, r)) {
      error = {line.number, std::move(*message)};
      return std::nullopt;
    }
    records.push_back(r);
  }
  return records;
}

std::string PrintLevelText(const std::vector<Record>& records, std::string_view name) {
  std::ostringstream out;
  out << "# level: " << name << '\n';
  // Numbered as the game numbers them, so that the comments say which
  // polygon each corner really joins.
  PolygonNumbering polygons;
  bool first_corner = false;  // no corner yet since the last polygon start
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    switch (r.op) {
      case kPolygon: {
        polygons.Start();
        first_corner = true;
        out << "polygon";
        // The next corner before another polygon start, if any, decides
        // which polygon this start really begins.
        std::size_t next = i + 1;
        while (next < records.size() && records[next].op != kPolygon && records[next].op != kCorner) ++next;
        if (next < records.size() && records[next].op == kCorner) {
          out << "  # polygon " << polygons.Count();
        } else {
          out << "  # empty: no corner follows";
        }
        break;
      }
      case kCorner:
        out << "corner " << r.x << ' ' << r.y;
        if (polygons.BeforeAnyStart()) {
          out << "  # before any polygon start: joins polygon 0";
        } else if (polygons.Opens() && !first_corner) {
          out << "  # opens polygon " << polygons.Count() << " (more polygon starts than polygons)";
        }
        polygons.Corner();
        first_corner = false;
        break;
      case kMass:
        out << "mass " << r.x << ' ' << r.y << ' ';
        if (r.colour == 0) {
          out << "red";
        } else if (r.colour == 1) {
          out << "blue";
        } else {
          out << "colour " << r.colour;
        }
        out << ' ' << r.group;
        if (r.colour > 1) out << "  # never becomes available";
        break;
      case kGoal:
        out << "goal " << r.x << ' ' << r.y;
        break;
      case kStart:
        out << "start " << r.x << ' ' << r.y;
        break;
      default:
        out << "skip " << r.op << "  # ignored by the game";
        break;
    }
    out << '\n';
  }
  return out.str();
}

}  // namespace zk::lvl
