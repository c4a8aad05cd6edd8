// OutputFile: the write side of every result file. Data is gathered in a
// large block and handed to the system in big chunks (result files can hold
// millions of records); every chunk's write is checked, so a full disk or a
// failing close is seen instead of being taken for success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/io_block.h"
#include "platform/file.h"

namespace pc {

class OutputFile {
 public:
  // Size of the gathering block, and the largest reserve() request.
  static constexpr std::size_t kBlockSize = kIoBlockSize;

  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // closes an open file; the result is not looked at

  // Opens `name` with the standard I/O `mode`; false when it cannot be opened.
  bool open(const char* name, const char* mode);
  bool isOpen() const { return file_.isOpen(); }

  // Room for `size` (at most kBlockSize) bytes after the pending data; the
  // bytes become pending with commit(end).
  char* reserve(std::size_t size);
  void commit(char* end) { used_ = static_cast<std::size_t>(end - bytes()); }
  // Bytes left in the block after the pending data: a writer holding a
  // reserve() pointer may go on writing up to that many bytes before its
  // commit, without asking again.
  std::size_t available() const { return kBlockSize - used_; }
  void write(const void* data, std::size_t size);

  // Reads raw bytes at the current position (files opened for update);
  // returns the number read.
  std::size_t read(void* data, std::size_t size);

  // Hands every pending byte to the system. False when any write failed since
  // the file was opened or clearError() was called.
  bool flush();
  bool failed() const { return failed_; }
  void clearError() { failed_ = false; }
  // Flushes, then moves to `offset` bytes from the start.
  bool seek(std::int64_t offset);
  // Flushes and closes. False when any write since the last clearError(), the
  // flush or the close failed.
  bool close();

 private:
  bool writeThrough(const void* data, std::size_t size);
  char* bytes() const { return reinterpret_cast<char*>(block_.get()); }

  platform::File file_;
  IoBlock block_;  // shared with the record units through takeIoBlock()
  std::size_t used_ = 0;
  bool failed_ = false;
};

// Writes records of at most `room` bytes straight into an OutputFile's
// block, asking for room only when the block is nearly full: the block is
// handed to the system exactly where one reserve(room) per record would hand
// it over. Commits on destruction.
class BlockCursor {
 public:
  BlockCursor(OutputFile& file, std::size_t room) : file_(file), room_(room) { start(); }
  ~BlockCursor() { file_.commit(p_); }
  BlockCursor(const BlockCursor&) = delete;
  BlockCursor& operator=(const BlockCursor&) = delete;

  // Where the next record goes, with `room` bytes of room.
  char* next() {
    if (p_ > last_) {
      file_.commit(p_);
      start();
    }
    return p_;
  }
  void advance(char* end) { p_ = end; }

 private:
  void start() {
    p_ = file_.reserve(room_);
    last_ = p_ + (file_.available() - room_);
  }

  OutputFile& file_;
  std::size_t room_;
  char* p_ = nullptr;
  char* last_ = nullptr;  // the last position with `room` bytes behind it
};

}  // namespace pc
