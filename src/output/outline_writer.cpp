#include "output/outline_writer.h"

#include <cstring>

#include "output/fixed_format.h"
#include "output/outline_entries.h"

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

void writeNodeOutlineLines(OutputFile& file, const ContourNode& node, float z, std::int32_t code,
                           SeparatorState& state) {
  const LineTail pointTail(z, code);
  const LineTail separatorTail(kSeparatorValue, kSeparatorLineCode);
  BlockCursor cursor(file, kLineRoom);
  struct Lines {
    BlockCursor& cursor;
    const LineTail& pointTail;
    const LineTail& separatorTail;
    SeparatorState& state;
    void separator() {
      cursor.advance(putLine(cursor.next(), kSeparatorValue, kSeparatorValue, separatorTail));
      state.lastWasSeparator = true;
    }
    void gap(const Point&) {
      if (!state.lastWasSeparator) separator();
    }
    void run(const Point* points, std::int32_t n) {
      for (std::int32_t k = 0; k < n - 1; ++k) {
        cursor.advance(putLine(cursor.next(), points[k].x, points[k].y, pointTail));
      }
      cursor.advance(putLine(cursor.next(), points[0].x, points[0].y, pointTail));
      state.lastWasSeparator = false;
    }
  } lines{cursor, pointTail, separatorTail, state};
  visitCheckedOutline(node, lines);
  if (!state.lastWasSeparator) lines.separator();
}

}  // namespace pc
