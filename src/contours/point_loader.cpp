#include "contours/point_loader.h"

#include <cmath>

#include "contours/contour_info_file.h"

namespace pc {

namespace {

// The open contour information file; closed however the loading ends.
class ContourReader {
 public:
  ContourReader() : open_(openContourInfoFile(unit_) == 0), records_(unit_) {}
  ~ContourReader() {
    if (open_) closeContourInfoFile(unit_);
  }
  ContourReader(const ContourReader&) = delete;
  ContourReader& operator=(const ContourReader&) = delete;

  bool isOpen() const { return open_; }
  bool next(float& x, float& y, float& z) { return records_.next(x, y, z); }

 private:
  int unit_ = 0;
  bool open_ = false;
  ContourRecordStream records_;
};

bool inXYRange(float x, float y) {
  const double dx = x, dy = y;
  return dx < kContourRecordLimit && dx > -kContourRecordLimit && dy < kContourRecordLimit &&
         dy > -kContourRecordLimit;
}

// Distance in XY: the differences in single precision, then widened.
double distance(float x, float y, const Point& previous) {
  const double dx = static_cast<double>(x - previous.x);
  const double dy = static_cast<double>(y - previous.y);
  return std::sqrt(dx * dx + dy * dy);
}

// The loading of one record after another. Before the first point record
// and after a separator only a record whose three values are in range opens
// a contour; inside a contour only X and Y decide.
class PointLoader {
 public:
  PointLoader(Point* points, std::int32_t capacity, float* runZs, std::int32_t runCapacity, double tolerance)
      : points_(points), runZs_(runZs), capacity_(capacity), runCapacity_(runCapacity), tolerance_(tolerance) {}

  void take(float x, float y, float z) {
    switch (state_) {
      case State::InContour:
        if (inXYRange(x, y)) {
          if (distance(x, y, previous_) > tolerance_) store(x, y);
        } else {
          state_ = State::AfterSeparator;
        }
        return;
      case State::BeforeFirstPoint:
      case State::AfterSeparator:
        if (!isContourPoint(x, y, z)) return;
        // Separators at the start are dropped; a run of them becomes one entry.
        if (state_ == State::AfterSeparator && !store(kSeparatorPoint.x, kSeparatorPoint.y)) return;
        if (runs_ < runCapacity_) runZs_[runs_] = z;
        ++runs_;
        state_ = State::InContour;
        store(x, y);
        return;
      case State::Overflowed:
        return;
    }
  }

  // The entries stored, 0 when there was no point or too many entries.
  std::int32_t entries() const { return state_ == State::Overflowed ? 0 : stored_; }

 private:
  enum class State { BeforeFirstPoint, InContour, AfterSeparator, Overflowed };

  bool store(float x, float y) {
    if (stored_ >= capacity_) {
      state_ = State::Overflowed;
      return false;
    }
    points_[stored_++] = Point{x, y};
    previous_ = Point{x, y};
    return true;
  }

  Point* points_;
  float* runZs_;
  std::int32_t capacity_;
  std::int32_t runCapacity_;
  double tolerance_;
  State state_ = State::BeforeFirstPoint;
  std::int32_t stored_ = 0;
  std::int32_t runs_ = 0;
  Point previous_{};
};

}  // namespace

std::int32_t loadContourPoints(Point* points, std::int32_t capacity, float* runZs, std::int32_t runCapacity,
                               double tolerance) {
  if (points == nullptr || runZs == nullptr || capacity < 1 || runCapacity < 1) return 0;
  ContourReader reader;
  if (!reader.isOpen()) return 0;
  PointLoader loader(points, capacity, runZs, runCapacity, tolerance);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  while (reader.next(x, y, z)) loader.take(x, y, z);
  return loader.entries();
}

std::int32_t countAndLoadContourPoints(Point* points, std::int32_t capacity, float* runZs, std::int32_t runCapacity,
                                       double tolerance, ContourCounts& counts) {
  counts = ContourCounts{};
  ContourReader reader;
  if (!reader.isOpen()) return 0;
  const bool room = points != nullptr && runZs != nullptr && capacity >= 1 && runCapacity >= 1;
  PointLoader loader(points, room ? capacity : 0, runZs, room ? runCapacity : 0, tolerance);
  ContourCounter counter;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  while (counter.counts().np < kMaxContourRecords && reader.next(x, y, z)) {
    counter.take(x, y, z);
    loader.take(x, y, z);
  }
  counts = counter.counts();
  return loader.entries();
}

}  // namespace pc
