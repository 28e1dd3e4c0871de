// The game's file loaders driven from raw bytes, for the fuzz targets and the
// prefix and byte-change test. Each function hands the bytes to the real
// loader (through a file in a private scratch folder where the loader reads
// files) and checks that the result is sane. Depends on zk_app, zk_world,
// zk_text and zk_platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk::fuzz {

// Loads bytes as one kind of file. The result is empty when the input was
// loaded or rejected cleanly, else a description of what is wrong.
using Loader = std::string (*)(std::string_view bytes);

std::string Level(std::string_view bytes);        // TL::Ld, a level file
std::string FontMetrics(std::string_view bytes);  // TF::Ld with bytes as its .dat, then GW and D
std::string KeyNames(std::string_view bytes);     // TK::Ld, a key-name file
std::string Settings(std::string_view bytes);     // Se::Ld, settings.dat
std::string BestTimes(std::string_view bytes);    // Le::LdB, lvl/best.dat
std::string Run(std::string_view bytes);          // ParseRun and Runs::Best, a run file
std::string LoadText(std::string_view bytes);     // LoadText and DecodeText
std::string ReadLines(std::string_view bytes);    // Stream::ReadLine and the byte reads
std::string StrToInt(std::string_view bytes);     // StrToInt on bytes as Latin-1 and as UTF-16
std::string Wav(std::string_view bytes);          // ParseWav
std::string Png(std::string_view bytes);          // TImage::Load and LoadAnim
std::string Ogg(std::string_view bytes);          // DecodeOggFile

// The folder the loaders write their input files to: made on first use under
// $TMPDIR (or /dev/shm, or /tmp), removed with its contents at exit.
const std::string& ScratchDir();

// The fuzz targets' body: runs the loader and aborts with its message when
// the result is not sane, so that libFuzzer keeps the input.
int RunOrAbort(Loader load, const std::uint8_t* data, std::size_t size);

}  // namespace zk::fuzz
