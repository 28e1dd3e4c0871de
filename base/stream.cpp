// Stream over a POSIX file descriptor: buffered reads bounded by the size at
// open time, unbuffered writes through WriteAll, StreamReadError on reads past
// the end. Paths are converted by base/paths.h and opened by base/os.h.
#include "base/stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "base/os.h"
#include "base/paths.h"

namespace zk {

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}  // namespace

StreamReadError::StreamReadError() : std::runtime_error("Error reading from stream") {}

Stream::Stream(int fd, bool writable, long long size) : fd_(fd), writable_(writable), size_(size) {}

Stream::~Stream() { Close(); }

std::unique_ptr<Stream> Stream::OpenRead(const Str& path) {
  const auto os = OsPath(path);
  return os ? OpenReadOs(*os) : nullptr;
}

std::unique_ptr<Stream> Stream::OpenReadOs(const std::string& os_path) {
  const int fd = OpenFileOs(os_path, OpenFor::kRead);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<Stream>(new Stream(fd, false, static_cast<long long>(st.st_size)));
}

std::unique_ptr<Stream> Stream::OpenWrite(const Str& path) {
  const auto os = OsPath(path);
  if (!os) return nullptr;
  const int fd = OpenFileOs(*os, OpenFor::kWrite);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Stream>(new Stream(fd, true, 0));
}

bool Stream::Eof() const { return fd_ < 0 || pos_ >= size_; }

bool Stream::Fill() {
  if (fd_ < 0 || writable_ || pos_ >= size_) return false;
  // Never read beyond the size the file had when it was opened, and never
  // more than one buffer: a few bytes from a huge file stay cheap.
  const size_t want = static_cast<size_t>(std::min<long long>(size_ - pos_, kBufferSize));
  if (buf_.size() < want) buf_.resize(want);
  ssize_t got;
  do {
    got = ::read(fd_, buf_.data(), want);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    size_ = pos_;  // the file shrank or failed: end the stream here
    return false;
  }
  buf_pos_ = 0;
  buf_len_ = static_cast<size_t>(got);
  return true;
}

int Stream::ReadByte() {
  if (buf_pos_ == buf_len_ && !Fill()) throw StreamReadError();
  ++pos_;
  return static_cast<unsigned char>(buf_[buf_pos_++]);
}

int Stream::ReadU16() {
  const int lo = ReadByte();
  const int hi = ReadByte();
  return lo | (hi << 8);
}

int Stream::ReadI32() {
  uint32_t v = 0;
  for (int shift = 0; shift < 32; shift += 8) v |= static_cast<uint32_t>(ReadByte()) << shift;
  return static_cast<int32_t>(v);  // modular since C++20
}

Str Stream::ReadLine() {
  Str line;
  for (;;) {
    if (buf_pos_ == buf_len_ && !Fill()) return line;
    while (buf_pos_ < buf_len_) {
      const unsigned char c = static_cast<unsigned char>(buf_[buf_pos_++]);
      ++pos_;
      if (c == 10 || c == 0) return line;
      if (c != 13) line.push_back(static_cast<char16_t>(c));
    }
  }
}

std::string Stream::ReadRest() {
  std::string out;
  if (!Eof()) out.reserve(static_cast<size_t>(size_ - pos_));
  for (;;) {
    if (buf_pos_ == buf_len_ && !Fill()) return out;
    out.append(buf_.data() + buf_pos_, buf_len_ - buf_pos_);
    pos_ += static_cast<long long>(buf_len_ - buf_pos_);
    buf_pos_ = buf_len_;
  }
}

int Stream::WriteLine(const Str& s) {
  if (fd_ < 0 || !writable_) return 0;
  std::string bytes = ToBytes(s);
  bytes += "\r\n";
  std::size_t done = 0;
  const bool ok = WriteAll(fd_, bytes, &done);
  pos_ += static_cast<long long>(done);
  size_ = std::max(size_, pos_);
  return ok ? 1 : 0;
}

bool WriteAll(int fd, std::string_view bytes, std::size_t* done) {
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  if (done) *done = put;
  return put == bytes.size();
}

void Stream::Close() {
  if (fd_ < 0) return;
  // Writes are unbuffered, so there is nothing left to flush here.
  ::close(fd_);
  fd_ = -1;
  buf_.clear();
  buf_.shrink_to_fit();
  buf_pos_ = buf_len_ = 0;
}

}  // namespace zk
