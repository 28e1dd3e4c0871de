// zk-gen-font: renders the game's bitmap font, the glyph sheet font.png and its metrics file
// font.dat.
//
// Font: DejaVu Sans Bold from Debian's fonts-dejavu-core, under the Bitstream Vera / DejaVu
// licence (free: use, embedding and redistribution allowed, also of rendered glyphs).
//
// Usage: zk-gen-font [--out DIR] [FONT-FILE]
//   DIR defaults to data/gfx, FONT-FILE to the DejaVu Sans Bold of fonts-dejavu-core.
//
// The sheet, as the game's font loader reads it: 512 x 512 RGBA, 16 x 16 cells of 32 x 32 px,
// cell k holds the glyph of Latin-1 code k at row k / 16, column k % 16. The game draws a glyph
// with its cell's top-left corner at the pen and then moves the pen by width + spacing, so every
// glyph here is rendered with its pen origin at the same point (origin x, baseline) of its cell;
// that common offset cancels out of the layout. Colour is white everywhere, transparent pixels
// included, and the shape lives in the alpha channel alone: the game tints glyphs with the
// drawing colour, and linear filtering then never pulls a dark fringe in from a transparent
// neighbour. Every cell keeps a fully transparent border of at least one pixel so that
// filtering never picks up ink from the next cell.
//
// Codes 33-126 and 161-255 come from the font (Unicode code point = Latin-1 code); 32 (space)
// and 160 (no-break space) are empty with the space's advance. Codes 128-131 are four icons
// drawn here (ball, goal, mass, hourglass). All other codes (0-31, 127, 132-159) are empty
// cells of width 0: the game never prints them, and a stray control byte then neither shows
// nor leaves a gap.
//
// font.dat holds the 256 widths, 16 per line, then the line "spacing bottom centre top", and
// ends with a line feed. The loader takes every run of digits and hyphens that a following
// non-digit byte ends, in order, so the file carries nothing but these numbers (no header) and
// the final line feed is needed for the last number to count.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kCell = 32;
constexpr int kGrid = 16;
constexpr int kSheet = kCell * kGrid;
constexpr int kCodes = kGrid * kGrid;

// 22 px em: capitals and digits are 16 px tall, crisp at scale 1 and still 8 px (legible) at
// the scale 0.5 of the masses' group numbers; the tallest accented capitals and the deepest
// descenders still leave a transparent border in a 32 px cell. At this size DejaVu's x-height
// (12.03 px) and cap height (16.04 px) land almost exactly on whole pixels, so the letters'
// horizontal edges come out sharp, and an even cap height gives an exact centre line.
constexpr int kPixelSize = 22;
// Added after every glyph. DejaVu's advances already hold the side bearings, and at scale 1
// the font's own spacing reads best; one more pixel makes words look letter-spaced. (Scaled
// down, the game truncates each advance, which tightens text a little; at the 0.8 of the menu
// text that is not noticeable, and the masses' numbers at 0.5 are one or two digits.)
constexpr int kSpacing = 0;
// The pen origin lies at least this far right of the cell's left edge, more if some glyph's ink
// reaches further left of its origin (j and the like).
constexpr int kMinOriginX = 2;
// Transparent pixels every cell keeps on each side.
constexpr int kBorder = 1;

constexpr int kIconBall = 128;
constexpr int kIconGoal = 129;
constexpr int kIconMass = 130;
constexpr int kIconBonus = 131;

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDefaultOut = "data/gfx";

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool fromFont(int code) { return (code > 32 && code < 127) || (code > 160 && code < 256); }

std::string describe(int code) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "code %d (U+%04X)", code, static_cast<unsigned>(code));
  return buf;
}

// A rendered glyph: 8-bit coverage and where it sits relative to the pen origin.
struct Glyph {
  int left = 0;  // columns from the pen origin to the bitmap's first column
  int top = 0;   // rows from the bitmap's first row down to the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> cov;
  int advance = 0;  // whole pixels
  bool ink = false;
  // Ink bounds relative to the pen origin (x to the right, "above" = rows above the baseline,
  // "below" = rows below it); meaningful only when ink is set.
  int inkLeft = 0, inkAbove = 0, inkBelow = 0;

  std::uint8_t at(int x, int y) const { return cov[static_cast<std::size_t>(y * width + x)]; }
};

class FontFace {
 public:
  explicit FontFace(const std::string& path) {
    if (FT_Init_FreeType(&lib_) != 0) throw Error("cannot initialise FreeType");
    if (FT_New_Face(lib_, path.c_str(), 0, &face_) != 0) {
      FT_Done_FreeType(lib_);
      throw Error("cannot open font " + path);
    }
    if (FT_Set_Pixel_Sizes(face_, 0, kPixelSize) != 0) {
      FT_Done_Face(face_);
      FT_Done_FreeType(lib_);
      throw Error("cannot set pixel size on " + path);
    }
  }
  ~FontFace() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  std::string name() const {
    std::string n = face_->family_name ? face_->family_name : "?";
    if (face_->style_name) n += std::string(" ") + face_->style_name;
    return n;
  }

  // Light hinting: the auto-hinter snaps only vertical features (baseline, x-height, cap
  // height, the bars of E and F) to the pixel grid and leaves the horizontal shapes and spacing
  // as designed, which gives crisp horizontal edges without the distorted widths of full
  // hinting. Except for the small tilde (a, n, o with tilde): at this size the auto-hinter
  // squashes it into a flat bar that reads as a macron, so those three render unhinted. At
  // 22 px the font's x-height (12.03 px) and cap height (16.04 px) fall almost exactly on whole
  // pixels anyway, so the unhinted letters line up with their hinted neighbours.
  Glyph render(int code) const {
    const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
    if (index == 0) throw Error("the font has no glyph for " + describe(code));
    const bool smallTilde = code == 0xE3 || code == 0xF1 || code == 0xF5;
    const FT_Int32 load = smallTilde ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face_, index, load) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_LIGHT) != 0)
      throw Error("cannot render " + describe(code));
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width > 0 &&
        (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.num_grays != 256 || bm.pitch <= 0))
      throw Error("unexpected bitmap format for " + describe(code));

    Glyph g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.cov.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        g.cov[static_cast<std::size_t>(y * g.width + x)] = bm.buffer[y * bm.pitch + x];
    // The unhinted advance (16.16 pixels), rounded to whole pixels: the game places glyphs on
    // whole-pixel pens anyway.
    g.advance =
        static_cast<int>(std::lround(static_cast<double>(slot->linearHoriAdvance) / 65536.0));

    int x0 = g.width, x1 = -1, y0 = g.rows, y1 = -1;
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.at(x, y) != 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    if (x1 >= 0) {
      g.ink = true;
      g.inkLeft = g.left + x0;
      g.inkAbove = g.top - y0;
      g.inkBelow = y1 + 1 - g.top;
    }
    return g;
  }

  // The glyph's mean side bearing as designed, in pixels: (advance - outline width) / 2.
  double designSideBearing(int code) const {
    const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(code));
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING) != 0)
      throw Error("cannot load " + describe(code));
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    return static_cast<double>(m.horiAdvance - m.width) / 2.0 / 64.0;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// The alpha channel of the whole sheet; colour is white throughout.
class Sheet {
 public:
  Sheet() : alpha_(static_cast<std::size_t>(kSheet) * kSheet, 0) {}

  // Sets pixel (x, y) of the cell of code; fails when ink would land in the cell's border.
  void put(int code, int x, int y, std::uint8_t a) {
    if (a == 0) return;
    if (x < kBorder || y < kBorder || x >= kCell - kBorder || y >= kCell - kBorder)
      throw Error(describe(code) + " does not fit in its " + std::to_string(kCell) +
                  " px cell with a " + std::to_string(kBorder) + " px transparent border (ink at " +
                  std::to_string(x) + "," + std::to_string(y) + ")");
    const int sx = (code % kGrid) * kCell + x;
    const int sy = (code / kGrid) * kCell + y;
    alpha_[static_cast<std::size_t>(sy * kSheet + sx)] = a;
  }

  void writePng(const std::string& path) const {
    std::vector<std::uint8_t> rgba(alpha_.size() * 4);
    for (std::size_t i = 0; i < alpha_.size(); ++i) {
      rgba[i * 4 + 0] = 255;
      rgba[i * 4 + 1] = 255;
      rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = alpha_[i];
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = kSheet;
    img.height = kSheet;
    img.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), kSheet * 4, nullptr) == 0)
      throw Error("cannot write " + path + ": " + img.message);
  }

 private:
  std::vector<std::uint8_t> alpha_;
};

// Where every glyph's pen origin sits in its cell.
struct Origin {
  int x = 0;
  int baseline = 0;
};

// The baseline row is chosen so that the tallest ink (accented capitals) and the deepest
// descenders both keep the border; within that range it is the even row nearest the middle.
// An even baseline stays on a pixel boundary when the game draws at scale 0.5, which keeps the
// masses' numbers sharp.
Origin placeOrigin(const std::array<Glyph, kCodes>& glyphs) {
  int minLeft = 0, maxAbove = 0, maxBelow = 0;
  for (int c = 0; c < kCodes; ++c) {
    const Glyph& g = glyphs[static_cast<std::size_t>(c)];
    if (!g.ink) continue;
    minLeft = std::min(minLeft, g.inkLeft);
    maxAbove = std::max(maxAbove, g.inkAbove);
    maxBelow = std::max(maxBelow, g.inkBelow);
  }
  const int lo = kBorder + maxAbove;
  const int hi = kCell - kBorder - maxBelow;
  if (lo > hi)
    throw Error("the glyphs are " + std::to_string(maxAbove + maxBelow) +
                " px tall from the highest to the lowest ink; a " + std::to_string(kCell) +
                " px cell holds " + std::to_string(kCell - 2 * kBorder));
  int best = lo;
  for (int b = lo; b <= hi; ++b) {
    const auto score = [&](int v) {
      return (v % 2 != 0 ? 100 : 0) + std::abs(2 * v - (lo + hi));
    };
    if (score(b) < score(best)) best = b;
  }
  return Origin{std::max(kMinOriginX, kBorder - minLeft), best};
}

// Rows above the baseline up to the highest row that the glyph covers at least half: for H
// the cap height, whether or not the hinter has put its top edge exactly on a row boundary.
int solidRowsAbove(const Glyph& g) {
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.at(x, y) >= 128) return g.top - y;
  throw Error("glyph without ink where ink was expected");
}

void blit(Sheet& sheet, int code, const Glyph& g, const Origin& o) {
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      sheet.put(code, o.x + g.left + x, o.baseline - g.top + y, g.at(x, y));
}

// Icon geometry, in pixels relative to the pen origin: x to the right, y downwards, the
// baseline at y = 0 and the cap height at y = -capHeight.
struct IconMetrics {
  double capHeight = 0;
  double stem = 0;         // stroke weight of the font's vertical stems
  double sideBearing = 0;  // like a round capital's
};

// Antialiased drawing of an icon: the shape gives the opacity at a point (0 outside, 1 inside,
// in between for soft parts); each pixel gets the mean over an 8 x 8 grid of samples, i.e. its
// area coverage.
void drawIcon(Sheet& sheet, int code, const Origin& o,
              const std::function<double(double, double)>& shape) {
  constexpr int kSamples = 8;
  for (int py = 0; py < kCell; ++py)
    for (int px = 0; px < kCell; ++px) {
      double sum = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const double x = px + (i + 0.5) / kSamples - o.x;
          const double y = py + (j + 0.5) / kSamples - o.baseline;
          sum += std::clamp(shape(x, y), 0.0, 1.0);
        }
      const double coverage = sum / (kSamples * kSamples);
      sheet.put(code, px, py, static_cast<std::uint8_t>(std::lround(255.0 * coverage)));
    }
}

// Draws the four icons and returns their advances. They sit on the baseline, about as tall as
// a round capital (an O overshoots the cap height by about half a pixel at each end), about as
// wide as a wide capital, with a round capital's side bearings. The advance is even so that the
// round shapes centre on a whole pixel and come out symmetric.
std::array<int, 4> drawIcons(Sheet& sheet, const Origin& o, const IconMetrics& m) {
  const double r = m.capHeight / 2 + 0.5;  // outer radius of the round icons
  const double cy = -m.capHeight / 2;      // their centre: halfway up the capitals
  const int roundAdvance = 2 * static_cast<int>(std::lround(r + m.sideBearing));
  const double cx = roundAdvance / 2.0;
  const auto dist = [](double x, double y, double ax, double ay) {
    return std::hypot(x - ax, y - ay);
  };

  // Ball: a filled disc with a small round glint cut out of its upper left.
  drawIcon(sheet, kIconBall, o, [&](double x, double y) {
    const bool disc = dist(x, y, cx, cy) <= r;
    const bool glint = dist(x, y, cx - 0.36 * r, cy - 0.36 * r) <= 0.2 * r;
    return disc && !glint ? 1.0 : 0.0;
  });

  // Goal: a ring with the font's stroke weight.
  drawIcon(sheet, kIconGoal, o, [&](double x, double y) {
    const double d = dist(x, y, cx, cy);
    return d <= r && d >= r - m.stem ? 1.0 : 0.0;
  });

  // Mass: a solid core inside a translucent halo with a brighter rim, the picture of something
  // that pulls; the halo tells it apart from the hollow goal ring and the solid ball.
  drawIcon(sheet, kIconMass, o, [&](double x, double y) {
    const double d = dist(x, y, cx, cy);
    if (d <= 0.5 * r) return 1.0;
    if (d > r) return 0.0;
    return d >= r - 0.5 * m.stem ? 0.6 : 0.25;
  });

  // Bonus (slow motion): an hourglass, a bar at the top and one at the bottom holding a glass
  // of two bulbs that meet in a narrow neck halfway up; sand lies at the bottom of both bulbs.
  // Its width and advance have the same parity so that its upright edges fall on pixel
  // boundaries.
  const double hgWidth = std::round(0.75 * m.capHeight);
  const int hgAdvance =
      static_cast<int>(hgWidth) + 2 * static_cast<int>(std::lround(m.sideBearing));
  const double hx = hgAdvance / 2.0;
  const double bar = std::max(2.0, 0.6 * m.stem);
  const double wall = 0.5 * m.stem;  // thickness of the glass
  const double top = -m.capHeight, bottom = 0.0, mid = cy;
  const double upper = top + bar, lower = bottom - bar;  // where the bulbs meet the bars
  drawIcon(sheet, kIconBonus, o, [&](double x, double y) {
    const double ax = std::abs(x - hx);
    if (y < top || y > bottom || ax > hgWidth / 2) return 0.0;
    if (y <= upper || y >= lower) return 1.0;
    // The glass's half width: widest at the bars, narrowest at the neck.
    const double widest = 0.4 * hgWidth, neck = 0.8;
    const double hw = neck + (widest - neck) * std::abs(y - mid) / (mid - upper);
    if (ax > hw + wall / 2) return 0.0;
    if (ax >= hw - wall / 2) return 1.0;
    const bool sandBelow = y > mid + 0.45 * (lower - mid);
    const bool sandAbove = y < mid && y > upper + 0.55 * (mid - upper);
    return sandBelow || sandAbove ? 1.0 : 0.0;
  });

  return {roundAdvance, roundAdvance, roundAdvance, hgAdvance};
}

void writeMetrics(const std::string& path, const std::array<int, kCodes>& widths, int spacing,
                  int yb, int yc, int yt) {
  std::string text;
  for (int c = 0; c < kCodes; ++c) {
    text += std::to_string(widths[static_cast<std::size_t>(c)]);
    text += (c % 16 == 15) ? '\n' : ' ';
  }
  text += std::to_string(spacing) + ' ' + std::to_string(yb) + ' ' + std::to_string(yc) + ' ' +
          std::to_string(yt) + '\n';
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw Error("cannot write " + path);
}

int run(int argc, char** argv) {
  std::string fontPath = kDefaultFont;
  std::string outDir = kDefaultOut;
  bool fontGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::printf("usage: zk-gen-font [--out DIR] [FONT-FILE]\n"
                  "  writes DIR/font.png and DIR/font.dat (DIR: %s, FONT-FILE: %s)\n",
                  kDefaultOut, kDefaultFont);
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && !fontGiven) {
      fontPath = arg;
      fontGiven = true;
    } else {
      throw Error("unexpected argument '" + arg + "' (see --help)");
    }
  }

  const FontFace face(fontPath);
  std::array<Glyph, kCodes> glyphs{};
  for (int c = 0; c < kCodes; ++c)
    if (fromFont(c)) glyphs[static_cast<std::size_t>(c)] = face.render(c);
  const Glyph space = face.render(' ');
  const Glyph capH = face.render('H');
  const Glyph capI = face.render('I');

  const Origin origin = placeOrigin(glyphs);
  Sheet sheet;
  std::array<int, kCodes> widths{};
  for (int c = 0; c < kCodes; ++c) {
    if (!fromFont(c)) continue;
    blit(sheet, c, glyphs[static_cast<std::size_t>(c)], origin);
    widths[static_cast<std::size_t>(c)] = glyphs[static_cast<std::size_t>(c)].advance;
  }
  widths[' '] = space.advance;
  widths[160] = space.advance;

  // Reference lines, in rows from the cell top. Bottom: the baseline row, so that bottom
  // alignment stands the text on y with descenders hanging below. Top: the top of the
  // capitals, which light hinting has snapped to a whole row. Centre: halfway between the
  // two, so that centre alignment centres capitals and digits on y; with an odd cap height the
  // half row is rounded towards the baseline, lifting the text half a pixel, which suits
  // lower-case labels whose ink sits below the capitals' middle.
  const int capHeight = solidRowsAbove(capH);
  const int yb = origin.baseline;
  const int yt = origin.baseline - capHeight;
  const int yc = (yb + yt + 1) / 2;

  // The stroke weight: the summed coverage across the middle row of I's stem.
  IconMetrics im;
  im.capHeight = capHeight;
  double stem = 0;
  for (int x = 0; x < capI.width; ++x) stem += capI.at(x, capI.rows / 2) / 255.0;
  im.stem = stem;
  im.sideBearing = face.designSideBearing('O');
  const std::array<int, 4> iconAdvances = drawIcons(sheet, origin, im);
  for (std::size_t i = 0; i < iconAdvances.size(); ++i) widths[kIconBall + i] = iconAdvances[i];

  sheet.writePng(outDir + "/font.png");
  writeMetrics(outDir + "/font.dat", widths, kSpacing, yb, yc, yt);
  std::printf("zk-gen-font: %s %d px in %d px cells, yb %d yc %d yt %d, cM %d\n", face.name().c_str(),
              kPixelSize, kCell, yb, yc, yt, kSpacing);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zk-gen-font: %s\n", e.what());
    return 1;
  }
}
