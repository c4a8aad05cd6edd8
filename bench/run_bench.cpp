// bench_run: the whole program against the floors of what any run must do.
//
// For every input, in one run and interleaved round by round (so that a busy
// machine slows every figure alike), it takes the median of 7 rounds of:
//   raw     the contour file read twice with read(2) through a 1 MiB buffer;
//   decode  read twice, every record's framing checked, points, separators
//           and levels counted, x/y/z decoded into arrays allocated as the
//           program allocates its own (large blocks, huge pages), in this
//           process and as a static program of its own (bench_decode);
//   C F w R the executable in each output mode (wall time, peak memory),
//           with the example zone's tool parameter file beside the part;
//   start   a statically linked program that does nothing (bench_nothing).
// and prints every run's ratio to the raw and to the decode floors, then how
// the cost grows along the points series and the plates series.
//   bench_run [max-points] [rounds]      (defaults 5000000 and 7)
// The real parts come from PC_BENCH_DATA; extra ones may be named in
// PC_BENCH_EXTRA_DATA (a directory of .inf files). PC_BENCH_PROGRAM names
// another build of the executable to measure in its place (an older one, for
// a before-and-after table on the same inputs).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "decode_floor.h"
#include "synthetic/synthetic_part.h"

namespace {

namespace fs = std::filesystem;
using pc::bench::Clock;
using pc::bench::since;
const char* const kModes[] = {"C", "F", "w", "R"};

struct Measure {
  double seconds = 0.0;
  long peakKiB = 0;
};

// Runs `program` (with `mode`, or none) in `dir`, output discarded.
Measure runProcess(const char* program, const std::string& dir, const char* mode) {
  std::fflush(stdout);  // the child must not inherit unwritten lines
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TRXHOME", PC_BENCH_INSTALLATION, 1);
    setenv("TRXTMPDIR", dir.c_str(), 1);
    setenv("TRXZONE", dir.c_str(), 1);
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(program, program, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measure m{since(start), usage.ru_maxrss};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s %s failed in %s\n", program, mode ? mode : "", dir.c_str());
  return m;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Input {
  std::string name;
  std::string dir;  // holds trxcon.inf and is the run's $TMP
  std::string series;  // scaling series it belongs to, if any
  double size = 0.0;   // its size in that series (points, or contours a level)
};

struct Result {
  long long points = 0;
  double runMs[std::size(kModes)] = {};
};

Result measure(const Input& input, int rounds, const char* program, pc::bench::ReadBuffer& buffer) {
  const std::string file = input.dir + "/trxcon.inf";
  const auto fileBytes = static_cast<double>(fs::file_size(file));
  std::vector<double> raw, decode, decodeProcess, start;
  std::vector<std::vector<double>> runs(std::size(kModes));
  std::vector<long> peak(std::size(kModes), 0);
  long long points = 0;
  for (int round = 0; round < rounds; ++round) {
    raw.push_back(pc::bench::rawFloor(file, buffer));
    decode.push_back(pc::bench::decodeFloor(file, buffer, points));
    decodeProcess.push_back(runProcess(PC_DECODE_EXECUTABLE, input.dir, "trxcon.inf").seconds);
    start.push_back(runProcess(PC_NOTHING_EXECUTABLE, input.dir, nullptr).seconds);
    for (std::size_t m = 0; m < std::size(kModes); ++m) {
      const Measure r = runProcess(program, input.dir, kModes[m]);
      runs[m].push_back(r.seconds);
      peak[m] = std::max(peak[m], r.peakKiB);
    }
  }
  const double rawMs = median(raw) * 1e3, decodeMs = median(decode) * 1e3, startMs = median(start) * 1e3;
  const double decodeProcessMs = median(decodeProcess) * 1e3;
  Result result;
  result.points = points;
  for (std::size_t m = 0; m < std::size(kModes); ++m) {
    const double runMs = median(runs[m]) * 1e3;
    result.runMs[m] = runMs;
    std::printf("%-26s %-2s %9lld %7.1f %7.2f %7.2f %7.2f %6.2f %8.2f %6.2f %6.2f %6.2f %6.2f %7.1f %5.2f\n",
                input.name.c_str(), kModes[m], points, fileBytes / 1048576.0, rawMs, decodeMs, decodeProcessMs,
                startMs, runMs, runMs / rawMs, runMs / decodeMs, runMs / decodeProcessMs, runMs / startMs,
                peak[m] / 1024.0, peak[m] * 1024.0 / fileBytes);
  }
  return result;
}

// Cost per unit of size along each series, relative to its smallest member:
// linear cost keeps the points series at 1, n log n lets the plates grow by
// the log ratio printed beside them.
void printScaling(const std::vector<Input>& inputs, const std::vector<Result>& results) {
  std::vector<std::string> series;
  for (const Input& in : inputs)
    if (!in.series.empty() && std::find(series.begin(), series.end(), in.series) == series.end()) series.push_back(in.series);
  for (const std::string& name : series) {
    std::printf("\nscaling of %s: run ms per unit, relative to the smallest (n log n bound in brackets)\n", name.c_str());
    double smallest = 0.0;
    std::vector<double> base(std::size(kModes), 0.0);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (inputs[i].series != name) continue;
      if (smallest == 0.0) {
        smallest = inputs[i].size;
        for (std::size_t m = 0; m < std::size(kModes); ++m) base[m] = results[i].runMs[m] / smallest;
      }
      std::printf("  %-26s", inputs[i].name.c_str());
      for (std::size_t m = 0; m < std::size(kModes); ++m)
        std::printf(" %s %5.2f", kModes[m], results[i].runMs[m] / inputs[i].size / base[m]);
      std::printf("  [%4.2f]\n", std::log(inputs[i].size) / std::log(smallest));
    }
  }
}

// Every toolpath of the suite comes with its tool parameter file, so every
// run's temporary directory holds the example zone's one beside the part.
void addToolParameters(const fs::path& dir) {
  fs::copy_file(PC_BENCH_TOOL_PARAMETERS, dir / "outil.par", fs::copy_options::overwrite_existing);
}

Input realPart(const fs::path& root, const fs::path& source) {
  const fs::path dir = root / source.filename();
  fs::create_directories(dir);
  fs::copy_file(source, dir / "trxcon.inf", fs::copy_options::overwrite_existing);
  addToolParameters(dir);
  return {source.filename().string(), dir.string(), "", 0.0};
}

}  // namespace

int main(int argc, char** argv) {
  const long long maxPoints = argc > 1 ? std::atoll(argv[1]) : 5000000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const fs::path root = fs::temp_directory_path() / ("pc-bench-" + std::to_string(getpid()));
  fs::create_directories(root);
  pc::bench::ReadBuffer buffer;
  const char* program = std::getenv("PC_BENCH_PROGRAM");
  if (program == nullptr || *program == '\0') program = PC_EXECUTABLE;

  std::vector<Input> inputs;
  std::vector<fs::path> realDirs = {PC_BENCH_DATA};
  if (const char* extra = std::getenv("PC_BENCH_EXTRA_DATA")) realDirs.emplace_back(extra);
  for (const auto& dir : realDirs) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.path().extension() == ".inf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) inputs.push_back(realPart(root, f));
  }

  struct Synthetic {
    const char* name;
    pc::synthetic::PartShape shape;
    const char* series;
    double size;
  };
  // levels x pockets x islands x points per contour, seed, rings. The
  // 500-level parts keep their contours a level and grow in points; the
  // plates keep their points a contour and grow in contours a level.
  const std::vector<Synthetic> shapes = {
      {"500lv 10k", {500, 1, 1, 10, 11, 1}, "", 0},
      {"500lv 100k", {500, 4, 4, 10, 12, 1}, "points (500 levels, 20 contours a level)", 1e5},
      {"500lv 1M", {500, 4, 4, 100, 13, 1}, "points (500 levels, 20 contours a level)", 1e6},
      {"500lv 5M", {500, 4, 4, 500, 14, 1}, "points (500 levels, 20 contours a level)", 5e6},
      {"plate 250 holes x 20lv", {20, 1, 250, 40, 15, 1}, "contours a level (plates of 20 levels)", 251},
      {"plate 1000 holes x 20lv", {20, 1, 1000, 40, 15, 1}, "contours a level (plates of 20 levels)", 1001},
      {"plate 4000 holes x 20lv", {20, 1, 4000, 40, 15, 1}, "contours a level (plates of 20 levels)", 4001},
      {"5000lv x 3 contours", {5000, 1, 2, 220, 16, 1}, "", 0},
      {"500lv x 360 nested 4", {500, 90, 0, 23, 17, 4}, "", 0},
  };
  for (const auto& s : shapes) {
    if (pc::synthetic::pointCount(s.shape) > maxPoints) continue;
    const fs::path dir = root / ("synthetic-" + std::to_string(&s - shapes.data()));
    fs::create_directories(dir);
    if (!pc::synthetic::writeSyntheticPart(s.shape, (dir / "trxcon.inf").string())) return 1;
    addToolParameters(dir);
    inputs.push_back({s.name, dir.string(), s.series, s.size});
  }

  // dec: the decode floor in this process; decP: the same as a static
  // program of its own; start: a static program that does nothing.
  std::printf("%-26s %-2s %9s %7s %7s %7s %7s %6s %8s %6s %6s %6s %6s %7s %5s\n", "input", "md", "points", "MiB",
              "raw ms", "dec ms", "decP ms", "start", "run ms", "/raw", "/dec", "/decP", "/start", "peakMiB",
              "xfile");
  std::vector<Result> results;
  for (const auto& input : inputs) results.push_back(measure(input, rounds, program, buffer));
  printScaling(inputs, results);
  fs::remove_all(root);
  return 0;
}
