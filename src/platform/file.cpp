/*
 * Implements File over either a standard I/O stream or a span of bytes in memory, and every
 * operation asks fileFaultStrikes first so that tests can make it fail. A "w" or "w+" open without
 * buffering overwrites an existing file in place instead of emptying it. It keeps the old size in
 * keptSize_, tracks position_ and writtenEnd_ while writing, and keeps the File on a process-wide
 * list until cutNow truncates the file to its written end. Reads, seeks past that end, size
 * changes, close and the exit handler each force that cut. On one stream, reads and writes pass
 * through switchTo, which repositions the stream between them.
 */
#include "platform/file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_faults.h"
#include "platform/platform.h"
#include "platform/stream_calls.h"

namespace pc::platform {

namespace {

// The standard I/O mode string of `mode`.
std::string modeString(const FileMode& mode) {
  std::string s;
  // Access picks the letters and binary translation adds 'b': Create with Binary gives "w+b", and
  // Read with Text gives "r".
  switch (mode.access) {
    case FileAccess::Read: s = "r"; break;
    case FileAccess::Update: s = "r+"; break;
    case FileAccess::Write: s = "w"; break;
    case FileAccess::Create: s = "w+"; break;
    case FileAccess::Append: s = "a"; break;
    case FileAccess::AppendUpdate: s = "a+"; break;
  }
  if (mode.translation == Translation::Binary) s += 'b';
  return s;
}

// Read and Update are the only accesses that need the file to exist, so only they go through the
// FileKinds check in open; Write and Create are the ones that would empty it.
bool existingOnly(FileAccess access) { return access == FileAccess::Read || access == FileAccess::Update; }
bool emptiesFile(FileAccess access) { return access == FileAccess::Write || access == FileAccess::Create; }

// The files whose cut waits, for the cut at exit. Never destroyed: the exit
// handler may run after the static destructors.
std::vector<File*>& filesAwaitingCut() {
  static auto* files = new std::vector<File*>();
  return *files;
}

// Registered with atexit by the first watchCut(true) call.
void cutPendingAtExit() { File::cutAllPending(); }

}  // namespace

// The first character picks the access; the rest may hold '+' and 'b' once each, in either order.
// So "rb+" and "r+b" both give Update with Binary, while "rbb", "rt" or "xb" give nullopt. kinds
// and buffered keep their defaults.
std::optional<FileMode> fileModeOf(std::string_view mode) {
  if (mode.empty()) return std::nullopt;
  FileMode m;
  bool plus = false;
  bool binary = false;
  for (const char c : mode.substr(1)) {
    if (c == '+' && !plus) plus = true;
    else if (c == 'b' && !binary) binary = true;
    else return std::nullopt;
  }
  switch (mode[0]) {
    case 'r': m.access = plus ? FileAccess::Update : FileAccess::Read; break;
    case 'w': m.access = plus ? FileAccess::Create : FileAccess::Write; break;
    case 'a': m.access = plus ? FileAccess::AppendUpdate : FileAccess::Append; break;
    default: return std::nullopt;
  }
  m.translation = binary ? Translation::Binary : Translation::Text;
  return m;
}

// Each field is taken and the source is left as a closed default File, so its destructor does
// nothing; takeOverCut reads the flag that this object has just received.
File::File(File&& other) noexcept
    : name_(std::move(other.name_)),
      stream_(std::exchange(other.stream_, nullptr)),
      memory_(std::exchange(other.memory_, false)),
      bytes_(std::exchange(other.bytes_, {})),
      cursor_(std::exchange(other.cursor_, 0)),
      last_(std::exchange(other.last_, LastTransfer::None)),
      failed_(std::exchange(other.failed_, false)),
      cutPending_(std::exchange(other.cutPending_, false)),
      keptSize_(std::exchange(other.keptSize_, 0)),
      position_(std::exchange(other.position_, 0)),
      writtenEnd_(std::exchange(other.writtenEnd_, 0)) {
  takeOverCut(other);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed first, which settles its stream and its pending cut before
    // its fields are overwritten.
    if (isOpen()) close();
    name_ = std::move(other.name_);
    stream_ = std::exchange(other.stream_, nullptr);
    memory_ = std::exchange(other.memory_, false);
    bytes_ = std::exchange(other.bytes_, {});
    cursor_ = std::exchange(other.cursor_, 0);
    last_ = std::exchange(other.last_, LastTransfer::None);
    failed_ = std::exchange(other.failed_, false);
    cutPending_ = std::exchange(other.cutPending_, false);
    keptSize_ = std::exchange(other.keptSize_, 0);
    position_ = std::exchange(other.position_, 0);
    writtenEnd_ = std::exchange(other.writtenEnd_, 0);
    takeOverCut(other);
  }
  return *this;
}

File::~File() {
  if (isOpen()) close();
}

// name_ is kept. A pending cut is dropped from the list without cutting, so close runs cutNow
// before calling this.
void File::reset() {
  stream_ = nullptr;
  memory_ = false;
  bytes_ = {};
  cursor_ = 0;
  last_ = LastTransfer::None;
  failed_ = false;
  if (cutPending_) watchCut(false);
  keptSize_ = 0;
  position_ = 0;
  writtenEnd_ = 0;
}

void File::takeOverCut(File& from) {
  // Only a file that was waiting for its cut is on the list; its entry still points at the
  // moved-from object.
  if (cutPending_) std::replace(filesAwaitingCut().begin(), filesAwaitingCut().end(), &from, this);
}

void File::watchCut(bool watched) {
  std::vector<File*>& files = filesAwaitingCut();
  if (watched) {
    // The handler is registered once, on the first file that waits; the result is kept only so
    // that the registration runs a single time.
    [[maybe_unused]] static const bool registered = std::atexit(cutPendingAtExit) == 0;
    files.push_back(this);
  } else {
    files.erase(std::remove(files.begin(), files.end(), this), files.end());
  }
  cutPending_ = watched;
}

// The file leaves the list before cutting, so a failed cut is not tried again at exit. Example: an
// old file of 1000 bytes with 300 written is cut to 300 bytes; with 1200 written, nothing lies
// beyond and nothing is cut.
bool File::cutNow() {
  if (!cutPending_) return true;
  watchCut(false);
  if (writtenEnd_ >= keptSize_) return true;
  // The flush comes first so that no buffered byte lands after the cut.
  return std::fflush(stream_) == 0 && detail::truncateStream(stream_, writtenEnd_);
}

// Always takes the last entry, and each cutNow erases it, so the loop ends even when a cut fails.
void File::cutAllPending() {
  // cutNow takes each file off the list.
  while (!filesAwaitingCut().empty()) filesAwaitingCut().back()->cutNow();
}

bool File::open(const std::string& name, const FileMode& mode) {
  if (isOpen()) close();
  reset();
  name_ = name;
  // A NUL inside the name would silently open a different, shorter name.
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (fileFaultStrikes(FileOperation::Open, name)) return false;
  const std::string m = modeString(mode);
  // openExistingStream refuses FIFOs, sockets and directories, and with RegularOnly anything but a
  // regular file.
  if (existingOnly(mode.access) && mode.kinds != FileKinds::Any) {
    stream_ = detail::openExistingStream(name, m.c_str(), mode.kinds == FileKinds::RegularOnly);
  } else if (emptiesFile(mode.access) && !mode.buffered) {
    // Only unbuffered: each write's result then says exactly which bytes
    // reached the file, so the written end is known after a failure too.
    stream_ = detail::openOverwritingStream(name, m.c_str(), keptSize_);
    // A new or empty file (kept size 0) has nothing after the written end, so it never waits for a
    // cut.
    if (stream_ != nullptr && keptSize_ > 0) watchCut(true);
  } else {
    stream_ = std::fopen(name.c_str(), m.c_str());
  }
  if (stream_ == nullptr) return false;
  // setvbuf has to come before the first transfer on the stream.
  if (!mode.buffered) std::setvbuf(stream_, nullptr, _IONBF, 0);
  return true;
}

ExclusiveCreation File::createNew(const std::string& name) {
  if (isOpen()) close();
  reset();
  name_ = name;
  if (name.empty() || name.find('\0') != std::string::npos) return ExclusiveCreation::Failed;
  if (fileFaultStrikes(FileOperation::Open, name)) return ExclusiveCreation::Failed;
  const ExclusiveCreation outcome = detail::createNewStream(name, stream_);
  // A failed creation leaves stream_ null, so the File reads as closed.
  if (outcome != ExclusiveCreation::Created) stream_ = nullptr;
  else std::setvbuf(stream_, nullptr, _IONBF, 0);
  return outcome;
}

ExclusiveCreation createExclusiveFile(const std::string& name, std::string_view content) {
  File file;
  const ExclusiveCreation outcome = file.createNew(name);
  if (outcome != ExclusiveCreation::Created) return outcome;
  const bool written = file.write(content.data(), content.size());
  // close is called even after a failed write so that the stream is released; on either failure
  // the half-written file is removed again.
  if (!file.close() || !written) {
    removeFile(name);
    return ExclusiveCreation::WriteFailed;
  }
  return ExclusiveCreation::Created;
}

bool File::openMemory(const std::string& name, std::span<const unsigned char> bytes) {
  if (isOpen()) close();
  reset();
  name_ = name;
  if (fileFaultStrikes(FileOperation::Open, name)) return false;
  memory_ = true;
  // Only the span is kept, so the bytes must outlive the File.
  bytes_ = bytes;
  return true;
}

void File::switchTo(LastTransfer next) {
  // Standard I/O requires a positioning call between a read and a write on an update stream; a
  // zero move satisfies it. None, after an open or a seek, needs none.
  if (stream_ != nullptr && last_ != next && last_ != LastTransfer::None) std::fseek(stream_, 0, SEEK_CUR);
  last_ = next;
}

std::size_t File::read(void* data, std::size_t size) {
  if (!isOpen() || size == 0) return 0;
  if (fileFaultStrikes(FileOperation::Read, name_)) {
    failed_ = true;
    return 0;
  }
  if (memory_) {
    // Clamped to the bytes left: at the end n is 0 and the cursor stays put.
    const std::size_t n = std::min(size, bytes_.size() - cursor_);
    if (n > 0) std::memcpy(data, bytes_.data() + cursor_, n);
    cursor_ += n;
    return n;
  }
  // The old bytes after the written end must read as the end of the file.
  if (cutPending_ && !cutNow()) {
    failed_ = true;
    return 0;
  }
  switchTo(LastTransfer::Reading);
  const std::size_t got = std::fread(data, 1, size, stream_);
  // A short count alone means the end of the file; only ferror marks a failure, and clearerr keeps
  // an old error from showing again on later calls.
  if (got < size && std::ferror(stream_) != 0) {
    failed_ = true;
    std::clearerr(stream_);
  }
  return got;
}

std::size_t File::readLine(char* out, std::size_t max, bool& lineFeed) {
  lineFeed = false;
  if (!isOpen() || max == 0) return 0;
  if (fileFaultStrikes(FileOperation::Read, name_)) {
    failed_ = true;
    return 0;
  }
  if (memory_) {
    const std::size_t left = bytes_.size() - cursor_;
    if (left == 0) return 0;
    const unsigned char* from = bytes_.data() + cursor_;
    // Only the first max bytes are searched. Example: "ab\ncd" with max 5 stores "ab", sets
    // lineFeed and moves the cursor to 3 past the feed; with a line of exactly max bytes, the feed
    // after it stays unread, as on the stream path.
    const void* feed = std::memchr(from, '\n', std::min(left, max));
    const std::size_t n = feed != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(feed) - from)
                                          : std::min(left, max);
    std::memcpy(out, from, n);
    lineFeed = feed != nullptr;
    cursor_ += n + (lineFeed ? 1 : 0);
    return n;
  }
  if (cutPending_ && !cutNow()) {
    failed_ = true;
    return 0;
  }
  switchTo(LastTransfer::Reading);
  std::size_t n = 0;
  int c = 0;
  while (n < max && (c = detail::readStreamByte(stream_)) != EOF && c != '\n') out[n++] = static_cast<char>(c);
  lineFeed = c == '\n';
  if (c == EOF && std::ferror(stream_) != 0) {
    failed_ = true;
    std::clearerr(stream_);
  }
  return n;
}

// read(&c, 1) without fread's general path: line readers take their files
// a byte at a time, and a tool parameter file is tens of kilobytes.
int File::readByte() {
  if (!isOpen()) return -1;
  if (fileFaultStrikes(FileOperation::Read, name_)) {
    failed_ = true;
    return -1;
  }
  if (memory_) return cursor_ < bytes_.size() ? bytes_[cursor_++] : -1;
  if (cutPending_ && !cutNow()) {
    failed_ = true;
    return -1;
  }
  switchTo(LastTransfer::Reading);
  const int c = detail::readStreamByte(stream_);
  if (c == EOF && std::ferror(stream_) != 0) {
    failed_ = true;
    std::clearerr(stream_);
  }
  return c == EOF ? -1 : c;
}

bool File::write(const void* data, std::size_t size) {
  // Memory files are read only.
  if (!isOpen() || memory_) return false;
  if (size == 0) return true;
  if (fileFaultStrikes(FileOperation::Write, name_)) {
    failed_ = true;
    // An injected write fault leaves the file cut at its written end, as a real short write does.
    cutNow();
    return false;
  }
  switchTo(LastTransfer::Writing);
  const std::size_t put = std::fwrite(data, 1, size, stream_);
  // Positions are tracked only while a cut waits, the one place they are used. Example: write 500
  // bytes, seek to 0, write 100: position_ is 100 and writtenEnd_ stays 500.
  if (cutPending_) {
    position_ += static_cast<std::int64_t>(put);
    writtenEnd_ = std::max(writtenEnd_, position_);
  }
  if (put != size) {
    failed_ = true;
    std::clearerr(stream_);
    cutNow();  // the file ends where the writing stopped
    return false;
  }
  return true;
}

bool File::seek(std::int64_t offset) {
  if (!isOpen() || offset < 0) return false;
  if (memory_) {
    // An offset equal to the size is allowed and lands at the end.
    if (static_cast<std::uint64_t>(offset) > bytes_.size()) return false;
    cursor_ = static_cast<std::size_t>(offset);
    return true;
  }
  // Bytes skipped past the written end must read as zeros, not old bytes.
  if (cutPending_ && offset > writtenEnd_ && !cutNow()) return false;
  // The seek itself is the positioning step that switchTo would otherwise supply.
  last_ = LastTransfer::None;
  if (!detail::seekStream(stream_, offset)) {
    cutNow();  // the position is no longer known
    return false;
  }
  position_ = offset;
  return true;
}

bool File::seekEnd() {
  if (!isOpen()) return false;
  if (memory_) {
    cursor_ = bytes_.size();
    return true;
  }
  // Cutting first makes the end the written end rather than the old file's end.
  if (cutPending_ && !cutNow()) return false;
  last_ = LastTransfer::None;
  return std::fseek(stream_, 0, SEEK_END) == 0;
}

std::optional<std::int64_t> File::size() {
  if (memory_) return static_cast<std::int64_t>(bytes_.size());
  if (stream_ == nullptr) return std::nullopt;
  // The size the emptied file would have; only unbuffered files wait.
  if (cutPending_) return writtenEnd_;
  // Buffered bytes count as written.
  std::fflush(stream_);
  return detail::streamSize(stream_);
}

bool File::truncate(std::int64_t size) {
  // The flush and then any waiting cut come before the new size is set, so neither can change the
  // file after it.
  if (stream_ == nullptr || size < 0 || std::fflush(stream_) != 0) return false;
  if (cutPending_ && !cutNow()) return false;
  return detail::truncateStream(stream_, size);
}

bool File::flush() {
  // A memory file has nothing to flush and succeeds; a closed File fails.
  if (stream_ == nullptr) return memory_;
  if (std::fflush(stream_) != 0) {
    failed_ = true;
    std::clearerr(stream_);
    return false;
  }
  return true;
}

void File::clearError() {
  failed_ = false;
  if (stream_ != nullptr) std::clearerr(stream_);
}

bool File::close() {
  if (!isOpen()) return false;
  bool ok = true;
  if (stream_ != nullptr) {
    // The cut and the error test need the stream, so both come before fclose. The close fault is
    // asked only after the real close, so an injected failure still releases the stream.
    if (!cutNow()) ok = false;
    if (std::ferror(stream_) != 0) ok = false;
    // The stream is gone after fclose whatever it reports.
    if (std::fclose(stream_) != 0) ok = false;
  }
  if (fileFaultStrikes(FileOperation::Close, name_)) ok = false;
  reset();
  return ok;
}

}  // namespace pc::platform
