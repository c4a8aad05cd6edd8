// The output tests' shared pieces: little-endian packing, the contours the
// cases write, the file hooks that refuse or fail a call, and the fixture
// that gives each case a temporary directory as $TMP and current directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contours/zcontour.h"
#include "output/contour_file_rewrite.h"
#include "output/fixed_format.h"
#include "output/level_dump.h"
#include "output/outline_check.h"
#include "output/output_file.h"
#include "output/pocket_result_file.h"
#include "output/record_contour_file.h"
#include "output/tagged_file.h"
#include "platform/file_faults.h"
#include "pockets/pocket_forest.h"
#include "support/platform_conventions.h"
#include "support/test_support.h"

namespace pc::output_test {

using Contour = std::vector<Point>;
inline constexpr Point S = kSeparatorPoint;

// A closed square of five points from (x0, y0).
inline Contour square(float x0, float y0, float side) {
  return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}};
}
inline const Contour kOpenSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 1}};
inline const Contour kShortRun = {{1, 1}, {2, 1}, {1, 1}};  // blanked by the outline check
inline const std::string kBar = "**************************************\n";

// A point line of the result file, as printf writes it.
inline std::string resultLine(float x, float y, float z, int code) {
  char line[256];
  std::snprintf(line, sizeof line, "%10.3f%10.3f%10.3f%6d\n", double{x}, double{y}, double{z}, code);
  return line;
}

// Little-endian bytes of the values in order (char, int16, int32, float, double).
inline void packOne(std::string& s, char v) { s += v; }
inline void packOne(std::string& s, std::int16_t v) { test::putInt16(s, v); }
inline void packOne(std::string& s, std::int32_t v) { test::putInt32(s, v); }
inline void packOne(std::string& s, float v) { test::putFloat(s, v); }
inline void packOne(std::string& s, double v) { test::putDouble(s, v); }
template <typename... T>
std::string pack(T... values) {
  std::string s;
  (packOne(s, values), ...);
  return s;
}

// Makes every `operation` on the files whose name contains `name` fail.
inline void refuse(platform::FileOperation operation, const char* name) {
  platform::injectFileFault({operation, name, 0, -1});
}

// A temporary directory as $TMP and current directory, and the contours,
// pockets and levels written (addresses stay put). File faults are cleared after.
class Outputs : public testing::Test {
 protected:
  Outputs() { std::filesystem::current_path(dir.path()); }
  ~Outputs() override {
    std::filesystem::current_path(oldDir);
    platform::clearFileFaults();
  }

  // Gives `node` a contour of `pts` at `z` and appends it to the chain at `chain`.
  ContourNode* link(ContourNode* node, ContourNode** chain, Contour pts, float z, ContourNode* parent) {
    const auto count = static_cast<std::int32_t>(pts.size());
    fill(contours.emplace_back(), points.emplace_back(std::move(pts)).data(), count, z);
    *node = {.contour = &contours.back(), .parent = parent};
    while (*chain != nullptr) chain = &(*chain)->nextSibling;
    return *chain = node;
  }
  // Islands get another Z than their outer contour: the outputs must not use it.
  Pocket* pocket(Contour outer, float z, std::vector<Contour> islands = {}) {
    ContourNode* n = link(&nodes.emplace_back(), &pockets.emplace_back().node, std::move(outer), z, nullptr);
    for (Contour& island : islands) link(&nodes.emplace_back(), &n->firstChild, std::move(island), z + 1.0f, n);
    return &pockets.back();
  }
  // A contour of `level`, inside `parent` if any; the level owns the node.
  ContourNode* add(std::size_t level, Contour pts, float z, ContourNode* parent = nullptr) {
    return link(levels[level].nodes.make(), parent ? &parent->firstChild : &levels[level].root, std::move(pts), z, parent);
  }
  static CheckedArray<Pocket*> list(std::initializer_list<Pocket*> items) {
    CheckedArray<Pocket*> list(static_cast<std::int32_t>(items.size()), 1000);
    for (Pocket* p : items) list.append(p);
    return list;
  }
  // Standard output of `run()`, its result going to `result`.
  template <typename F>
  std::string console(F run) {
    testing::internal::CaptureStdout();
    result = run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  std::string written(const std::string& name) const { return test::readFile(dir.file(name)); }

  std::filesystem::path oldDir = std::filesystem::current_path();
  test::TempDir dir;
  test::ScopedEnv tmp{"TRXTMPDIR", dir.path()};
  std::deque<Contour> points;
  std::deque<ZContour> contours;
  std::deque<ContourNode> nodes;
  std::deque<Pocket> pockets;
  std::vector<ZLevel> levels{3};
  int result = 0;
};

}  // namespace pc::output_test
