#include "output/output_file.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace pc {

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::move(other.file_)),
      block_(std::move(other.block_)),
      used_(std::exchange(other.used_, 0)),
      failed_(std::exchange(other.failed_, false)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (file_.isOpen()) close();
    file_ = std::move(other.file_);
    block_ = std::move(other.block_);
    used_ = std::exchange(other.used_, 0);
    failed_ = std::exchange(other.failed_, false);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (file_.isOpen()) close();
  keepIoBlock(std::move(block_));
}

bool OutputFile::open(const char* name, const char* mode) {
  if (file_.isOpen()) close();
  used_ = 0;
  failed_ = false;
  if (!block_) block_ = takeIoBlock();
  if (!block_) return false;
  std::optional<platform::FileMode> how = platform::fileModeOf(mode == nullptr ? "" : mode);
  if (name == nullptr || !how) return false;
  // The block above is the only buffer: every write reaches the system at
  // once and its result is known at once.
  how->buffered = false;
  return file_.open(name, *how);
}

char* OutputFile::reserve(std::size_t size) {
  if (kBlockSize - used_ < size) flush();
  return bytes() + used_;
}

void OutputFile::write(const void* data, std::size_t size) {
  if (kBlockSize - used_ < size) {
    flush();
    if (size >= kBlockSize) {
      if (!failed_ && !writeThrough(data, size)) failed_ = true;
      return;
    }
  }
  std::memcpy(block_.get() + used_, data, size);
  used_ += size;
}

std::size_t OutputFile::read(void* data, std::size_t size) {
  if (!file_.isOpen() || !flush()) return 0;
  return file_.read(data, size);
}

bool OutputFile::writeThrough(const void* data, std::size_t size) {
  return file_.write(data, size);
}

bool OutputFile::flush() {
  // After a failure the pending bytes are dropped: the file is lost anyway,
  // and the level dump starts its next level from a clean block.
  if (used_ > 0 && !failed_ && !writeThrough(block_.get(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

bool OutputFile::seek(std::int64_t offset) {
  if (!flush()) return false;
  return file_.seek(offset);
}

bool OutputFile::close() {
  if (!file_.isOpen()) return false;
  const bool flushed = flush();
  return file_.close() && flushed;
}

}  // namespace pc
