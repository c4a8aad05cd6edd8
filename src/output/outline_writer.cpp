#include "output/outline_writer.h"

#include <cstring>

#include "output/fixed_format.h"

namespace pc {

namespace {

// Room a line is given in the block: as much as the widest line of huge
// values needs, so that the block goes to the system at the same points
// whichever way its lines were formatted.
constexpr std::size_t kLineRoom = 4 * kMaxFixedFieldChars;

}  // namespace

void writeResultLine(OutputFile& file, float x, float y, float z, std::int32_t code) {
  char* p = file.reserve(kLineRoom);
  p = formatFixed3(p, x, 10);
  p = formatFixed3(p, y, 10);
  p = formatFixed3(p, z, 10);
  p = formatInteger(p, code, 6);
  *p++ = '\n';
  file.commit(p);
}

namespace {

// The end of a line, from the Z field on: the same for every point of an
// outline, so it is formatted once.
struct LineTail {
  static constexpr std::size_t kShort = 32;  // copied whole: a fixed-size move
  char text[2 * kMaxFixedFieldChars];
  std::size_t length = 0;
  LineTail(float z, std::int32_t code) {
    char* p = formatInteger(formatFixed3(text, z, 10), code, 6);
    *p++ = '\n';
    length = static_cast<std::size_t>(p - text);
  }
};

// Writes the lines of one outline straight into the file's block. The block
// is handed over when less than kLineRoom bytes are left in it, exactly where
// one reserve(kLineRoom) per line would hand it over.
class LineCursor {
 public:
  explicit LineCursor(OutputFile& file) : file_(file) { start(); }
  ~LineCursor() { file_.commit(p_); }
  LineCursor(const LineCursor&) = delete;
  LineCursor& operator=(const LineCursor&) = delete;

  // Where the next line goes, with kLineRoom bytes of room.
  char* line() {
    if (p_ > last_) {
      file_.commit(p_);
      start();
    }
    return p_;
  }
  void advance(char* end) { p_ = end; }

 private:
  void start() {
    p_ = file_.reserve(kLineRoom);
    last_ = p_ + (file_.available() - kLineRoom);
  }

  OutputFile& file_;
  char* p_ = nullptr;
  char* last_ = nullptr;  // the last position with kLineRoom bytes behind it
};

char* putLine(char* p, float x, float y, const LineTail& tail) {
  if (formatFixed3Width10(p, x) && formatFixed3Width10(p + kResultFieldChars, y)) {
    p += 2 * kResultFieldChars;
  } else {
    p = formatFixed3(formatFixed3(p, x, 10), y, 10);
  }
  if (tail.length <= LineTail::kShort) {
    std::memcpy(p, tail.text, LineTail::kShort);
  } else {
    std::memcpy(p, tail.text, tail.length);
  }
  return p + tail.length;
}

}  // namespace

void writeOutlinePoints(OutputFile& file, const Point* points, std::int32_t count, float z, std::int32_t code,
                        SeparatorState& state) {
  const LineTail pointTail(z, code);
  const LineTail separatorTail(kSeparatorValue, kSeparatorLineCode);
  LineCursor cursor(file);
  for (std::int32_t i = 0; i < count; ++i) {
    if (isPointEntry(points[i])) {
      cursor.advance(putLine(cursor.line(), points[i].x, points[i].y, pointTail));
      state.lastWasSeparator = false;
    } else if (!state.lastWasSeparator) {
      cursor.advance(putLine(cursor.line(), kSeparatorValue, kSeparatorValue, separatorTail));
      state.lastWasSeparator = true;
    }
  }
  if (!state.lastWasSeparator) {
    cursor.advance(putLine(cursor.line(), kSeparatorValue, kSeparatorValue, separatorTail));
    state.lastWasSeparator = true;
  }
}

}  // namespace pc
