// Inside the platform layer: a picture file decoded to RGBA, shared by
// TImage::Load (image.cpp) and the pictures decoded ahead at start-up
// (image_preload.cpp).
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

// Decodes the file. Safe on any thread: it touches nothing but the file.
DecodedImage DecodeImageFile(const std::u16string& path);

// The picture at path when a preload holds it (waiting for it, or decoding
// it on this thread when the preload has not begun it yet); nothing when no
// preload runs or it does not hold that path.
std::optional<DecodedImage> TakePreloadedImage(const std::u16string& path);

}  // namespace zk
