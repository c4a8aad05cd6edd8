// The two floors of a run over a contour file: the raw read (the file read
// twice with read(2) through a 1 MiB buffer, nothing else) and the decode
// (read twice, every record's framing checked, points, separators and levels
// counted, x/y/z decoded into arrays allocated as the program allocates its
// own: large blocks, huge pages). Used in process by bench_run and as a
// process of its own by bench_decode.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contours/point.h"
#include "platform/platform.h"

namespace pc::bench {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kBuffer = std::size_t{1} << 20;

inline double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Calls `chunk` for every buffer of the file read with read(2); false when
// the file cannot be read.
// The read buffer of a floor: a block as the program's own (not zeroed, so
// that its pages are touched only by the reads).
struct ReadBuffer {
  std::unique_ptr<char[]> bytes{new char[kBuffer]};
  char* data() { return bytes.get(); }
  std::size_t size() const { return kBuffer; }
};

inline bool readFile(const std::string& path, ReadBuffer& buffer,
                     const std::function<void(const char*, std::size_t)>& chunk) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    chunk(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

inline double rawFloor(const std::string& path, ReadBuffer& buffer) {
  const auto start = Clock::now();
  std::size_t bytes = 0;
  for (int pass = 0; pass < 2; ++pass) readFile(path, buffer, [&](const char*, std::size_t n) { bytes += n; });
  if (bytes == 0) std::fprintf(stderr, "nothing read from %s\n", path.c_str());
  return since(start);
}

// The records are 20 bytes: length 12, x, y, z, length 12. Records may
// straddle buffers, so a partial record is carried over.
struct RecordWalk {
  char carry[20];
  std::size_t carried = 0;
  template <class F>
  bool feed(const char* data, std::size_t n, F&& record) {
    if (carried > 0) {
      const std::size_t take = std::min(n, 20 - carried);
      std::memcpy(carry + carried, data, take);
      carried += take;
      data += take;
      n -= take;
      if (carried < 20) return true;
      if (!record(carry)) return false;
      carried = 0;
    }
    while (n >= 20) {
      if (!record(data)) return false;
      data += 20;
      n -= 20;
    }
    std::memcpy(carry, data, n);
    carried = n;
    return true;
  }
};

inline bool framed(const char* r) {
  std::int32_t head, tail;
  std::memcpy(&head, r, 4);
  std::memcpy(&tail, r + 16, 4);
  return head == 12 && tail == 12;
}

inline double decodeFloor(const std::string& path, ReadBuffer& buffer, long long& pointsOut) {
  const auto start = Clock::now();
  long long records = 0, separators = 0, levels = 0;
  RecordWalk walk;
  bool ok = true;
  readFile(path, buffer, [&](const char* d, std::size_t n) {
    ok = ok && walk.feed(d, n, [&](const char* r) {
      if (!framed(r)) return false;
      float x;
      std::memcpy(&x, r + 4, 4);
      ++records;
      if (pc::isSeparatorValue(x)) ++separators;
      return true;
    });
  });
  auto* xy = static_cast<pc::Point*>(pc::platform::allocateLarge(static_cast<std::size_t>(records) * sizeof(pc::Point)));
  auto* zs = static_cast<float*>(pc::platform::allocateLarge(static_cast<std::size_t>(records) * sizeof(float)));
  long long i = 0;
  float lastZ = 0.0f;
  walk = RecordWalk{};
  readFile(path, buffer, [&](const char* d, std::size_t n) {
    walk.feed(d, n, [&](const char* r) {
      if (i >= records) return false;
      std::memcpy(&xy[i].x, r + 4, 4);
      std::memcpy(&xy[i].y, r + 8, 4);
      std::memcpy(&zs[i], r + 12, 4);
      if (!pc::isSeparatorValue(xy[i].x) && (i == 0 || zs[i] != lastZ)) {
        ++levels;
        lastZ = zs[i];
      }
      ++i;
      return true;
    });
  });
  const double seconds = since(start);
  if (!ok || i != records || levels == 0) std::fprintf(stderr, "decode floor: %s is not a clean contour file\n", path.c_str());
  pc::platform::releaseLarge(xy);
  pc::platform::releaseLarge(zs);
  pointsOut = records - separators;
  return seconds;
}

}  // namespace pc::bench
