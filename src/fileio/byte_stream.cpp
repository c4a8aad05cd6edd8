/*
 * ByteStream reads a file through one borrowed IO block. open resets the counters, and fill
 * reloads the block. read, skip and atEnd take bytes from the block and refill it whenever cursor_
 * reaches length_. offset_ is the file position of the next byte handed out, so seek can move
 * inside the current block without a system call.
 */
#include "fileio/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "base/allocation.h"

namespace pc::fileio {

bool ByteStream::open(const std::string& path) {
  // The stream buffers itself.
  platform::FileMode mode;
  mode.buffered = false;
  if (!file_.open(path, mode)) return false;
  // The block is taken only once and kept when the stream is opened again.
  if (!buffer_) buffer_ = takeIoBlock();
  if (!buffer_) allocationFailure("byte_stream");
  // When the size is unknown (-1), seek accepts any non-negative offset.
  size_ = file_.size().value_or(-1);
  length_ = cursor_ = 0;
  offset_ = 0;
  failed_ = false;
  return true;
}

bool ByteStream::fill() {
  if (!file_.isOpen() || failed_) return false;
  length_ = file_.read(buffer_.get(), kBufferSize);
  cursor_ = 0;
  // A read of zero bytes is the end of the file unless the file reports an error. failed_ then
  // blocks further fills until seek clears it.
  if (length_ == 0 && file_.failed()) failed_ = true;
  return length_ > 0;
}

std::size_t ByteStream::read(void* out, std::size_t n) {
  auto* dest = static_cast<unsigned char*>(out);
  std::size_t done = 0;
  while (done < n) {
    if (cursor_ == length_ && !fill()) break;
    const std::size_t take = std::min(n - done, length_ - cursor_);
    std::memcpy(dest + done, buffer_.get() + cursor_, take);
    cursor_ += take;
    done += take;
  }
  offset_ += static_cast<std::int64_t>(done);
  return done;
}

bool ByteStream::skip(std::uint64_t n) {
  while (n > 0) {
    if (cursor_ == length_ && !fill()) return false;
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, length_ - cursor_));
    cursor_ += take;
    offset_ += static_cast<std::int64_t>(take);
    n -= take;
  }
  return true;
}

bool ByteStream::seek(std::int64_t offset) {
  if (!file_.isOpen() || offset < 0 || (size_ >= 0 && offset > size_)) return false;
  // Inside the buffer: no system call.
  const std::int64_t bufferStart = offset_ - static_cast<std::int64_t>(cursor_);
  // Example: offset_ 5000 and cursor_ 1000 put the block at 4000; with length_ 4096, a seek to
  // 6000 sets cursor_ to 2000.
  if (offset >= bufferStart && offset <= bufferStart + static_cast<std::int64_t>(length_)) {
    cursor_ = static_cast<std::size_t>(offset - bufferStart);
    offset_ = offset;
    return true;
  }
  // Dropping the block makes the next read refill at the new offset.
  length_ = cursor_ = 0;
  failed_ = false;
  file_.clearError();
  offset_ = offset;
  return file_.seek(offset);
}

bool ByteStream::atEnd() { return cursor_ == length_ && !fill(); }

}  // namespace pc::fileio
