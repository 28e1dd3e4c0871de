// File streams: a file opened as raw bytes for reading or writing, with line,
// byte and little-endian number reads, line writes, and the stream-read error;
// the one loop that writes bytes to a file. Depends on base/str.h,
// base/paths.h, base/os.h and POSIX file descriptors (the C runtime's on
// Windows).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/str.h"

namespace zk {

// Reading past the end of a stream, or loading a text file that cannot be
// opened. Nothing in the game catches it; main() prints what() and exits -1.
class StreamReadError : public std::runtime_error {
 public:
  StreamReadError();
};

// One open file. Reads go through a buffer of at most 64 KiB, filled only up
// to the size the file had when it was opened; writes go straight to the file.
// The file is closed by Close() or by the destructor.
class Stream {
 public:
  // nullptr when the path is missing, unreadable or a directory. The size is
  // taken from fstat now; devices and pipes report 0 and are at their end at once.
  static std::unique_ptr<Stream> OpenRead(const Str& path);
  // OpenRead of a path in the OS's bytes, opened exactly as given.
  static std::unique_ptr<Stream> OpenReadOs(const std::string& os_path);
  // Creates the file or empties it; nullptr when that fails (e.g. the
  // directory does not exist).
  static std::unique_ptr<Stream> OpenWrite(const Str& path);

  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Position has reached size, or the stream is closed.
  bool Eof() const;
  // Next byte 0..255; StreamReadError at the end.
  int ReadByte();
  // Little-endian unsigned 16 bits (0..65535). Past the end it throws after
  // consuming the bytes that were there.
  int ReadU16();
  // Little-endian 32 bits as a two's complement int; throws like ReadU16.
  int ReadI32();
  // Bytes up to a line feed or zero byte (consumed, not returned) or the end.
  // Carriage returns are dropped wherever they stand.
  Str ReadLine();
  // Every remaining byte up to the size, as raw bytes.
  std::string ReadRest();
  // The low 8 bits of each code, then CR LF. 1 when every byte was written,
  // else 0 (also on a read stream or a closed one).
  int WriteLine(const Str& s);
  void Close();

  long long Position() const { return pos_; }
  long long Size() const { return size_; }

 private:
  Stream(int fd, bool writable, long long size);
  // Refills the empty read buffer; false at the end. A read that fails or
  // comes up short (the file shrank) ends the stream there.
  bool Fill();

  int fd_;
  bool writable_;
  long long pos_ = 0;   // bytes consumed (read) or written
  long long size_;      // for writing: bytes written so far
  std::vector<char> buf_;
  size_t buf_pos_ = 0;  // next unread byte in buf_
  size_t buf_len_ = 0;  // valid bytes in buf_
};

// Writes all the bytes to the file descriptor at its offset, going on after
// short writes and interrupting signals; false as soon as a write fails.
// done, when given, gets the number of bytes that were written. Streams and
// saves write every byte through here.
bool WriteAll(int fd, std::string_view bytes, std::size_t* done = nullptr);

}  // namespace zk
