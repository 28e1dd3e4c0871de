// Loaders of the text and file layer driven from bytes: whole-text loading,
// line and number reads, string to int, the key-name file and the font
// metrics. Results are compared with the reference readers of reference.h.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app.h"
#include "fuzz/loaders.h"
#include "fuzz/reference.h"
#include "fuzz/scratch.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "text/draw_helpers.h"
#include "base/file.h"
#include "text/font.h"
#include "text/key_names.h"

namespace zk::fuzz {
namespace {

unsigned Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

std::string Show(const Str& s) {
  std::string out;
  for (char16_t c : s) out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

std::string LoadText(std::string_view bytes) {
  const Str path = FromBytes(WriteScratch("text.txt", bytes));
  const Str loaded = zk::LoadText(path);
  const Str decoded = DecodeText(bytes);
  if (loaded != decoded) return "LoadText differs from DecodeText of the same bytes";
  const std::size_t n = bytes.size();
  const bool utf16 = n >= 2 && ((Byte(bytes, 0) == 0xFE && Byte(bytes, 1) == 0xFF) ||
                                (Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xFE));
  const bool utf8 = !utf16 && n >= 3 && Byte(bytes, 0) == 0xEF && Byte(bytes, 1) == 0xBB && Byte(bytes, 2) == 0xBF;
  if (utf16) {
    if (loaded.size() != (n - 2 + 1) / 2) return "UTF-16 text has the wrong length";
  } else if (utf8) {
    if (loaded.size() > n - 3) return "UTF-8 text longer than its bytes";
  } else if (loaded != FromBytes(bytes)) {
    return "text without a mark is not one code per byte";
  }
  return {};
}

std::string ReadLines(std::string_view bytes) {
  const Str path = FromBytes(WriteScratch("lines.txt", bytes));
  auto file = Stream::OpenRead(path);
  if (!file) return "cannot open the file just written";
  LineSplitter want(bytes);
  std::string want_line;
  std::size_t count = 0;
  while (!file->Eof()) {
    const Str line = file->ReadLine();
    if (!want.Next(want_line)) return "more lines than the bytes hold";
    if (line != FromBytes(want_line)) return "line " + std::to_string(count) + " is \"" + Show(line) + "\"";
    if (file->Position() != static_cast<long long>(want.offset())) return "a line ended at the wrong byte";
    ++count;
  }
  if (want.Next(want_line)) return "only " + std::to_string(count) + " lines read";
  file->Close();

  // The same file again with a mix of reads chosen by the bytes themselves,
  // following the position a reader must be at after each one.
  file = Stream::OpenRead(path);
  std::size_t pos = 0;
  const std::size_t n = bytes.size();
  int reads_at_end = 0;  // a few reads at the end are enough to see them fail
  // Bytes that the byte and number reads need; the others never throw.
  auto needs = [](unsigned what) -> std::size_t { return what == 1 ? 1 : what == 2 ? 2 : what == 3 ? 4 : 0; };
  for (std::size_t op = 0; op < n + 2 && op < 4096 && reads_at_end < 3; ++op) {
    if (pos >= n) ++reads_at_end;
    const unsigned what = n == 0 ? 0 : Byte(bytes, op % n) % 6;
    try {
      switch (what) {
        case 0: {
          const Str line = file->ReadLine();
          LineSplitter rest(bytes.substr(pos));
          std::string one;
          rest.Next(one);  // none left at the end: ReadLine gives ""
          if (line != FromBytes(one)) return "mixed ReadLine gave the wrong line";
          pos += rest.offset();
          break;
        }
        case 1: {
          const int b = file->ReadByte();
          if (pos >= n) return "ReadByte at the end did not throw";
          if (b != static_cast<int>(Byte(bytes, pos))) return "ReadByte gave the wrong byte";
          ++pos;
          break;
        }
        case 2:
        case 3: {
          const std::size_t width = what == 2 ? 2 : 4;
          const bool short_read = n - pos < width;
          const int v = what == 2 ? file->ReadU16() : file->ReadI32();
          if (short_read) return "a number read past the end did not throw";
          std::uint32_t expect = 0;
          for (std::size_t k = 0; k < width; ++k) expect |= Byte(bytes, pos + k) << (8 * k);
          if (static_cast<std::uint32_t>(v) != expect) return "a little-endian number read wrong";
          pos += width;
          break;
        }
        case 4: {
          if (file->ReadRest() != bytes.substr(pos)) return "ReadRest gave the wrong bytes";
          pos = n;
          break;
        }
        default:
          if (file->Eof() != (pos >= n)) return "Eof disagrees with the position";
          break;
      }
    } catch (const StreamReadError&) {
      if (needs(what) == 0 || n - pos >= needs(what)) return "a read threw with enough bytes left";
      pos = n;  // a short read consumes what was there
    }
    if (file->Position() != static_cast<long long>(pos)) {
      return "stream position " + std::to_string(file->Position()) + ", expected " + std::to_string(pos);
    }
    if (pos >= n && file->Eof() != true) return "not at the end after the last byte";
  }
  return {};
}

std::string StrToInt(std::string_view bytes) {
  const Str latin1 = FromBytes(bytes);
  if (zk::StrToInt(latin1) != ReferenceInt(latin1)) {
    std::string problem = Show(latin1);  // built step by step: GCC 12 warns wrongly on "x" + string
    problem += " gives " + std::to_string(zk::StrToInt(latin1));
    problem += ", expected " + std::to_string(ReferenceInt(latin1));
    return problem;
  }
  // The same bytes as 16-bit codes, so that codes above 255 (full-width
  // digits, surrogates) meet the conversion too.
  Str wide;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    wide.push_back(static_cast<char16_t>(Byte(bytes, i) | Byte(bytes, i + 1) << 8));
  }
  if (zk::StrToInt(wide) != ReferenceInt(wide)) return "16-bit codes convert wrong";
  return {};
}

std::string KeyNames(std::string_view bytes) {
  const Str path = FromBytes(WriteScratch("keys.txt", bytes));
  ResetProgramState();
  TK::Ld(path);
  // Each line with a tab after at least one character names the key of its
  // code when that lies in 0-255; the last such line wins.
  std::vector<const std::string*> want(256, nullptr);
  std::vector<std::string> names(256);
  LineSplitter lines(bytes);
  for (std::string line; lines.Next(line);) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    const int code = ReferenceInt(FromBytes(line.substr(0, tab)));
    if (code < 0 || code > 255) continue;
    names[static_cast<std::size_t>(code)] = line.substr(tab + 1);
    want[static_cast<std::size_t>(code)] = &names[static_cast<std::size_t>(code)];
  }
  for (int code = 0; code < 256; ++code) {
    const auto& entry = zk::KeyNames[static_cast<std::size_t>(code)];
    const std::string* name = want[static_cast<std::size_t>(code)];
    if ((entry != nullptr) != (name != nullptr)) {
      return "entry " + std::to_string(code) + (entry ? " made by no line" : " missing");
    }
    if (entry && (entry->c != code || entry->n != FromBytes(*name))) return "entry " + std::to_string(code) + " wrong";
    const Str shown = TK::Get(code);
    if (!entry && shown.empty()) return "an unnamed key shows nothing";
  }
  TK::Get(-1);
  TK::Get(256);
  return {};
}

std::string FontMetrics(std::string_view bytes) {
  InstallPngDecoder();  // as the game has it from its backend
  // A valid sheet of 16 x 16 cells of one pixel, written once.
  static const std::string sheet = [] {
    const std::string path = ScratchDir() + "/font.png";
    SavePng(path, 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255));
    return path;
  }();
  WriteScratch("font.dat", bytes);
  const auto font = TF::Ld(FromBytes(sheet));
  if (!font) return "the font did not load with a valid sheet";
  if (font->cS != 1) return "cell size is not the sheet width / 16";

  // Runs of digits and hyphens that a separator byte follows, in order.
  std::vector<int> numbers;
  std::string run;
  for (char c : bytes) {
    if ((c >= '0' && c <= '9') || c == '-') {
      run += c;
    } else if (!run.empty()) {
      if (numbers.size() < 260) numbers.push_back(ReferenceInt(FromBytes(run)));
      run.clear();
    }
  }
  numbers.resize(std::max<std::size_t>(numbers.size(), 260), 0);
  for (int k = 0; k < 256; ++k) {
    if (font->cW[static_cast<std::size_t>(k)] != numbers[static_cast<std::size_t>(k)]) {
      return "width " + std::to_string(k) + " is " + std::to_string(font->cW[static_cast<std::size_t>(k)]) +
             ", expected " + std::to_string(numbers[static_cast<std::size_t>(k)]);
    }
  }
  if (font->cM != numbers[256] || font->yb != numbers[257] || font->yc != numbers[258] || font->yt != numbers[259]) {
    return "spacing or reference lines wrong";
  }

  // Measure and draw every glyph with the loaded numbers, however large.
  Str text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char16_t>(c));
  text += u"\\ff4040x\\------\x2030";
  for (int v = 0; v < 3; ++v) {
    SetCol(255, 255, 255, 1, 0.5 + v);
    font->GW(text);
    font->D(text, 400, 300, v, v);
  }
  SetCol(255, 255, 255, 1, 1);
  return {};
}

}  // namespace zk::fuzz
