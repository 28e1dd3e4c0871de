// Pictures: 8-bit RGBA sheets cut into frames, image handles, and the
// decoder of picture files that the media library installs (png_file.h). A
// picture that cannot be had is "none" (an empty pointer); every operation
// on none does nothing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/image_decode.h"

namespace zk {
namespace {

// Atomic, so that installing the decoder and decoding on another thread each see a whole pointer.
std::atomic<ImageFileDecoder> g_decoder{nullptr};

}  // namespace

void SetImageFileDecoder(ImageFileDecoder decoder) { g_decoder.store(decoder); }

DecodedImage DecodeImageFile(const std::u16string& path) {
  const ImageFileDecoder decode = g_decoder.load();
  // With no decoder installed, the result is a default-constructed DecodedImage.
  return decode ? decode(path) : DecodedImage{};
}

TImage::~TImage() {
  // Texture 0 means nothing was handed to a backend. With no backend installed, nothing is called.
  if (texture != 0) {
    if (Backend* backend = CurrentBackend()) backend->ReleaseImage(*this);
  }
}

std::shared_ptr<TImage> TImage::FromPixels(int w, int h, std::vector<std::uint8_t> rgba) {
  // The byte count is computed in size_t and must match exactly, e.g. a 2 x 3 picture needs 24
  // bytes.
  if (!ImageSizeAllowed(w, h) || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
    return nullptr;
  }
  auto image = std::shared_ptr<TImage>(new TImage());
  // The whole sheet is one frame until LoadAnim narrows it.
  image->sheet_w_ = image->frame_w_ = w;
  image->sheet_h_ = image->frame_h_ = h;
  image->rgba_ = std::move(rgba);
  return image;
}

std::shared_ptr<TImage> TImage::Load(const std::u16string& path, int /*flags*/) {
  // A decoded image that was preloaded for this path is used instead of decoding the file again.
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
  // Only whole columns and rows count. A 100 x 64 sheet with 32 x 32 frames gives 3 * 2 = 6 cells,
  // so first 4 with count 2 fits, but count 3 does not.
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
  // Cells are numbered row by row from first_cell_. With 3 columns, first 4 and frame 1, cell 5
  // lies at column 2, row 1.
  const int columns = sheet_w_ / frame_w_;
  const int cell = first_cell_ + frame;
  x = frame_w_ * (cell % columns);
  y = frame_h_ * (cell / columns);
}

std::vector<std::uint8_t> ShrinkRgba(const std::vector<std::uint8_t>& rgba, int& w, int& h, int max_side) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
    w = h = 0;
    return {};
  }
  // A picture that already fits comes back as an unchanged copy.
  if (w <= max_side && h <= max_side) return rgba;
  const int side = std::max(w, h);
  // The longest side becomes max_side and the ratio is kept, with each side at least 1. For
  // example, 1000 x 500 with max_side 256 gives 256 x 128.
  const int nw = std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * max_side / side));
  const int nh = std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * max_side / side));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
  for (int y = 0; y < nh; ++y) {
    const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * h / nh);
    // Each output pixel averages a block of source rows and columns at least one wide, so n below
    // is never zero.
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
      // Where the block is fully clear, the colour stays 0 from the zero-filled output.
      if (a > 0) {
        // Adding half the divisor rounds to nearest instead of down.
        q[0] = static_cast<std::uint8_t>((r + a / 2) / a);
        q[1] = static_cast<std::uint8_t>((g + a / 2) / a);
        q[2] = static_cast<std::uint8_t>((b + a / 2) / a);
      }
      // Alpha is the plain mean over the block. Alphas 255, 255, 0 and 0 give (510 + 2) / 4 = 128.
      q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
    }
  }
  w = nw;
  h = nh;
  return out;
}

void CentreImageHandle(const Image& image) {
  if (!image) return;
  // For example, a 32 x 20 frame gets its handle at 16, 10.
  image->hx_ = image->frame_w_ * 0.5f;
  image->hy_ = image->frame_h_ * 0.5f;
}

void SetImageHandle(const Image& image, float x, float y) {
  if (!image) return;
  image->hx_ = x;
  image->hy_ = y;
}

}  // namespace zk
