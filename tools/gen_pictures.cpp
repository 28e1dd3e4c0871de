// zk-gen-pictures: draws the game's pictures (everything in gfx/ except the font sheet):
// ball.png, mass.png, corner.png, wall.png, goal.png, arrow.png, btn.png, bg_tex.png and
// bg_grad.png.
//
// Usage: zk-gen-pictures [--out DIR]     (DIR defaults to data/gfx)
//
// The game tints every picture with the drawing colour (out = picture * colour / 255) and
// blends it over the screen with its alpha, so the pictures are grey levels with alpha: white
// where the object's colour should show in full, grey for shading. Colour is stored straight
// (not premultiplied), and the game samples with linear filtering, so transparent pixels carry
// the grey of their nearest ink instead of black: filtering then never pulls a dark fringe in.
//
// Every picture is a function of the continuous position in the picture, (0, 0) at its top
// left corner and y downwards, that gives a grey level and an opacity; each pixel is the mean
// over a grid of samples inside it (supersampling), which anti-aliases all edges. Nothing here
// depends on time or on the library's random engines: the star field comes from a fixed-seed
// generator of our own, so every run writes the same bytes.
//
// Before writing, the pictures are checked: their sizes, clear outer borders on the pictures
// drawn at a centred handle, nothing in the wall's margins beyond the corners, and that the
// texture tile and the gradient join their copies without a seam.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultOut = "data/gfx";

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A grey level and an opacity, both 0 to 1.
struct Paint {
  double lum = 1;
  double alpha = 0;
};

// Paint `top` over `bottom`.
Paint over(const Paint& top, const Paint& bottom) {
  const double a = top.alpha + bottom.alpha * (1 - top.alpha);
  if (a <= 0) return {top.lum, 0};
  const double lum = (top.lum * top.alpha + bottom.lum * bottom.alpha * (1 - top.alpha)) / a;
  return {lum, a};
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// 0 below e0, 1 above e1, a smooth S in between (e0 > e1 gives the falling S).
double smoothstep(double e0, double e1, double v) {
  const double t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A hard edge, 1 where the signed distance d to it is not positive (inside) and 0 outside: the
// supersampling of Picture::render does the anti-aliasing.
double inside(double d) { return d <= 0 ? 1.0 : 0.0; }

using Shape = std::function<Paint(double x, double y)>;

class Picture {
 public:
  Picture(std::string name, int w, int h) : name_(std::move(name)), w_(w), h_(h) {
    rgba_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  }

  const std::string& name() const { return name_; }
  int width() const { return w_; }
  int height() const { return h_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

  std::uint8_t lum(int x, int y) const { return rgba_[index(x, y)]; }
  std::uint8_t alpha(int x, int y) const { return rgba_[index(x, y) + 3]; }

  // Fills every pixel with the mean of samples x samples evaluations of the shape inside it.
  // Grey is averaged weighted by opacity (what blending would show); a pixel that no sample
  // covers takes the grey at its centre.
  void render(const Shape& shape, int samples) {
    for (int py = 0; py < h_; ++py)
      for (int px = 0; px < w_; ++px) {
        double sumA = 0, sumLA = 0;
        for (int j = 0; j < samples; ++j)
          for (int i = 0; i < samples; ++i) {
            const Paint p = shape(px + (i + 0.5) / samples, py + (j + 0.5) / samples);
            const double a = clamp01(p.alpha);
            sumA += a;
            sumLA += clamp01(p.lum) * a;
          }
        const double n = static_cast<double>(samples) * samples;
        const double a = sumA / n;
        const double l = sumA > 0 ? sumLA / sumA : clamp01(shape(px + 0.5, py + 0.5).lum);
        const auto g = static_cast<std::uint8_t>(std::lround(255.0 * l));
        const std::size_t k = index(px, py);
        rgba_[k + 0] = g;
        rgba_[k + 1] = g;
        rgba_[k + 2] = g;
        rgba_[k + 3] = static_cast<std::uint8_t>(std::lround(255.0 * a));
      }
  }

  void writePng(const std::string& dir) const {
    const std::string path = dir + "/" + name_;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w_);
    img.height = static_cast<png_uint_32>(h_);
    img.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&img, path.c_str(), 0, rgba_.data(), w_ * 4, nullptr) == 0)
      throw Error("cannot write " + path + ": " + img.message);
  }

 private:
  std::size_t index(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
            static_cast<std::size_t>(x)) * 4;
  }

  std::string name_;
  int w_, h_;
  std::vector<std::uint8_t> rgba_;
};

// ---- Lit shapes ----------------------------------------------------------------------------
//
// The round objects look like matt spheres and the walls like tubes, lit from the viewer: grey
// 1 where the surface faces the viewer, darker towards the outline. The ball, which is never
// turned, has its light a little from the upper left and a small glint.

// Grey of a surface whose normal has the depth component nz (1 facing the viewer, 0 edge-on).
double frontLit(double nz, double rim) { return rim + (1 - rim) * nz; }

// ---- ball.png: 12 x 12, handle at the centre (6, 6). -----------------------------------------
// A sphere of radius 5, the ball's touch radius, lit from the upper left: full light on the
// lit side, deep shade on the far side with a little light bounced back along the lower right
// rim, and a small sharp glint. The strong light and shade keep the small ball round and
// easy to follow at any tint.
Picture makeBall() {
  constexpr double kC = 6, kR = 5;
  // Light from the upper left, towards the viewer.
  const double lx = -0.50, ly = -0.60, lz = 0.62;
  const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  Picture p("ball.png", 12, 12);
  p.render(
      [&](double x, double y) {
        const double dx = (x - kC) / kR, dy = (y - kC) / kR;
        const double d = std::hypot(dx, dy);
        // Outside the disc the grey of its rim, for the filtering of the transparent pixels.
        const double s = d > 0.999 ? 0.999 / d : 1.0;
        const double nx = dx * s, ny = dy * s, nz = std::sqrt(1 - nx * nx - ny * ny);
        const double diffuse = std::max(0.0, (nx * lx + ny * ly + nz * lz) / ln);
        // Glint: the normal close to the half-way vector between light and viewer.
        const double hx = lx / ln, hy = ly / ln, hz = lz / ln + 1;
        const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double glint = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hn), 40.0);
        // Bounced light: a faint rim on the side away from the light.
        const double bounce = std::max(0.0, -(nx * lx + ny * ly) / ln) * (1 - nz);
        const double lum = 0.42 + 0.55 * std::pow(diffuse, 0.8) + 0.12 * bounce + 0.6 * glint;
        return Paint{lum, inside(d - 1)};
      },
      8);
  return p;
}

// ---- mass.png: 26 x 26, handle at the centre (13, 13). ---------------------------------------
// The ball is consumed 16 px from a mass's centre: 11 for the mass plus the ball's 5. A lit
// ring out to radius 11 marks that edge, with a glint on its upper left, and a wide soft glow
// round it: tinted by the dim colours of a mass not yet in play the glow is a faint haze, by
// the bright ones of an available or powered mass it shines. Inside the ring a dark,
// translucent core: the game writes the group number over the centre at half size (about
// 8 px tall, up to 15 px wide for two digits) in the mass's own colour, and the dark core is
// what lets the number stand out from the tinted picture under it.
Picture makeMass() {
  constexpr double kC = 13;
  constexpr double kRimOut = 11.0, kRimIn = 8.8;  // the ring
  constexpr double kGlowOut = 12.6;
  Picture p("mass.png", 26, 26);
  p.render(
      [&](double x, double y) {
        const double dx = x - kC, dy = y - kC;
        const double d = std::hypot(dx, dy);
        // Core: dark, a little lighter towards the ring and towards the light.
        const double toLight = d > 0 ? (-dx - dy) / (d * std::sqrt(2.0)) : 0;
        Paint core{0.14 + 0.26 * smoothstep(4.5, kRimIn, d) + 0.06 * toLight * smoothstep(3, kRimIn, d),
                   0.66 + 0.14 * smoothstep(5.0, kRimIn, d)};
        core.alpha *= inside(d - kRimIn);
        // Ring: a lit torus, brightest along its middle and on the side towards the light.
        const double mid = (kRimIn + kRimOut) / 2, half = (kRimOut - kRimIn) / 2;
        const double across = std::clamp((d - mid) / half, -1.0, 1.0);
        const double glint = std::pow(std::max(0.0, toLight), 6.0) * (1 - across * across);
        const Paint ring{frontLit(std::sqrt(1 - across * across), 0.62) + 0.35 * glint,
                         inside(kRimIn - d) * inside(d - kRimOut)};
        // Glow: outside the ring, strong at the ring and gone before the picture's edge.
        const double g = smoothstep(kGlowOut, kRimOut, d);
        const Paint glow{1.0, 0.80 * g * g * inside(kRimOut - d)};
        Paint out = over(ring, over(glow, core));
        if (out.alpha <= 0) out.lum = 1.0;
        return out;
      },
      8);
  return p;
}

// ---- corner.png: 8 x 8, handle (4, 4). ---------------------------------------------------------
// A round node of radius 3.75 over the joint of two walls, drawn like the walls: a bright rim
// round a darker middle. The walls are 6 px thick and end at the corner point, so the node
// covers their ends at any angle between them.
Picture makeCorner() {
  constexpr double kC = 4, kR = 3.75, kRim = 1.2;
  Picture p("corner.png", 8, 8);
  p.render(
      [&](double x, double y) {
        const double d = std::hypot(x - kC, y - kC);
        const double rim = smoothstep(kR - kRim - 0.4, kR - kRim + 0.4, d);
        const double lum = 0.42 + 0.58 * rim;
        return Paint{lum, inside(d - kR) * (0.9 + 0.1 * rim)};
      },
      8);
  return p;
}

// ---- wall.png: 128 x 8, handle (4, 4). --------------------------------------------------------
// The game draws it from the start corner with the handle (4, 4), stretched along x by
// length / 119.9 and turned to the wall's direction: x = 4 lands on the start corner and
// x = 124 on the end corner, and y = 4 is the wall's centre line. The bar is 6 px thick and
// drawn as a rail: two bright edges with a dark, nearly opaque middle, so that a wall reads as
// a built thing and not as a stroke of the texts, which share its colour. Only y varies, so
// the stretch along the wall changes nothing. The outermost rows stay transparent: the
// picture's quad has hard edges, and ink there would show them as steps along a wall a little
// off the vertical or horizontal. It fills exactly the columns 4 to 123. Columns 0-3 and
// 124-127 stay transparent: they lie beyond the corners, and on a long wall the stretch would
// draw anything in them well past the corner node. The corner nodes cover the bar's square
// ends.
Picture makeWall() {
  constexpr double kY = 4, kHalf = 3.0, kEdge = 1.1;
  constexpr double kX0 = 4, kX1 = 124;
  Picture p("wall.png", 128, 8);
  p.render(
      [&](double x, double y) {
        const double dy = std::abs(y - kY);
        // The edges: bright, fading into the dark middle over a pixel.
        const double edge = smoothstep(kHalf - kEdge - 0.6, kHalf - kEdge + 0.4, dy);
        const double lum = 0.36 + 0.64 * edge;
        // Soft long edges: full up to 0.3 px inside the edge, nothing from 0.4 px outside.
        const double outline = smoothstep(kHalf + 0.4, kHalf - 0.3, dy);
        const double along = (x >= kX0 && x < kX1) ? 1.0 : 0.0;
        return Paint{lum, outline * (0.88 + 0.12 * edge) * along};
      },
      8);
  return p;
}

// ---- goal.png: 46 x 46, handle at the centre (23, 23). ----------------------------------------
// The ball reaches a goal 26 px from its centre: 21 for the goal plus the ball's 5. A bold ring
// with its outer edge at radius 21 marks that edge, with a soft halo outside; the inside is a
// translucent disc that fills towards the ring, with four ticks pointing inwards and a dot in
// the middle like a target. A zone to fly into, that reads at a glance and differently from the
// masses' glowing rings with their dark cores.
Picture makeGoal() {
  constexpr double kC = 23;
  constexpr double kOut = 21.0, kIn = 18.4;  // the ring
  constexpr double kTickIn = 13.5, kTickHalf = 1.1, kDot = 2.2;
  Picture p("goal.png", 46, 46);
  p.render(
      [&](double x, double y) {
        const double dx = x - kC, dy = y - kC;
        const double d = std::hypot(dx, dy);
        const double ring = inside(kIn - d) * inside(d - kOut);
        // Ticks on the axes: from the ring inwards to kTickIn, round inner ends.
        const double ax = std::abs(dx), ay = std::abs(dy);
        const auto tick = [&](double along, double across) {
          if (along >= kTickIn && along <= kIn + 0.5) return inside(across - kTickHalf);
          return inside(std::hypot(along - kTickIn, across) - kTickHalf);
        };
        const double ticks = std::max(tick(ax, ay), tick(ay, ax));
        const double dot = inside(d - kDot);
        const Paint line{1.0, std::max({ring, 0.85 * ticks, 0.8 * dot})};
        // The zone: translucent, fuller towards the ring.
        const double gi = smoothstep(4.0, kIn, d);
        const Paint fill{0.9, (0.10 + 0.22 * gi * gi) * inside(d - kIn)};
        // And a soft halo just outside the ring.
        const double go = smoothstep(kOut + 1.8, kOut, d);
        const Paint halo{1.0, 0.40 * go * go * inside(kOut - d)};
        return over(line, over(halo, fill));
      },
      8);
  return p;
}

// ---- arrow.png: 24 x 24, handle at the centre (12, 12). --------------------------------------
// The arrow at the field's edge that points at a ball outside the field: the game turns it
// towards the ball (0 degrees points right) and tints it with the ball's colour. A notched
// arrowhead, lighter towards its tip, with a soft halo that keeps it apart from any backdrop.
Picture makeArrow() {
  // Tip, the two back corners and the notch between them, pointing right.
  constexpr double kTipX = 20.5, kBackX = 5.0, kNotchX = 9.0, kC = 12, kHalf = 7.5;
  Picture p("arrow.png", 24, 24);
  // Signed distance to the head's outline, negative inside (the union of two triangles, each
  // from a back corner over the notch to the tip).
  const auto head = [&](double x, double y) {
    const double ay = std::abs(y - kC);
    // Upper edge: from the back corner (kBackX, kHalf) to the tip (kTipX, 0), in (x, ay).
    const double ex = kTipX - kBackX, ey = -kHalf;
    const double el = std::hypot(ex, ey);
    const double outer = ((x - kBackX) * ey - (ay - kHalf) * ex) / -el;
    // Inner edge: from the back corner to the notch (kNotchX, 0).
    const double ix = kNotchX - kBackX, iy = -kHalf;
    const double il = std::hypot(ix, iy);
    const double inner = ((x - kBackX) * iy - (ay - kHalf) * ix) / il;
    return std::max(outer, inner);
  };
  p.render(
      [&](double x, double y) {
        const double d = head(x, y);
        const double along = clamp01((x - kBackX) / (kTipX - kBackX));
        const Paint body{0.78 + 0.22 * along, inside(d)};
        const double g = smoothstep(2.5, 0.0, d);
        const Paint halo{1.0, 0.35 * g * g * inside(-d)};
        Paint out = over(body, halo);
        if (out.alpha <= 0) out.lum = 1.0;
        return out;
      },
      8);
  return p;
}

// ---- btn.png: 200 x 44, handle at the centre (100, 22). ---------------------------------------
// The menu draws the label centred on the button in the same colour as the button, so the
// button is mostly see-through: a rounded frame 2 px wide, lighter along its top, a faint fill
// that is a little fuller towards the top like a lit pane, a thin line of light just inside the
// top of the frame, and a soft light along the inside of the frame that fades out well before
// the label.
Picture makeButton() {
  constexpr double kW = 200, kH = 44;
  constexpr double kInset = 2.0;   // the frame's outer edge, from the picture's edge
  constexpr double kRadius = 12;   // of the frame's outer corners
  constexpr double kLine = 2.0;    // frame width
  Picture p("btn.png", static_cast<int>(kW), static_cast<int>(kH));
  // Signed distance to the frame's outer outline (negative inside).
  const auto roundedRect = [&](double x, double y) {
    const double hx = kW / 2 - kInset - kRadius, hy = kH / 2 - kInset - kRadius;
    const double qx = std::abs(x - kW / 2) - hx, qy = std::abs(y - kH / 2) - hy;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - kRadius;
  };
  p.render(
      [&](double x, double y) {
        const double s = roundedRect(x, y);
        const double top = 1 - y / kH;  // 1 at the top, 0 at the bottom
        const Paint frame{0.78 + 0.22 * top, inside(s) * inside(-kLine - s)};
        const double inner = -kLine - s;  // depth inside the frame's inner edge
        const double sheen = smoothstep(6.0, 0.0, inner);
        // The line of light under the top of the frame.
        const double light = smoothstep(kInset + kLine + 3.0, kInset + kLine + 1.0, y) * smoothstep(0.0, 1.0, inner);
        const Paint fill{1.0, (0.10 + 0.10 * top + 0.16 * sheen * sheen + 0.22 * light) * inside(-inner)};
        const double go = smoothstep(1.2, 0.0, s);
        const Paint halo{1.0, 0.25 * go * inside(-s)};
        return over(frame, over(halo, fill));
      },
      8);
  return p;
}

// ---- bg_tex.png: 120 x 120, tiled from (0, 0) on a 120 px grid. --------------------------------
// The background draws it tinted (64, 64, 64) over the gradient, and such a tint can only
// darken that light backdrop. So the tile is a dark veil with holes: a translucent,
// cloudy darkening with lighter wisps over the whole tile, and stars, small and a few larger ones, where the veil
// thins out and shows the light gradient through it. Everything is periodic in 120 px (the
// clouds are value noise on a wrapping lattice, each star is drawn at its nearest copy across
// the tile's edges), so the tiles join without a seam.

// A small fixed-seed generator (64-bit LCG, high bits out), the same on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  // Uniform in [0, 1).
  double next() {
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s_ >> 11) / 9007199254740992.0;
  }
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint64_t s_;
};

// Value noise with period `size` on a lattice of `cells` x `cells`, values 0 to 1.
class TileNoise {
 public:
  TileNoise(int cells, double size, Rng& rng) : cells_(cells), size_(size) {
    v_.resize(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
    for (double& v : v_) v = rng.next();
  }
  double at(double x, double y) const {
    const double fx = x / size_ * cells_, fy = y / size_ * cells_;
    const double ix = std::floor(fx), iy = std::floor(fy);
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const int x0 = static_cast<int>(ix), y0 = static_cast<int>(iy);
    const double a = lattice(x0, y0), b = lattice(x0 + 1, y0);
    const double c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
  }

 private:
  double lattice(int x, int y) const {
    const int wx = ((x % cells_) + cells_) % cells_, wy = ((y % cells_) + cells_) % cells_;
    return v_[static_cast<std::size_t>(wy * cells_ + wx)];
  }
  int cells_;
  double size_;
  std::vector<double> v_;
};

struct Star {
  double x, y;
  double radius;  // of the core, px
  double depth;   // how far the core thins the veil, 0 to 1
};

// Distance between two coordinates on a circle of length `size` (across the tile's edges).
double wrapped(double a, double b, double size) {
  const double d = std::fmod(std::abs(a - b), size);
  return std::min(d, size - d);
}

// The tile as a function of the position; it repeats every 120 px in x and in y.
Shape bgTexShape() {
  constexpr double kSize = 120;
  Rng rng(0x5A4B2D7374617273ULL);
  const TileNoise coarse(3, kSize, rng);
  const TileNoise fine(10, kSize, rng);

  std::vector<Star> stars;
  // A few brighter stars and many faint small ones; never two closer than 9 px (measured
  // across the tile's edges too), so none merge.
  const auto place = [&](int count, double r0, double r1, double d0, double d1) {
    for (int n = 0; n < count;) {
      const Star s{rng.range(0, kSize), rng.range(0, kSize), rng.range(r0, r1), rng.range(d0, d1)};
      bool free = true;
      for (const Star& o : stars)
        if (std::hypot(wrapped(s.x, o.x, kSize), wrapped(s.y, o.y, kSize)) < 9) free = false;
      if (free) {
        stars.push_back(s);
        ++n;
      }
    }
  };
  place(4, 0.75, 0.9, 0.95, 1.0);
  place(20, 0.45, 0.6, 0.45, 0.85);

  return [coarse, fine, stars](double x, double y) {
    // Clouds: an uneven veil, lighter in wisps. Fine noise over the coarse one keeps the tile's
    // repeat from showing as a pattern.
    const double cloud = 0.55 * coarse.at(x, y) + 0.45 * fine.at(x, y);
    double veil = 0.40 + 0.10 * (cloud - 0.5);
    double light = 0;  // how much of the veil a star takes away here
    for (const Star& s : stars) {
      const double dx = wrapped(x, s.x, kSize), dy = wrapped(y, s.y, kSize);
      light = std::max(light, s.depth * std::exp(-(dx * dx + dy * dy) / (2 * s.radius * s.radius)));
    }
    veil *= 1 - light;
    // The veil's own grey: dark, lighter where a star shines through.
    return Paint{0.15 + 0.85 * light, veil};
  };
}

Picture makeBgTex() {
  Picture p("bg_tex.png", 120, 120);
  p.render(bgTexShape(), 4);
  return p;
}

// ---- bg_grad.png: 600 x 600, drawn at x = -600, 0 and 600 from the top. ------------------------
// The background draws it tinted (80, 80, 64) over the clear colour (72, 72, 72), so it can
// lighten that grey only a little but darken it a lot: it is darkest at the top, the zenith of
// a night sky, and brightens into a faint warm glow low on the horizon. Under the texture tile
// the screen ends up around grey 40 at the top and 50 at the bottom, dark enough for the dim
// objects and the light-blue texts to stand out. It depends on y alone, so its copies side by
// side join without a seam.
Picture makeBgGrad() {
  constexpr double kH = 600;
  Picture p("bg_grad.png", 600, static_cast<int>(kH));
  p.render(
      [&](double, double y) {
        const double t = y / kH;                      // 0 top, 1 bottom
        const double glow = smoothstep(0.2, 1.0, t);  // rises towards the horizon
        const double lum = 0.70 + 0.30 * glow;
        const double alpha = 0.70;
        return Paint{lum, alpha};
      },
      2);
  return p;
}

// ---- Checks ------------------------------------------------------------------------------------

void checkSize(const Picture& p, int w, int h) {
  if (p.width() != w || p.height() != h)
    throw Error(p.name() + " is " + std::to_string(p.width()) + " x " + std::to_string(p.height()) +
                ", expected " + std::to_string(w) + " x " + std::to_string(h));
}

// The tile joins its copies without a seam exactly when its shape repeats every 120 px: a
// rendering over two tiles each way must show four equal copies of the tile.
void checkTileRepeats(const Picture& tile, const Shape& shape, int samples) {
  const int w = tile.width(), h = tile.height();
  Picture twice("check", 2 * w, 2 * h);
  twice.render(shape, samples);
  for (int y = 0; y < 2 * h; ++y)
    for (int x = 0; x < 2 * w; ++x)
      if (std::abs(twice.lum(x, y) - tile.lum(x % w, y % h)) > 1 ||
          std::abs(twice.alpha(x, y) - tile.alpha(x % w, y % h)) > 1)
        throw Error(tile.name() + " does not repeat: a seam would show between its copies (at " +
                    std::to_string(x) + "," + std::to_string(y) + ")");
}

// The gradient's copies stand side by side: its first and last columns must match.
void checkSidesMatch(const Picture& p) {
  for (int y = 0; y < p.height(); ++y)
    if (p.lum(0, y) != p.lum(p.width() - 1, y) || p.alpha(0, y) != p.alpha(p.width() - 1, y))
      throw Error(p.name() + ": its left and right edges differ in row " + std::to_string(y) +
                  ", a seam would show between its copies");
}

// A picture that the game draws at a handle must not have ink on its outermost pixel ring (the
// clamped filtering would smear it along the quad's edge); the wall's margins beyond the
// corners must be empty.
void checkClearBorder(const Picture& p) {
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const bool border = x == 0 || y == 0 || x == p.width() - 1 || y == p.height() - 1;
      if (border && p.alpha(x, y) > 8)
        throw Error(p.name() + " has ink on its border at " + std::to_string(x) + "," +
                    std::to_string(y));
    }
}

void checkWallEnds(const Picture& p) {
  for (int y = 0; y < p.height(); ++y) {
    for (int x : {0, 1, 2, 3, 124, 125, 126, 127})
      if (p.alpha(x, y) != 0)
        throw Error("wall.png has ink beyond the corners, at " + std::to_string(x) + "," +
                    std::to_string(y));
    if (p.alpha(4, y) != p.alpha(64, y) || p.alpha(123, y) != p.alpha(64, y))
      throw Error("wall.png's bar does not run evenly from column 4 to column 123");
  }
}

int run(int argc, char** argv) {
  std::string outDir = kDefaultOut;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: zk-gen-pictures [--out DIR]\n");
      return 2;
    }
  }

  const Picture ball = makeBall();
  const Picture mass = makeMass();
  const Picture corner = makeCorner();
  const Picture wall = makeWall();
  const Picture goal = makeGoal();
  const Picture arrow = makeArrow();
  const Picture button = makeButton();
  const Picture tex = makeBgTex();
  const Picture grad = makeBgGrad();

  checkSize(ball, 12, 12);
  checkSize(mass, 26, 26);
  checkSize(corner, 8, 8);
  checkSize(wall, 128, 8);
  checkSize(goal, 46, 46);
  checkSize(arrow, 24, 24);
  checkSize(button, 200, 44);
  checkSize(tex, 120, 120);
  checkSize(grad, 600, 600);
  for (const Picture* p : {&ball, &mass, &goal, &arrow, &button}) checkClearBorder(*p);
  checkWallEnds(wall);
  checkTileRepeats(tex, bgTexShape(), 4);
  checkSidesMatch(grad);

  for (const Picture* p : {&ball, &mass, &corner, &wall, &goal, &arrow, &button, &tex, &grad}) {
    p->writePng(outDir);
    std::printf("%s/%s  %d x %d\n", outDir.c_str(), p->name().c_str(), p->width(), p->height());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zk-gen-pictures: %s\n", e.what());
    return 1;
  }
}
