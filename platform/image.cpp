// Pictures: PNG decoding into 8-bit RGBA (libpng; stb_image in the web
// build, which has no libpng), frame cutting for sheets, image handles. A
// picture that cannot be had is "none" (an empty pointer); every operation on
// none does nothing.
#ifdef __EMSCRIPTEN__
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fstream>
#include <iterator>
#else
#include <png.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/image_decode.h"
#include "base/os.h"
#include "base/paths.h"

namespace zk {
namespace {

// Largest picture: 4096 pixels a side and 4 Mi pixels in all (16 MiB of
// RGBA, e.g. 2048 x 2048), so that a small file claiming a huge picture
// cannot make the loader take more memory than that. The game's largest
// sheet is 512 x 512.
constexpr int kMaxSide = 4096;
constexpr long long kMaxPixels = 4096LL * 1024;

bool SizeAllowed(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// Pictures without an alpha channel use pure black as transparent.
void BlackBecomesTransparent(std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0) rgba[i + 3] = 0;
  }
}

#ifndef __EMSCRIPTEN__
// libpng reports errors by longjmp; these two steps keep only plain data on
// their frames so that nothing with a destructor is jumped over.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Reads the header and sets up the conversion to 8-bit RGBA: palettes and
// low bit depths expanded, grey made RGB, 16-bit channels scaled to 8, and
// an opaque alpha added where the file has none.
bool ReadPngHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h, bool* has_alpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *w = png_get_image_width(png, info);
  *h = png_get_image_height(png, info);
  if (!SizeAllowed(*w, *h)) return false;
  const int colour = png_get_color_type(png, info);
  *has_alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  if (!*has_alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(*w) * 4;
}

bool ReadPngRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

#endif

#ifdef __EMSCRIPTEN__
// The web build reads the file whole and lets stb_image expand it to RGBA;
// the size is checked from the header before any pixel memory is taken.
bool DecodePng(const std::u16string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  const std::optional<std::string> native = OsPath(path);
  if (!native) return false;
  std::ifstream in(*native, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int pw = 0, ph = 0, comp = 0;
  if (!stbi_info_from_memory(data, size, &pw, &ph, &comp) || !SizeAllowed(pw, ph)) return false;
  stbi_uc* pixels = stbi_load_from_memory(data, size, &pw, &ph, &comp, 4);
  if (!pixels) return false;
  rgba.assign(pixels, pixels + static_cast<std::size_t>(pw) * ph * 4);
  stbi_image_free(pixels);
  w = pw;
  h = ph;
  if (comp != 2 && comp != 4) BlackBecomesTransparent(rgba);
  return true;
}
#else
// Decodes a PNG file to 8-bit RGBA; false when it is missing, invalid or too
// large, or the path cannot be given to the OS. The size is checked before
// any pixel memory is taken.
bool DecodePng(const std::u16string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  const std::optional<std::string> native = OsPath(path);
  FILE* file = native ? FopenOs(*native, "rb") : nullptr;
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  png_uint_32 pw = 0, ph = 0;
  bool has_alpha = false;
  if (info) {
    png_init_io(png, file);
    // Only the header, palette, transparency and pixels matter here. Every
    // other chunk (text, colour profiles, suggested palettes...) is skipped
    // unread: libpng would otherwise take a buffer of whatever size the
    // chunk claims, up to 2 GiB, before finding out that the file is shorter.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    ok = ReadPngHeader(png, info, &pw, &ph, &has_alpha);
  }
  if (ok) {
    rgba.assign(static_cast<std::size_t>(pw) * ph * 4, 0);
    std::vector<png_bytep> rows(ph);
    for (png_uint_32 y = 0; y < ph; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * pw * 4;
    ok = ReadPngRows(png, rows.data());
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  std::fclose(file);
  if (!ok) {
    rgba.clear();
    return false;
  }
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  if (!has_alpha) BlackBecomesTransparent(rgba);
  return true;
}

#endif
}  // namespace

DecodedImage DecodeImageFile(const std::u16string& path) {
  DecodedImage image;
  image.ok = DecodePng(path, image.w, image.h, image.rgba);
  return image;
}

TImage::~TImage() {
  if (texture != 0) {
    if (Backend* backend = CurrentBackend()) backend->ReleaseImage(*this);
  }
}

std::shared_ptr<TImage> TImage::FromPixels(int w, int h, std::vector<std::uint8_t> rgba) {
  if (!SizeAllowed(w, h) || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
    return nullptr;
  }
  auto image = std::shared_ptr<TImage>(new TImage());
  image->sheet_w_ = image->frame_w_ = w;
  image->sheet_h_ = image->frame_h_ = h;
  image->rgba_ = std::move(rgba);
  return image;
}

std::shared_ptr<TImage> TImage::Load(const std::u16string& path, int /*flags*/) {
  std::optional<DecodedImage> preloaded = TakePreloadedImage(path);
  DecodedImage image = preloaded ? std::move(*preloaded) : DecodeImageFile(path);
  if (!image.ok) return nullptr;
  return FromPixels(image.w, image.h, std::move(image.rgba));
}

std::shared_ptr<TImage> TImage::LoadAnim(const std::u16string& path, int w, int h, int first,
                                         int count, int flags) {
  if (w <= 0 || h <= 0 || first < 0 || count <= 0) return nullptr;
  auto image = Load(path, flags);
  if (!image) return nullptr;
  const long long cells =
      static_cast<long long>(image->sheet_w_ / w) * static_cast<long long>(image->sheet_h_ / h);
  if (static_cast<long long>(first) + count > cells) return nullptr;
  image->frame_w_ = w;
  image->frame_h_ = h;
  image->first_cell_ = first;
  image->frame_count_ = count;
  return image;
}

void TImage::FrameOrigin(int frame, int& x, int& y) const {
  const int columns = sheet_w_ / frame_w_;
  const int cell = first_cell_ + frame;
  x = frame_w_ * (cell % columns);
  y = frame_h_ * (cell / columns);
}

bool SavePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) return false;
#ifdef __EMSCRIPTEN__
  (void)path;
  return false;  // the web build writes no pictures
#else
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
#endif
}

std::vector<std::uint8_t> ShrinkRgba(const std::vector<std::uint8_t>& rgba, int& w, int& h, int max_side) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
    w = h = 0;
    return {};
  }
  if (w <= max_side && h <= max_side) return rgba;
  const int side = std::max(w, h);
  const int nw = std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * max_side / side));
  const int nh = std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * max_side / side));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
  for (int y = 0; y < nh; ++y) {
    const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * h / nh);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * h / nh));
    for (int x = 0; x < nw; ++x) {
      const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * w / nw);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * w / nw));
      // Colours weighted by alpha, so that clear pixels lend no colour.
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(sy) * w + x0) * 4];
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          r += std::uint64_t{p[0]} * p[3];
          g += std::uint64_t{p[1]} * p[3];
          b += std::uint64_t{p[2]} * p[3];
          a += p[3];
        }
      }
      const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
      std::uint8_t* q = &out[(static_cast<std::size_t>(y) * nw + x) * 4];
      if (a > 0) {
        q[0] = static_cast<std::uint8_t>((r + a / 2) / a);
        q[1] = static_cast<std::uint8_t>((g + a / 2) / a);
        q[2] = static_cast<std::uint8_t>((b + a / 2) / a);
      }
      q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
    }
  }
  w = nw;
  h = nh;
  return out;
}

void CentreImageHandle(const Image& image) {
  if (!image) return;
  image->hx_ = image->frame_w_ * 0.5f;
  image->hy_ = image->frame_h_ * 0.5f;
}

void SetImageHandle(const Image& image, float x, float y) {
  if (!image) return;
  image->hx_ = x;
  image->hy_ = y;
}

}  // namespace zk
