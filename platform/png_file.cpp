// Picture files: PNG decoded into 8-bit RGBA (libpng; stb_image in the web
// build, which has no libpng), the decoder the platform's TImage::Load uses
// once installed, and PNG files written for tools and tests.
#include "platform/png_file.h"

#ifdef __EMSCRIPTEN__
#define STBI_NO_STDIO
#include <stb_image.h>

#include <memory>

#include "base/stream.h"
#else
#include <png.h>
#endif

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/os.h"
#include "base/paths.h"
#include "platform/image_decode.h"

namespace zk {
namespace {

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
  if (!ImageSizeAllowed(*w, *h)) return false;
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
  const std::unique_ptr<Stream> in = Stream::OpenRead(path);
  if (!in) return false;
  const std::string bytes = in->ReadRest();
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int pw = 0, ph = 0, comp = 0;
  if (!stbi_info_from_memory(data, size, &pw, &ph, &comp) || !ImageSizeAllowed(pw, ph)) return false;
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
  FILE* file = native ? OpenReadFileOs(*native) : nullptr;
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

DecodedImage DecodePngFile(const std::u16string& path) {
  DecodedImage image;
  image.ok = DecodePng(path, image.w, image.h, image.rgba);
  return image;
}

}  // namespace

void InstallPngDecoder() { SetImageFileDecoder(DecodePngFile); }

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

}  // namespace zk
