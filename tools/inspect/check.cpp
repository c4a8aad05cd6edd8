/*
 * Checks a contour file level by level. checkFile reads contours from a ContourStream and collects
 * consecutive contours of one level. It hands each group to checkLevel, which reports three kinds
 * of finding: faults of single contours (too few points, open ends, varying Z), contacts between
 * rings found by sweepLevel, and rings where programNesting and exactNesting disagree. Findings
 * are printed as text lines, or as JSON elements followed by a summary. A damaged stream stops the
 * checking, skips the level it cut into and ends through reportDamage.
 */
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "contours/zcontour.h"
#include "exact_geometry.h"
#include "json_stream.h"
#include "level_sweep.h"
#include "nesting.h"

namespace pc::inspect {

namespace {

// The messages below repeat 0.005, 0.0002 and 4 as literal text, so changing a value here means
// changing its message too.
constexpr double kClosureTolerance = 0.005;
constexpr double kZTolerance = 0.0001;
constexpr double kDuplicateTolerance = 1e-10;
constexpr double kNearDistance = 0.0002;
constexpr std::size_t kFewestPoints = 4;

// The contour as the classifier keeps it: consecutive points no farther
// apart than the duplicate tolerance kept once, the last point set to the
// first when the ends meet within the closure tolerance. An open contour is
// closed by one more edge for the geometric tests.
std::vector<Point> ringOf(const InfoContour& c) {
  std::vector<Point> ring;
  ring.reserve(c.points.size() + 1);
  for (const Point& p : c.points) {
    if (!ring.empty()) {
      const double dx = static_cast<double>(p.x) - ring.back().x, dy = static_cast<double>(p.y) - ring.back().y;
      if (std::sqrt(dx * dx + dy * dy) <= kDuplicateTolerance) continue;
    }
    ring.push_back(p);
  }
  // A closed contour has its last point overwritten rather than appended. With points (0,0) (1,0)
  // (1,1) (0,0.001) and closure 0.001 the ring is 4 points ending at (0,0); with closure 0.1 a
  // fifth point (0,0) is appended.
  if (ring.size() > 1 && c.closure <= kClosureTolerance) ring.back() = ring.front();
  else ring.push_back(ring.front());
  return ring;
}

// Near, and any value outside the enum, gives "near" whatever self says.
const char* contactName(int kind, bool self) {
  switch (static_cast<ContactKind>(kind)) {
    case ContactKind::Cross: return self ? "self-cross" : "cross";
    case ContactKind::Touch: return self ? "self-touch" : "touch";
    case ContactKind::Near: break;
  }
  return "near";
}

// Produces one of three layouts: a near pair with its detail, two distinct contours with the point
// and the pair count, or a single contour with optional detail. Text beyond the 512-byte buffer is
// cut off by snprintf.
std::string describe(const Finding& f) {
  char text[512];
  if (f.kind == "near") {
    std::snprintf(text, sizeof text, "level %d contours %d and %d: %s, closer than 0.0002 (the nesting vote may differ)",
                  f.level, f.contour, f.other, f.detail.c_str());
  } else if (f.other >= 0 && f.other != f.contour) {
    // The count is of edge pairs: contours touching at one vertex meet there
    // with up to four pairs of edges.
    std::snprintf(text, sizeof text, "level %d contours %d and %d: %s at (%.6f, %.6f)%s", f.level, f.contour, f.other,
                  f.kind.c_str(), f.x, f.y,
                  f.count > 1 ? (", " + std::to_string(f.count) + " pairs of edges in all").c_str() : "");
  } else {
    // Self contacts arrive here because checkLevel sets their other to -1 and puts the point and
    // count in detail.
    std::snprintf(text, sizeof text, "level %d contour %d: %s%s%s", f.level, f.contour, f.kind.c_str(),
                  f.detail.empty() ? "" : ": ", f.detail.c_str());
  }
  return text;
}

}  // namespace

// The level number is taken from the first contour, so every contour passed in must share it. On
// return every contour's points are freed, and callers must not read them afterwards.
std::vector<Finding> checkLevel(std::vector<InfoContour>& contours) {
  std::vector<Finding> findings;
  if (contours.empty()) return findings;
  const std::int32_t level = contours.front().level;
  for (const InfoContour& c : contours) {
    char detail[256];
    if (c.points.size() < kFewestPoints) {
      std::snprintf(detail, sizeof detail, "%zu points, at least 4 expected (the classifier refuses the file)",
                    c.points.size());
      findings.push_back(Finding{"too-few-points", level, c.indexInLevel, -1, c.points[0].x, c.points[0].y, 1, detail});
    }
    if (c.closure > kClosureTolerance) {
      // A file cut at a record boundary still reads as well framed; its
      // last contour is then open and runs into the end of the file.
      std::snprintf(detail, sizeof detail, "ends %.6f apart, at most 0.005 expected (record %lld)%s", c.closure,
                    static_cast<long long>(c.firstRecord),
                    c.runsToEnd ? "; the file ends inside it without a separator: cut short?" : "");
      findings.push_back(Finding{"open", level, c.indexInLevel, -1, c.points[0].x, c.points[0].y, 1, detail});
    }
    // The subtraction is done in double so the gap is measured at full precision.
    if (static_cast<double>(c.zMax) - c.zMin > kZTolerance) {
      std::snprintf(detail, sizeof detail, "Z from %.6f to %.6f, one Z expected", c.zMin, c.zMax);
      findings.push_back(Finding{"z-varies", level, c.indexInLevel, -1, c.points[0].x, c.points[0].y, 1, detail});
    }
  }

  std::vector<std::vector<Point>> rings;
  rings.reserve(contours.size());
  // Rings must be built before the next line frees the points they are copied from.
  for (const InfoContour& c : contours) rings.push_back(ringOf(c));
  // The points are no longer needed; a level of millions of points is held once.
  for (InfoContour& c : contours) std::vector<Point>().swap(c.points);

  const ContactMap contacts = sweepLevel(rings, kNearDistance);
  for (const auto& [key, contact] : contacts) {
    const auto [a, b, kind] = key;
    // A near contact of a pair that also crosses or touches is dropped, so each pair is reported
    // once, as its strongest contact.
    if (kind == static_cast<int>(ContactKind::Near) &&
        (contacts.count({a, b, static_cast<int>(ContactKind::Cross)}) ||
         contacts.count({a, b, static_cast<int>(ContactKind::Touch)}))) {
      continue;  // already reported as meeting
    }
    // The same index on both sides means a contour meets itself, and the finding then names no
    // other contour.
    Finding f{contactName(kind, a == b), level, a, a == b ? -1 : b, contact.x, contact.y, contact.count, {}};
    if (kind == static_cast<int>(ContactKind::Near)) {
      char detail[96];
      std::snprintf(detail, sizeof detail, "%.6f apart near (%.6f, %.6f)", contact.distance, contact.x, contact.y);
      f.detail = detail;
    } else if (a == b) {
      char detail[128];
      std::snprintf(detail, sizeof detail, "at (%.6f, %.6f)", contact.x, contact.y);
      if (contact.count > 1) {
        std::snprintf(detail + std::strlen(detail), sizeof detail - std::strlen(detail), ", %lld pairs of edges in all",
                      static_cast<long long>(contact.count));
      }
      f.detail = detail;
    }
    findings.push_back(f);
  }

  // Both nestings are indexed like rings, and the program's vote also uses the first contour's Z.
  const std::vector<Nesting> program = programNesting(rings, contours.front().z);
  const std::vector<Nesting> exact = exactNesting(rings);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (program[i].depth == exact[i].depth && program[i].parent == exact[i].parent) continue;
    char detail[160];
    std::snprintf(detail, sizeof detail, "the classifier nests it at depth %d under %d, exactly it is at depth %d under %d",
                  program[i].depth, program[i].parent, exact[i].depth, exact[i].parent);
    // The contour number here is the ring's position in this level's vector.
    findings.push_back(Finding{"nesting", level, static_cast<std::int32_t>(i), -1, rings[i][0].x, rings[i][0].y, 1, detail});
  }
  return findings;
}

int checkFile(const std::string& path, const CheckOptions& options) {
  ContourStream stream;
  // A stream that cannot be opened is reported as damage at offset 0, record 0.
  if (!stream.open(path)) return reportDamage(path, fileio::ReadProblem{0, 0, "a readable file"});
  JsonStream json(stdout);
  if (options.json) {
    json.beginObject();
    json.value("file", path);
    json.beginArray("findings");
  }
  std::int64_t problems = 0, contourCount = 0;
  std::int32_t levels = 0;
  // Checks and prints one collected level, counts it in levels, and leaves it empty for the next
  // one.
  auto flush = [&](std::vector<InfoContour>& level) {
    if (level.empty()) return;
    ++levels;
    for (const Finding& f : checkLevel(level)) {
      ++problems;
      if (options.json) {
        nlohmann::json j{{"kind", f.kind}, {"level", f.level}, {"contour", f.contour}, {"x", f.x}, {"y", f.y},
                         {"count", f.count}, {"message", describe(f)}};
        if (f.other >= 0) j["other"] = f.other;
        json.element(j);
      } else {
        std::printf("%s\n", describe(f).c_str());
      }
    }
    level.clear();
  };
  std::vector<InfoContour> level;
  InfoContour c;
  fileio::RecordRead r;
  while ((r = stream.next(c)) == fileio::RecordRead::Record) {
    ++contourCount;
    // Contours are grouped only while they come in a run. A level that appears again after another
    // level is checked as a separate group and counted twice.
    if (!level.empty() && c.level != level.front().level) flush(level);
    level.push_back(std::move(c));
    // The moved-from contour is reset so the next read starts from an empty record.
    c = InfoContour{};
  }
  // After damage the last group may be cut short, so it is not checked.
  if (r != fileio::RecordRead::Damaged) flush(level);
  if (options.json) {
    json.end();
    json.value("levels", levels);
    json.value("contours", contourCount);
    json.value("problems", problems);
    json.value("clean", problems == 0 && r != fileio::RecordRead::Damaged);
    if (r == fileio::RecordRead::Damaged) {
      // The findings above cover the levels read whole before the damage.
      const fileio::ReadProblem& p = stream.problem();
      json.value("unreadable", {{"offset", p.offset}, {"record", p.record}, {"expected", p.expected}});
    }
    json.end();
  } else if (r != fileio::RecordRead::Damaged) {
    std::printf("%s: %d levels, %lld contours, %lld problems\n", path.c_str(), levels,
                static_cast<long long>(contourCount), static_cast<long long>(problems));
  }
  // stdout is flushed so the findings appear before anything reportDamage writes.
  std::fflush(stdout);
  if (r == fileio::RecordRead::Damaged) return reportDamage(path, stream.problem());
  return problems == 0 ? kExitClean : kExitProblems;
}

}  // namespace pc::inspect
