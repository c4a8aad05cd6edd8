#include "contours/point_loader.h"

#include <algorithm>

#include "contours/contour_info_file.h"
#include "contours/distance_bound.h"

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
  std::size_t nextBlock(const unsigned char*& first, std::size_t& stride) { return records_.nextBlock(first, stride); }

 private:
  int unit_ = 0;
  bool open_ = false;
  ContourRecordStream records_;
};

bool inXYRange(float x, float y) { return inContourRange(x) && inContourRange(y); }

// Squared distance in XY: the differences in single precision, then widened.
double squaredDistance(float x, float y, const Point& previous) {
  const double dx = static_cast<double>(x - previous.x);
  const double dy = static_cast<double>(y - previous.y);
  return dx * dx + dy * dy;
}

// The loading of one record after another. Before the first point record
// and after a separator only a record whose three values are in range opens
// a contour; inside a contour only X and Y decide. Each run goes to the
// sink once the next one opens, the last one at finish().
class PointLoader {
 public:
  PointLoader(Point* points, std::int32_t capacity, RunSink& runs, double tolerance)
      : points_(points), capacity_(capacity), runs_(runs), farSquare_(squaredDistanceBound(tolerance)) {}

  void take(float x, float y, float z) {
    const bool xyIn = inXYRange(x, y);
    take(x, y, z, xyIn, xyIn && inContourRange(z));
  }

  // The same for a record whose ranges are known: X and Y in range, and all
  // three (a point record).
  void take(float x, float y, float z, bool xyIn, bool point) {
    switch (state_) {
      case State::InContour:
        if (xyIn) {
          if (squaredDistance(x, y, previous_) > farSquare_) {  // farther than the tolerance
            box_.add(previous_);
            store(x, y);
          }
        } else {
          state_ = State::AfterSeparator;
        }
        return;
      case State::BeforeFirstPoint:
      case State::AfterSeparator:
        if (!point) return;
        // Separators at the start are dropped; a run of them becomes one entry.
        if (state_ == State::AfterSeparator) {
          endRun(true);
          if (!store(kSeparatorPoint.x, kSeparatorPoint.y)) return;
        }
        state_ = State::InContour;
        runStart_ = stored_;
        runZ_ = z;
        box_.start(Point{x, y});
        store(x, y);
        return;
      case State::Overflowed:
        return;
    }
  }

  // Ends the last run; returns the entries stored, 0 when there was no
  // point or too many entries.
  std::int32_t finish() {
    if (state_ == State::Overflowed) return 0;
    if (state_ != State::BeforeFirstPoint) endRun(false);
    return stored_;
  }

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

  void endRun(bool endsAtSeparator) { runs_.run(runStart_, stored_ - runStart_, runZ_, box_, endsAtSeparator); }

  Point* points_;
  std::int32_t capacity_;
  RunSink& runs_;
  double farSquare_;  // a square above it is a distance above the tolerance
  State state_ = State::BeforeFirstPoint;
  std::int32_t stored_ = 0;
  std::int32_t runStart_ = 0;
  float runZ_ = 0.0f;
  RunBox box_;
  Point previous_{};
};

// Keeps the Z of each of the first `capacity` runs.
class RunZs final : public RunSink {
 public:
  RunZs(float* zs, std::int32_t capacity) : zs_(zs), capacity_(capacity) {}
  void run(std::int32_t, std::int32_t, float z, const RunBox&, bool) override {
    if (count_ < capacity_) zs_[count_] = z;
    ++count_;
  }

 private:
  float* zs_;
  std::int32_t capacity_;
  std::int32_t count_ = 0;
};

}  // namespace

std::int32_t loadContourPoints(Point* points, std::int32_t capacity, float* runZs, std::int32_t runCapacity,
                               double tolerance) {
  if (points == nullptr || runZs == nullptr || capacity < 1 || runCapacity < 1) return 0;
  ContourReader reader;
  if (!reader.isOpen()) return 0;
  RunZs zs(runZs, runCapacity);
  PointLoader loader(points, capacity, zs, tolerance);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  while (reader.next(x, y, z)) loader.take(x, y, z);
  return loader.finish();
}

std::int32_t countAndLoadContourPoints(Point* points, std::int32_t capacity, RunSink& runs, double tolerance,
                                       ContourCounts& counts) {
  counts = ContourCounts{};
  ContourReader reader;
  if (!reader.isOpen()) return 0;
  PointLoader loader(points, points != nullptr ? capacity : 0, runs, tolerance);
  ContourCounter counter;
  // A block of records at a time, each record's ranges tested once for both.
  const unsigned char* record = nullptr;
  std::size_t stride = 0;
  std::size_t n = 0;
  while (counter.counts().np < kMaxContourRecords && (n = reader.nextBlock(record, stride)) > 0) {
    const auto room = static_cast<std::size_t>(kMaxContourRecords - counter.counts().np);
    for (const unsigned char* const end = record + stride * std::min(n, room); record != end; record += stride) {
      float x, y, z;
      decodeContourInfoRecord(record, x, y, z);
      const bool xyIn = inXYRange(x, y);
      const bool point = xyIn && inContourRange(z);
      counter.take(point, z);
      loader.take(x, y, z, xyIn, point);
    }
  }
  counts = counter.counts();
  return loader.finish();
}

}  // namespace pc
