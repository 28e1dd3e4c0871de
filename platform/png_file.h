// PNG files, the media library's part of pictures: the decoder that
// TImage::Load and the start-up preload use once installed, and writing
// RGBA pixels as a PNG file. The platform's own library links no picture
// library; a program that shows or writes pictures links zk_media.
// Depends on libpng (stb_image in the web build).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zk {

// Installs the PNG decoder for TImage::Load and PreloadImages: without it
// every picture file gives none. The backends' constructors call it, so a
// program that draws has it; a program that decodes pictures without a
// backend (a test, a fuzz target) calls it itself. Calling it again does no
// harm.
void InstallPngDecoder();

// Writes 8-bit RGBA pixels (w * h * 4 bytes, top row first) as a PNG file;
// false when it cannot. For tools, screenshots and tests.
bool SavePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);

}  // namespace zk
