// zk-gen-icon: draws the game's icon, a white ball flying between a red and a blue mass on a
// night sky, as PNGs in the hicolor sizes, as an SVG of the same design, and as the window's
// icon that the game loads from its folder.
//
// Usage: zk-gen-icon [--icons DIR] [--window-icon FILE]
//   DIR   the hicolor tree (default desktop/icons/hicolor): SIZExSIZE/apps/ID.png for every
//         size and scalable/apps/ID.svg, ID being de.zugkraft.Zugkraft
//   FILE  the 64 px picture the game sets as its window's icon (default data/gfx/icon.png)
//
// The design is one list of shapes in a 512 x 512 square: each a rounded rectangle or a
// circle, filled or stroked, painted with a plain colour or an SVG-style gradient. The same
// list is written as SVG text and rasterised here (each pixel the mean of a grid of samples,
// shapes painted over each other as SVG paints them), so the PNGs and the SVG show the same
// picture. The finest shapes (stars, the ball's trail) carry the smallest size they are drawn
// at: below it they would only be noise, and the small icons keep the three objects alone.
// Before anything is written the 16 px icon is checked to show them apart.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kAppId = "de.zugkraft.Zugkraft";
constexpr double kView = 512;  // the design's square, in its own units
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kWindowIconSize = 64;

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Rgb {
  int r, g, b;
};

// A gradient stop: where (0 to 1), which colour, how opaque.
struct Stop {
  double at;
  Rgb colour;
  double opacity;
};

// How a shape is painted: one colour, or a gradient along a line (x0, y0) to (x1, y1), or
// around a centre (cx, cy) out to radius r; the ends pad, as SVG's default.
struct Paint {
  enum Kind { kPlain, kLinear, kRadial };
  Kind kind = kPlain;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // kLinear
  double cx = 0, cy = 0, r = 1;           // kRadial
  std::vector<Stop> stops;                // kPlain: the first stop alone
};

Paint plain(Rgb colour, double opacity) { return {Paint::kPlain, 0, 0, 0, 0, 0, 0, 1, {{0, colour, opacity}}}; }
Paint linear(double x0, double y0, double x1, double y1, std::vector<Stop> stops) {
  return {Paint::kLinear, x0, y0, x1, y1, 0, 0, 1, std::move(stops)};
}
Paint radial(double cx, double cy, double r, std::vector<Stop> stops) {
  return {Paint::kRadial, 0, 0, 0, 0, cx, cy, r, std::move(stops)};
}

// Straight colour and opacity, 0 to 1 each.
struct Colour {
  double r = 0, g = 0, b = 0, a = 0;
};

Colour at(const Paint& p, double x, double y) {
  double t = 0;
  if (p.kind == Paint::kLinear) {
    const double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
    t = ((x - p.x0) * dx + (y - p.y0) * dy) / (dx * dx + dy * dy);
  } else if (p.kind == Paint::kRadial) {
    t = std::hypot(x - p.cx, y - p.cy) / p.r;
  }
  t = std::clamp(t, 0.0, 1.0);
  // SVG interpolates colour and opacity apart (not premultiplied) between the stops around t.
  const std::vector<Stop>& st = p.stops;
  std::size_t k = 0;
  while (k + 1 < st.size() && st[k].at < t) ++k;
  const Stop* hi = &st[k];
  const Stop* lo = k > 0 && t < hi->at ? &st[k - 1] : hi;
  const double span = hi->at - lo->at;
  const double f = span > 0 ? (t - lo->at) / span : 0;
  const auto mix = [f](double a, double b) { return a + (b - a) * f; };
  return {mix(lo->colour.r, hi->colour.r) / 255, mix(lo->colour.g, hi->colour.g) / 255,
          mix(lo->colour.b, hi->colour.b) / 255, mix(lo->opacity, hi->opacity)};
}

// A rounded rectangle (x, y, w, h, corner radius) or a circle (cx, cy, radius), filled, or
// stroked along its outline with the given width.
struct Shape {
  enum Kind { kRoundRect, kCircle };
  Kind kind;
  double x, y, w, h, radius;
  double stroke;  // 0 fills
  Paint paint;
  int minSize;          // the smallest icon (px) the shape is drawn in
  std::string svgId;    // the gradient's id in the SVG, when painted with one
  bool clipped = true;  // kept inside the sky (the first shape), as everything but the sky is

  // Signed distance from (px, py) to the outline, negative inside.
  double distance(double px, double py) const {
    if (kind == kCircle) return std::hypot(px - x, py - y) - radius;
    const double qx = std::abs(px - (x + w / 2)) - (w / 2 - radius);
    const double qy = std::abs(py - (y + h / 2)) - (h / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  }
  bool covers(double px, double py) const {
    const double d = distance(px, py);
    return stroke > 0 ? std::abs(d) <= stroke / 2 : d <= 0;
  }
};

// ---- The design ----------------------------------------------------------------------------
//
// Night sky from deep blue at the top to a faint warm haze low down, as the game's background
// goes. The red mass sits low on the left, the blue one high on the right, each a bright ring
// round a darker core inside a soft glow, the way the game draws an available mass. The ball,
// lit from the upper left, comes from the top left on a path bent by their pull; its fading
// trail and a few stars show only in the larger icons. The three objects are big enough to
// stay apart as a red, a blue and a white dot at 16 px.

constexpr Rgb kRed{255, 64, 64};    // an available red mass in the game
constexpr Rgb kBlue{64, 128, 255};  // an available blue mass
constexpr Rgb kWhite{255, 255, 255};

struct Mass {
  double x, y;
  Rgb colour;
  const char* name;
};
constexpr Mass kMasses[] = {{164, 352, kRed, "red"}, {356, 168, kBlue, "blue"}};
constexpr double kMassR = 84, kRingW = 18, kGlowR = 150;
constexpr double kBallX = 352, kBallY = 360, kBallR = 60;

Rgb scaled(Rgb c, double f) {
  return {static_cast<int>(std::lround(c.r * f)), static_cast<int>(std::lround(c.g * f)),
          static_cast<int>(std::lround(c.b * f))};
}
Rgb towardsWhite(Rgb c, double f) {
  return {static_cast<int>(std::lround(c.r + (255 - c.r) * f)), static_cast<int>(std::lround(c.g + (255 - c.g) * f)),
          static_cast<int>(std::lround(c.b + (255 - c.b) * f))};
}

Shape circle(double x, double y, double r, Paint paint, int minSize = 0, std::string id = {}) {
  return {Shape::kCircle, x, y, 0, 0, r, 0, std::move(paint), minSize, std::move(id)};
}

// A square with round corners, `inset` in from the design's edges.
Shape square(double inset, double corner, Paint paint, std::string id = {}) {
  const double side = kView - 2 * inset;
  return {Shape::kRoundRect, inset, inset, side, side, corner, 0, std::move(paint), 0, std::move(id)};
}

// A point of the ball's path: a quadratic curve from the top left, bent down by the red mass's
// pull, to the ball. t from 0 (start) to 1 (the ball).
void pathPoint(double t, double& x, double& y) {
  constexpr double x0 = 72, y0 = 88, cx = 150, cy = 300, x1 = kBallX, y1 = kBallY;
  const double u = 1 - t;
  x = u * u * x0 + 2 * u * t * cx + t * t * x1;
  y = u * u * y0 + 2 * u * t * cy + t * t * y1;
}

std::vector<Shape> design() {
  std::vector<Shape> s;
  // The sky: a square with round corners, dark blue at the top to a faint haze at the bottom.
  constexpr double kInset = 20, kCorner = 92;
  Shape sky = square(
      kInset, kCorner,
      linear(0, kInset, 0, kView - kInset, {{0, {14, 18, 42}, 1}, {0.65, {30, 34, 64}, 1}, {1, {62, 56, 72}, 1}}),
      "sky");
  sky.clipped = false;
  s.push_back(sky);
  // Stars, the brighter ones a little larger.
  struct Star {
    double x, y, r, opacity;
  };
  constexpr Star kStars[] = {{150, 112, 7, 0.9}, {258, 74, 5, 0.7},   {448, 96, 6, 0.8},
                             {228, 178, 4, 0.6}, {456, 300, 5, 0.65}, {92, 470, 4, 0.55},
                             {262, 452, 5, 0.6}, {440, 446, 4, 0.5},  {60, 240, 4, 0.5}};
  for (const Star& st : kStars) s.push_back(circle(st.x, st.y, st.r, plain(kWhite, st.opacity), 48));
  // The masses: glow, core, ring.
  for (const Mass& m : kMasses) {
    const std::string id = m.name;
    s.push_back(
        circle(m.x, m.y, kGlowR, radial(m.x, m.y, kGlowR, {{0.5, m.colour, 0.55}, {1, m.colour, 0}}), 0, id + "-glow"));
    s.push_back(circle(m.x, m.y, kMassR - kRingW / 2,
                       radial(m.x, m.y, kMassR, {{0, scaled(m.colour, 0.6), 1}, {1, scaled(m.colour, 0.85), 1}}), 0,
                       id + "-core"));
    Shape ring = circle(m.x, m.y, kMassR - kRingW / 2, plain(towardsWhite(m.colour, 0.3), 1));
    ring.stroke = kRingW;
    s.push_back(ring);
  }
  // The trail: dots along the path, growing and brightening towards the ball.
  constexpr int kDots = 9;
  for (int i = 0; i < kDots; ++i) {
    const double t = 0.1 + 0.68 * i / (kDots - 1);
    double x = 0, y = 0;
    pathPoint(t, x, y);
    s.push_back(circle(std::round(x), std::round(y), 5 + 11.0 * i / (kDots - 1),
                       plain({210, 220, 255}, 0.2 + 0.45 * i / (kDots - 1)), 64));
  }
  // The ball: a soft halo, then the sphere lit from the upper left.
  s.push_back(circle(kBallX, kBallY, kBallR + 22,
                     radial(kBallX, kBallY, kBallR + 22, {{0.6, kWhite, 0.5}, {1, kWhite, 0}}), 0, "ball-halo"));
  s.push_back(circle(kBallX, kBallY, kBallR,
                     radial(kBallX - 20, kBallY - 22, kBallR * 1.45,
                            {{0, kWhite, 1}, {0.45, {236, 240, 250}, 1}, {1, {150, 160, 190}, 1}}),
                     0, "ball"));
  // Last, over the glows: a thin light edge that parts the sky from dark panels.
  Shape edge = square(kInset + 4, kCorner - 4, plain({150, 170, 230}, 0.4));
  edge.stroke = 8;
  s.push_back(edge);
  return s;
}

// ---- Rasterising -----------------------------------------------------------------------------

struct Picture {
  int size = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
  }
};

Picture rasterise(const std::vector<Shape>& shapes, int size) {
  // Finer sample grids for the small icons, where each pixel holds more of the design.
  const int samples = std::max(3, 256 / size);
  const double unit = kView / size;  // design units per pixel
  const Shape& sky = shapes.front();
  std::vector<const Shape*> drawn;
  for (const Shape& s : shapes)
    if (size >= s.minSize) drawn.push_back(&s);

  Picture p{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums over the samples
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
          const double x = (px + (i + 0.5) / samples) * unit;
          const double y = (py + (j + 0.5) / samples) * unit;
          double sr = 0, sg = 0, sb = 0, sa = 0;  // this sample, premultiplied
          for (const Shape* s : drawn) {
            if (!s->covers(x, y) || (s->clipped && !sky.covers(x, y))) continue;
            const Colour c = at(s->paint, x, y);
            sr = c.r * c.a + sr * (1 - c.a);
            sg = c.g * c.a + sg * (1 - c.a);
            sb = c.b * c.a + sb * (1 - c.a);
            sa = c.a + sa * (1 - c.a);
          }
          r += sr;
          g += sg;
          b += sb;
          a += sa;
        }
      const std::size_t k = (static_cast<std::size_t>(py) * size + px) * 4;
      const auto channel = [&](double premultiplied) {
        return static_cast<std::uint8_t>(std::lround(255 * std::clamp(premultiplied / a, 0.0, 1.0)));
      };
      if (a > 0) {
        p.rgba[k + 0] = channel(r);
        p.rgba[k + 1] = channel(g);
        p.rgba[k + 2] = channel(b);
      }
      const double n = static_cast<double>(samples) * samples;
      p.rgba[k + 3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(a / n, 0.0, 1.0)));
    }
  return p;
}

// ---- SVG -----------------------------------------------------------------------------------

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string hex(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

// One SVG element for the shape; a gradient it uses goes into defs.
std::string svgElement(const Shape& s, std::string& defs) {
  {
    const Paint& p = s.paint;
    // The paint as an attribute value, and the opacity of a plain one.
    std::string value, opacity;
    if (p.kind == Paint::kPlain) {
      value = hex(p.stops[0].colour);
      if (p.stops[0].opacity < 1) opacity = num(p.stops[0].opacity);
    } else {
      if (s.svgId.empty()) throw Error("a gradient shape has no id");
      std::string stops;
      for (const Stop& st : p.stops)
        stops += "      <stop offset=\"" + num(st.at) + "\" stop-color=\"" + hex(st.colour) + "\"" +
                 (st.opacity < 1 ? " stop-opacity=\"" + num(st.opacity) + "\"" : "") + "/>\n";
      if (p.kind == Paint::kLinear)
        defs += "    <linearGradient id=\"" + s.svgId + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(p.x0) +
                "\" y1=\"" + num(p.y0) + "\" x2=\"" + num(p.x1) + "\" y2=\"" + num(p.y1) + "\">\n" + stops +
                "    </linearGradient>\n";
      else
        defs += "    <radialGradient id=\"" + s.svgId + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + num(p.cx) +
                "\" cy=\"" + num(p.cy) + "\" r=\"" + num(p.r) + "\">\n" + stops + "    </radialGradient>\n";
      value = "url(#" + s.svgId + ")";
    }
    std::string paint;
    if (s.stroke > 0) {
      paint = "fill=\"none\" stroke=\"" + value + "\" stroke-width=\"" + num(s.stroke) + "\"";
      if (!opacity.empty()) paint += " stroke-opacity=\"" + opacity + "\"";
    } else {
      paint = "fill=\"" + value + "\"";
      if (!opacity.empty()) paint += " fill-opacity=\"" + opacity + "\"";
    }
    if (s.kind == Shape::kCircle)
      return "<circle cx=\"" + num(s.x) + "\" cy=\"" + num(s.y) + "\" r=\"" + num(s.radius) + "\" " + paint + "/>";
    return "<rect x=\"" + num(s.x) + "\" y=\"" + num(s.y) + "\" width=\"" + num(s.w) + "\" height=\"" + num(s.h) +
           "\" rx=\"" + num(s.radius) + "\" " + paint + "/>";
  }
}

// The whole design: the sky, then everything else in a group clipped to the sky's outline.
std::string svg(const std::vector<Shape>& shapes) {
  const Shape& sky = shapes.front();
  std::string defs = "    <clipPath id=\"inside\"><rect x=\"" + num(sky.x) + "\" y=\"" + num(sky.y) + "\" width=\"" +
                     num(sky.w) + "\" height=\"" + num(sky.h) + "\" rx=\"" + num(sky.radius) + "\"/></clipPath>\n";
  std::string body = "  " + svgElement(sky, defs) + "\n  <g clip-path=\"url(#inside)\">\n";
  for (std::size_t i = 1; i < shapes.size(); ++i) {
    if (!shapes[i].clipped) throw Error("only the sky may lie outside the clip");
    body += "    " + svgElement(shapes[i], defs) + "\n";
  }
  body += "  </g>\n";
  const std::string n = num(kView);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Zugkraft's icon, written by tools/gen_icon.cpp (scripts/make-assets). -->\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         n + "\" height=\"" + n + "\" viewBox=\"0 0 " + n + " " + n + "\">\n  <defs>\n" + defs + "  </defs>\n" + body +
         "</svg>\n";
}

// ---- Checks --------------------------------------------------------------------------------

// At 16 px the icon must still show a red mass, a blue mass and a white ball on a dark sky,
// each clearly apart from the sky around it, and round corners that let the desktop show.
void checkSmallIcon(const Picture& p) {
  const double scale = p.size / kView;
  const auto probe = [&](double x, double y) {
    return p.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
  };
  const auto fail = [&](const std::string& what, const std::uint8_t* c) {
    throw Error("the " + std::to_string(p.size) + " px icon: " + what + " (pixel " + std::to_string(c[0]) + "," +
                std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]) + ")");
  };
  const std::uint8_t* red = probe(kMasses[0].x, kMasses[0].y);
  if (red[0] < 140 || red[0] < red[1] + 80 || red[0] < red[2] + 80) fail("the red mass is not red", red);
  const std::uint8_t* blue = probe(kMasses[1].x, kMasses[1].y);
  if (blue[2] < 140 || blue[2] < blue[0] + 80) fail("the blue mass is not blue", blue);
  const std::uint8_t* ball = probe(kBallX, kBallY);
  if (std::min({ball[0], ball[1], ball[2]}) < 200) fail("the ball is not white", ball);
  const std::uint8_t* sky = probe(96, 150);
  if (sky[3] != 255 || std::max({sky[0], sky[1], sky[2]}) > 70) fail("the sky is not dark", sky);
  const std::uint8_t* corner = p.pixel(0, 0);
  if (corner[3] != 0) fail("the corner is not transparent", corner);
}

// ---- Output --------------------------------------------------------------------------------

void writePng(const Picture& p, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(p.size);
  img.height = static_cast<png_uint_32>(p.size);
  img.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&img, path.c_str(), 0, p.rgba.data(), p.size * 4, nullptr) == 0)
    throw Error("cannot write " + path.string() + ": " + img.message);
  std::printf("%s  %d x %d\n", path.c_str(), p.size, p.size);
}

void writeText(const std::string& text, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw Error("cannot write " + path.string());
  std::printf("%s\n", path.c_str());
}

int run(int argc, char** argv) {
  std::filesystem::path icons = "desktop/icons/hicolor", windowIcon = "data/gfx/icon.png";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (arg == "--window-icon" && i + 1 < argc) {
      windowIcon = argv[++i];
    } else {
      std::fprintf(stderr, "usage: zk-gen-icon [--icons DIR] [--window-icon FILE]\n");
      return 2;
    }
  }

  const std::vector<Shape> shapes = design();
  std::vector<Picture> pictures;
  for (int size : kSizes) pictures.push_back(rasterise(shapes, size));
  checkSmallIcon(pictures.front());

  const std::string file = std::string(kAppId) + ".png";
  for (const Picture& p : pictures) {
    const std::string dir = std::to_string(p.size) + "x" + std::to_string(p.size);
    writePng(p, icons / dir / "apps" / file);
    if (p.size == kWindowIconSize) writePng(p, windowIcon);
  }
  writeText(svg(shapes), icons / "scalable" / "apps" / (std::string(kAppId) + ".svg"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zk-gen-icon: %s\n", e.what());
    return 1;
  }
}
