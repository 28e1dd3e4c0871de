// Font loading (sheet and metrics), measuring and drawing.
#include "text/font.h"

#include <climits>
#include <cmath>

#include "text/draw_helpers.h"
#include "base/file.h"

namespace zk {
namespace {

// Metrics: a number is a run of digits and hyphens, taken when any other byte
// follows it. Numbers 0-255 are widths, then spacing, bottom, centre and top
// lines; later numbers are ignored, and a run at the very end is dropped.
void ReadMetrics(Stream& file, TF& font) {
  Str run;
  int count = 0;
  while (!file.Eof()) {
    const int byte = file.ReadByte();
    if ((byte >= '0' && byte <= '9') || byte == '-') {
      run.push_back(static_cast<char16_t>(byte));
      continue;
    }
    if (run.empty()) continue;
    const int value = StrToInt(run);
    run.clear();
    if (count < 256) {
      font.cW[count] = value;
    } else if (count == 256) {
      font.cM = value;
    } else if (count == 257) {
      font.yb = value;
    } else if (count == 258) {
      font.yc = value;
    } else if (count == 259) {
      font.yt = value;
    }
    ++count;
  }
}

// Two characters of a colour code read as hexadecimal ("$" and the pair
// through the string-to-int conversion).
int HexPair(const Str& code, std::size_t at) {
  Str hex(3, u'$');
  hex[1] = code[at];
  hex[2] = code[at + 1];
  return StrToInt(hex);
}

// A metrics file may hold any int, so sums and scaled sizes are worked out
// in double and truncated toward zero into the int range: beyond it they
// stop at INT_MIN or INT_MAX instead of overflowing.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

// Pen advance of one glyph of width w, unscaled: w + spacing.
double Advance(int w, int spacing) { return static_cast<double>(w) + spacing; }

}  // namespace

std::shared_ptr<TF> TF::Ld(const Str& path) {
  auto font = std::make_shared<TF>();
  Image sheet = TImage::Load(path, -1);
  if (!sheet) return nullptr;
  font->cS = sheet->width() / 16;
  const Str metrics = StripExt(path) + u".dat";
  std::unique_ptr<Stream> file;
  if (FileType(metrics) != 0) file = Stream::OpenRead(metrics);
  if (file) {
    ReadMetrics(*file, *font);
    file->Close();
  } else {
    // No metrics (or a folder of that name): every glyph a cell wide, no
    // spacing, all reference lines at the top of the cell.
    font->cW.fill(font->cS);
  }
  sheet.reset();
  font->g = TImage::LoadAnim(path, font->cS, font->cS, 0, 256, -1);
  if (!font->g) return nullptr;
  return font;
}

int TF::GW(const Str& text) {
  const double sx = GetScaleX();
  double total = -static_cast<double>(cM) * sx;
  for (std::size_t i = 0; i < text.size();) {
    if (IsColourCode(text, i)) {
      i += 7;
      continue;
    }
    total += Advance(cW[Glyph(text[i])], cM) * sx;
    ++i;
  }
  return TruncToInt(total);
}

int TF::D(const Str& text, int x, int y, int h, int v) {
  if (!g) return 0;  // the empty font: nothing to draw with
  const double sx = GetScaleX(), sy = GetScaleY();
  const double rad = static_cast<double>(GetRotation()) * M_PI / 180.0;
  const double cos_r = std::cos(rad), sin_r = std::sin(rad);
  const Rgb start = GetColor();

  long long ox = 0;  // wide enough to negate any width
  if (h == 1) ox = -static_cast<long long>(GW(text));
  if (h == 2) ox = (-static_cast<long long>(GW(text))) / 2;
  int oy = TruncToInt(-static_cast<double>(yt) * sy);
  if (v == 1) oy = TruncToInt(-static_cast<double>(yb) * sy);
  if (v == 2) oy = TruncToInt(-static_cast<double>(yc) * sy);
  // The whole line turns about (x, y), offsets included.
  double px = x + ox * cos_r - oy * sin_r;
  double py = y + ox * sin_r + oy * cos_r;

  for (std::size_t i = 0; i < text.size();) {
    if (IsColourCode(text, i)) {
      const Str code = text.substr(i + 1, 6);
      if (code == u"------") {
        SetCol(start.r, start.g, start.b, 1, 1);
      } else {
        SetCol(HexPair(code, 0), HexPair(code, 2), HexPair(code, 4), 1, 1);
      }
      i += 7;
      continue;
    }
    const int c = Glyph(text[i]);
    DrawImageAt(g, static_cast<float>(px), static_cast<float>(py), c);
    const int advance = TruncToInt(Advance(cW[c], cM) * sx);
    px += advance * cos_r;
    py += advance * sin_r;
    ++i;
  }
  return 0;
}

TF* FontSlot::operator->() const {
  static TF empty;
  return font_ ? font_.get() : &empty;
}

}  // namespace zk
