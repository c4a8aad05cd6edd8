// bench_inspect_check: times `pocket-inspect check` on synthetic parts of
// about 4 million points and on the real parts, in this process.
//
//   bench_inspect_check [rounds]     (default 5)
// Prints the median and the best time of each part; the target for the
// 4-million-point parts is under 2 s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "check.h"
#include "platform/platform.h"
#include "synthetic/synthetic_part.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Part {
  std::string name;
  fs::path file;
  long long points;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path dir = fs::temp_directory_path() / ("bench-inspect-" + std::to_string(pc::platform::processId()));
  fs::create_directories(dir);

  std::vector<Part> parts;
  struct Shape {
    const char* name;
    pc::synthetic::PartShape shape;
  };
  // levels x pockets x islands x points per contour, seed, rings.
  const Shape shapes[] = {
      {"40lv x 100 contours x 1000 pts", {40, 25, 3, 1000, 21, 1}},
      {"10lv x 1100 contours (2 rings)", {10, 100, 9, 400, 22, 2}},
      {"500lv x 20 contours x 400 pts", {500, 4, 4, 400, 23, 1}},
  };
  for (const Shape& s : shapes) {
    const fs::path file = dir / (std::to_string(parts.size()) + ".inf");
    if (!pc::synthetic::writeSyntheticPart(s.shape, file.string())) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    parts.push_back({s.name, file, static_cast<long long>(pc::synthetic::pointCount(s.shape))});
  }
  for (const char* real : {"candlestand_stock_8lv.inf", "fan_stock_200lv.inf"}) {
    const fs::path file = fs::path(PC_BENCH_DATA) / real;
    if (fs::exists(file)) parts.push_back({real, file, -1});
  }

  // check prints its summary line at every round (the proof that the part
  // was read whole and found clean); the table follows them.
  std::vector<std::pair<double, double>> results;
  for (const Part& part : parts) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
      const Clock::time_point start = Clock::now();
      const int status = pc::inspect::checkFile(part.file.string(), pc::inspect::CheckOptions{});
      times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (status != 0) std::fprintf(stderr, "%s: check gave %d\n", part.name.c_str(), status);
    }
    std::sort(times.begin(), times.end());
    results.emplace_back(times[times.size() / 2], times.front());
  }
  std::printf("\n%-34s %12s %10s %10s\n", "part", "points", "median s", "best s");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string points = parts[i].points >= 0 ? std::to_string(parts[i].points) : "real part";
    std::printf("%-34s %12s %10.3f %10.3f\n", parts[i].name.c_str(), points.c_str(), results[i].first,
                results[i].second);
  }
  fs::remove_all(dir);
  return 0;
}
