// Loaders of pictures and sounds driven from bytes: PNG through libpng, WAV
// by the game's own parser, Ogg Vorbis through libvorbisfile.
#include "fuzz/loaders.h"
#include "fuzz/scratch.h"
#include "platform/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "base/str.h"

namespace zk::fuzz {
namespace {

std::string CheckSound(const SoundData& data) {
  if (data.channels != 1 && data.channels != 2) return "a sound with " + std::to_string(data.channels) + " channels";
  if (data.rate <= 0) return "a sound with rate " + std::to_string(data.rate);
  if (data.samples.size() % static_cast<std::size_t>(data.channels) != 0) return "a sound with a partial frame";
  return {};
}

}  // namespace

std::string Wav(std::string_view bytes) {
  SoundData data;
  if (!ParseWav(bytes, data)) return {};
  if (std::string problem = CheckSound(data); !problem.empty()) return problem;
  // At least one byte of the file per sample (8-bit mono is the densest).
  if (data.samples.size() > bytes.size()) return "more samples than bytes";
  if (!TSound::FromData(std::move(data), 0)) return "a parsed WAV is not a playable sound";
  return {};
}

std::string Png(std::string_view bytes) {
  InstallPngDecoder();  // as the game has it from its backend
  const std::string path = WriteScratch("pic.png", bytes);
  Image image = TImage::Load(FromBytes(path), -1);
  if (!image) return {};
  const int w = image->sheet_width(), h = image->sheet_height();
  if (w < 1 || h < 1 || w > 4096 || h > 4096 || static_cast<long long>(w) * h > 4096 * 1024) {
    return "a picture of " + std::to_string(w) + " x " + std::to_string(h);
  }
  if (image->pixels().size() != static_cast<std::size_t>(w) * h * 4) return "pixel buffer of the wrong size";
  if (image->width() != w || image->height() != h || image->frames() != 1) return "a plain picture is not one frame";
  image.reset();
  // The same file cut into 256 cells, as the font loads its sheet.
  const int cell = w / 16;
  const Image sheet = TImage::LoadAnim(FromBytes(path), cell, cell, 0, 256, -1);
  const bool fits = cell > 0 && h / cell >= 16;
  if ((sheet != nullptr) != fits) return "256 cells of " + std::to_string(cell) + " cut wrong";
  if (sheet) {
    int x = 0, y = 0;
    sheet->FrameOrigin(255, x, y);
    if (x < 0 || y < 0 || x + cell > w || y + cell > h) return "the last cell lies outside the sheet";
  }
  return {};
}

std::string Ogg(std::string_view bytes) {
  const std::string path = WriteScratch("sound.ogg", bytes);
  SoundData data;
  if (!DecodeOggFile(path, data)) return {};
  return CheckSound(data);
}

}  // namespace zk::fuzz
