// File: the one way the program reaches the bytes of a file. It owns its
// stream, closes it when it goes, and answers every operation with a status
// instead of leaving errors to be found later, so that a full disk, a failed
// read or a failing close is seen where it happens. Tests make any operation
// fail on demand through platform/file_faults.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace pc::platform {

enum class FileAccess {
  Read,          // an existing file, read only
  Update,        // an existing file, read and written
  Write,         // created or emptied, written only
  Create,        // created or emptied, read and written
  Append,        // created when missing, every write at its end
  AppendUpdate,  // as Append, and read as well
};

// Which existing files Read and Update accept. A FIFO or a socket would make
// its reader wait for a writer, perhaps for ever; a device is no file.
enum class FileKinds {
  Any,          // whatever the system opens
  NoWaiting,    // no FIFO, socket or directory
  RegularOnly,  // regular files only
};

// Text files written with the platform's line ends ("\r\n" on Windows), for
// the files that other programs of the system read as text. Existing files
// opened with a FileKinds other than Any are always read as bytes, and their
// readers accept both line ends.
enum class Translation { Binary, Text };

struct FileMode {
  FileAccess access = FileAccess::Read;
  Translation translation = Translation::Binary;
  FileKinds kinds = FileKinds::Any;
  // False for callers that gather their own large blocks: a second buffer
  // would only copy every byte once more, and a write's result would come
  // late.
  bool buffered = true;
};

// The mode that a standard I/O mode string names ("rb", "w+", "a+b" ...);
// nullopt for any other string.
std::optional<FileMode> fileModeOf(std::string_view mode);

class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();  // closes an open file; the result is not looked at

  // Opens `name`; false when it cannot be opened. An open file is closed
  // first.
  bool open(const std::string& name, const FileMode& mode);
  // Creates `name`, readable and writable by its owner only, and opens it
  // for writing, unbuffered; in one step, so that of two processes creating
  // the same name exactly one succeeds. Exists when the name is taken.
  ExclusiveCreation createNew(const std::string& name);
  // A read-only file over `bytes`, which must outlive it. `name` is the one
  // faults are matched against.
  bool openMemory(const std::string& name, std::span<const unsigned char> bytes);

  bool isOpen() const { return stream_ != nullptr || memory_; }
  const std::string& name() const { return name_; }

  // Copies up to `size` bytes; fewer at the end of the file or after a
  // failure, which failed() then tells.
  std::size_t read(void* data, std::size_t size);
  // The next byte, or -1 at the end of the file or after a failure.
  int readByte();
  // readByte() into `out` until a line feed (read, not stored), the end of
  // the file or a failure, or until `max` bytes are stored (the byte after
  // them not read). Returns how many were stored; `lineFeed` tells whether
  // a line feed ended them.
  std::size_t readLine(char* out, std::size_t max, bool& lineFeed);
  // True when every byte was handed to the system.
  bool write(const void* data, std::size_t size);
  // Moves to `offset` bytes from the start (any 64-bit offset).
  bool seek(std::int64_t offset);
  // Moves to the end.
  bool seekEnd();
  // Size in bytes; nullopt when it cannot be told.
  std::optional<std::int64_t> size();
  // Cuts the file (or extends it with zeros) to `size` bytes.
  bool truncate(std::int64_t size);
  // Hands buffered bytes to the system.
  bool flush();

  // A read or write failed since the open or the last clearError().
  bool failed() const { return failed_; }
  void clearError();

  // Closes the file. False when the close failed, or when it was not open.
  bool close();

  // Cuts every file still waiting for its cut (see below) to what was
  // written to it. Run at exit, so that a run ending anywhere leaves each
  // of its outputs as long as what it wrote, as an emptied file would be.
  static void cutAllPending();

 private:
  enum class LastTransfer { None, Reading, Writing };
  // An update stream must be positioned between a read and a write.
  void switchTo(LastTransfer next);
  void reset();
  // Cuts the old bytes after the written end now and stops waiting; false
  // when the cut failed.
  bool cutNow();
  void watchCut(bool watched);
  // After a move from `from`: the exit's cut list names this file instead.
  void takeOverCut(File& from);

  std::string name_;
  std::FILE* stream_ = nullptr;
  // A memory file: the bytes and the read position.
  bool memory_ = false;
  std::span<const unsigned char> bytes_;
  std::size_t cursor_ = 0;
  LastTransfer last_ = LastTransfer::None;
  bool failed_ = false;
  // An unbuffered file opened for writing over an existing one is not
  // emptied at the open: its bytes are overwritten where they lie, and what
  // lies after the written end is cut when the file closes. Emptying a file
  // frees its blocks and writing allocates them again; on a file system
  // that discards freed blocks, the open then waits for the device, which
  // costs more than writing the file. While the cut waits, the bytes written
  // are exactly those of the emptied file: any read, cut or seek past the
  // written end cuts first, and the size is the written end.
  bool cutPending_ = false;
  std::int64_t keptSize_ = 0;    // the old file's size
  std::int64_t position_ = 0;    // where the next write lands
  std::int64_t writtenEnd_ = 0;  // the end of the bytes written
};

}  // namespace pc::platform
