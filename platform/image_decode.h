// Inside the platform layer: a picture file decoded to RGBA, shared by
// TImage::Load (image.cpp) and the pictures decoded ahead at start-up
// (image_preload.cpp), the largest picture taken, and the seam where the
// media library (png_file.h) installs the decoder, so that the platform
// itself links no picture library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

// A picture file as TImage::Load reads it: ok false when the file is
// missing, broken, too large or its path cannot go to the OS.
struct DecodedImage {
  bool ok = false;
  int w = 0, h = 0;                 // pixels
  std::vector<std::uint8_t> rgba;  // w * h * 4 bytes, top row first
};

// Largest picture: 4096 pixels a side and 4 Mi pixels in all (16 MiB of
// RGBA, e.g. 2048 x 2048), so that a small file claiming a huge picture
// cannot make a decoder take more memory than that. The game's largest
// sheet is 512 x 512.
constexpr int kMaxImageSide = 4096;
constexpr long long kMaxImagePixels = 4096LL * 1024;
inline bool ImageSizeAllowed(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

// A decoder of picture files: safe on any thread, touching nothing but the
// file. The media library's is installed by InstallPngDecoder (the
// backends' constructors call it); none is installed at program start.
using ImageFileDecoder = DecodedImage (*)(const std::u16string& path);
void SetImageFileDecoder(ImageFileDecoder decoder);

// Decodes the file with the installed decoder; not ok without one.
DecodedImage DecodeImageFile(const std::u16string& path);

// The picture at path when a preload holds it (waiting for it, or decoding
// it on this thread when the preload has not begun it yet); nothing when no
// preload runs or it does not hold that path.
std::optional<DecodedImage> TakePreloadedImage(const std::u16string& path);

}  // namespace zk
