/*
 * POSIX implementation of platform.h and of the stream helpers that File uses, compiled only when
 * _WIN32 is not defined. Most functions wrap stat, mkdir, environment and time calls and turn
 * their results into the small return types of platform.h. The stream helpers open a descriptor
 * with open(2), which gives flags that fopen cannot set (no truncation, no blocking on a FIFO,
 * exclusive creation), and then wrap it with fdopen.
 */
#include "platform/platform.h"
#include "platform/stream_calls.h"

#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace pc::platform {

char nativeSeparator() { return '/'; }

std::optional<std::string> getEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool setEnv(const std::string& name, const std::string& value) {
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool unsetEnv(const std::string& name) { return ::unsetenv(name.c_str()) == 0; }

std::optional<std::string> executablePath() {
  // Several steps of a run ask; resolving the link costs a path walk each time.
  static const std::optional<std::string> path = []() -> std::optional<std::string> {
    std::string buffer(4096, '\0');
    // readlink writes no NUL, so the length it returns sizes the string; 0 or -1 gives nullopt.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    return buffer;
  }();
  return path;
}

std::uint32_t processId() { return static_cast<std::uint32_t>(::getpid()); }

void sleepMilliseconds(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool pathExists(const std::string& name) {
  // stat follows symbolic links, so a link counts as its target; an empty name fails without a
  // system call.
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PathKind pathKind(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return PathKind::Missing;
  return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
}

std::optional<std::int64_t> modificationTime(const std::string& name) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

int makeDirectory(const std::string& name) {
  // The 0777 permissions are reduced by the process umask.
  if (::mkdir(name.c_str(), 0777) == 0) return 0;
  if (errno == EEXIST || errno == EACCES) return 1;
  return -1;
}

bool removeFile(const std::string& name) { return ::unlink(name.c_str()) == 0; }

bool replaceableInPlace(const std::string& name) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link is refused even when its target would qualify.
  // One link only: bytes overwritten in place would also change what other names of the file show.
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  if (st.st_uid != ::geteuid() || st.st_gid != ::getegid() || (st.st_mode & S_IWUSR) == 0) return false;
  // The mask can only be read by setting it; it is set back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // Example: with umask 022 a new file gets 0644, so a file of mode 0644 qualifies and one of 0664
  // or 04644 does not.
  return (st.st_mode & 07777) == (0666 & ~mask);
}

std::vector<std::string> listDirectory(const std::string& directory) {
  std::vector<std::string> names;
  // An empty name lists the current directory.
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Unlike makeDirectory, EPERM and EROFS also count as denied here, and an existing name is told
// apart from a refusal.
DirectoryCreation createDirectory(const std::string& name) {
  if (name.empty()) return DirectoryCreation::failed;
  if (::mkdir(name.c_str(), 0777) == 0) return DirectoryCreation::created;
  switch (errno) {
    case EEXIST:
      return DirectoryCreation::alreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
      return DirectoryCreation::accessDenied;
    default:
      return DirectoryCreation::failed;
  }
}

const char* platformDirectoryName() { return "linux"; }

const char* platformConfigurationVariable() { return "LINUX"; }

std::size_t utf8ToProcessCodePage(char* text, std::size_t length, std::size_t size) {
  if (text == nullptr || size == 0) return 0;
  // Example: length 10 with size 8 keeps 7 bytes, puts the NUL at index 7 and returns 7; `text`
  // must hold `size` bytes.
  if (length >= size) length = size - 1;
  text[length] = '\0';
  return length;
}

void breakpointTrap() { std::raise(SIGTRAP); }

std::int64_t currentTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::optional<LocalTime> localTime(std::int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm {};
  if (::localtime_r(&t, &tm) == nullptr) return std::nullopt;
  // tm_year counts from 1900 and tm_mon from 0.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void* allocateLarge(std::size_t bytes) {
  // Huge pages are 2 MiB. Blocks under 4 MiB come from malloc, and a request of 0 asks for 1 byte
  // so that the pointer is not null. Larger ones are rounded up to whole huge pages and aligned to
  // them (5 MiB becomes 6 MiB), and free releases both kinds.
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (bytes < 2 * kHugePage) return std::malloc(bytes == 0 ? 1 : bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = nullptr;
  if (::posix_memalign(&block, kHugePage, rounded) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(block, rounded, MADV_HUGEPAGE);  // a hint: refused advice changes nothing
#endif
  return block;
}

void releaseLarge(void* block) { std::free(block); }

std::FILE* detail::openOverwritingStream(const std::string& name, const char* mode, std::int64_t& kept) {
  // kept is zeroed first, so a failed open reports no old bytes to cut.
  kept = 0;
  if (name.empty() || mode == nullptr || mode[0] != 'w') return nullptr;
  const bool update = std::string_view(mode).find('+') != std::string_view::npos;
  // fopen's flags for "w" and "w+", without O_TRUNC.
  const int fd = ::open(name.c_str(), (update ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Only a regular file reports a kept size, so a device or FIFO opened this way never waits for a
  // cut.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) kept = static_cast<std::int64_t>(st.st_size);
  std::FILE* file = ::fdopen(fd, mode);
  // fdopen failing leaves the descriptor open, so it is closed here.
  if (file == nullptr) ::close(fd);
  return file;
}

std::FILE* detail::openExistingStream(const std::string& name, const char* mode, bool regularOnly) {
  if (name.empty() || mode == nullptr || mode[0] != 'r') return nullptr;
  const bool update = std::string_view(mode).find('+') != std::string_view::npos;
  // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever.
  const int fd = ::open(name.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  const bool refused = ::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
                       S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode));
  // A refused file takes the close path through flags -1.
  const int flags = refused ? -1 : ::fcntl(fd, F_GETFL);
  // Clearing O_NONBLOCK makes later reads wait for data as on any ordinary stream.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) ::close(fd);
  return file;
}

VersionResource readVersionResource(const std::string&, const std::vector<std::string>&,
                                    std::array<std::uint32_t, 13>&, std::map<std::string, std::string>&) {
  return VersionResource::NotNative;
}

namespace detail {

bool seekStream(std::FILE* stream, std::int64_t offset) {
  // fseeko takes an off_t, so offsets beyond the range of long still work.
  return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::optional<std::int64_t> streamSize(std::FILE* stream) {
  struct stat st {};
  // fstat reads the size on disk, so buffered bytes are missing unless the caller flushed first,
  // as File::size does.
  if (::fstat(::fileno(stream), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

bool truncateStream(std::FILE* stream, std::int64_t size) {
  return ::ftruncate(::fileno(stream), static_cast<off_t>(size)) == 0;
}

ExclusiveCreation createNewStream(const std::string& name, std::FILE*& stream) {
  // O_EXCL with O_CREAT makes the system fail with EEXIST when the name exists, so of two creators
  // only one succeeds; the 0600 permissions are still reduced by the umask.
  const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return errno == EEXIST ? ExclusiveCreation::Exists : ExclusiveCreation::Failed;
  stream = ::fdopen(fd, "wb");
  if (stream != nullptr) return ExclusiveCreation::Created;
  ::close(fd);
  ::unlink(name.c_str());
  return ExclusiveCreation::Failed;
}

}  // namespace detail

}  // namespace pc::platform

#endif  // !_WIN32
