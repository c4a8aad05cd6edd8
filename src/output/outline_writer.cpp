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

// One "%10.3f" field at `p`; returns its end.
char* putField(char* p, float v) {
  return formatFixed3Width10(p, v) ? p + kResultFieldChars : formatFixed3(p, v, kResultFieldChars);
}

}  // namespace

void writeResultLine(OutputFile& file, float x, float y, float z, std::int32_t code) {
  char* p = file.reserve(kLineRoom);
  p = formatInteger(putField(putField(putField(p, x), y), z), code, 6);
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
    char* p = formatInteger(putField(text, z), code, 6);
    *p++ = '\n';
    length = static_cast<std::size_t>(p - text);
  }
};

// The x and y fields of a line whose values do not both fit ten characters.
char* putWideFields(char* p, float x, float y) { return putField(putField(p, x), y); }

char* putLine(char* p, float x, float y, const LineTail& tail) {
  // Both fields inline: this runs for every line of the file.
  if (formatFixed3Width10(p, x) && formatFixed3Width10(p + kResultFieldChars, y)) {
    p += 2 * kResultFieldChars;
  } else {
    p = putWideFields(p, x, y);
  }
  if (tail.length <= LineTail::kShort) {
    std::memcpy(p, tail.text, LineTail::kShort);
  } else {
    std::memcpy(p, tail.text, tail.length);
  }
  return p + tail.length;
}

// The point lines of a kept run, its first point again in place of its
// last: one loop around one inlined line writer, whichever way the outline's
// walk reaches it.
void putRunLines(BlockCursor& cursor, const Point* points, std::int32_t n, const LineTail& tail) {
  for (std::int32_t k = 0; k < n; ++k) {
    const Point& p = points[k < n - 1 ? k : 0];
    cursor.advance(putLine(cursor.next(), p.x, p.y, tail));
  }
}

}  // namespace

void writeNodeOutlineLines(OutputFile& file, const ContourNode& node, float z, std::int32_t code,
                           SeparatorState& state, OutlineEntries entries) {
  const LineTail pointTail(z, code);
  static const LineTail separatorTail(kSeparatorValue, kSeparatorLineCode);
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
      putRunLines(cursor, points, n, pointTail);
      state.lastWasSeparator = false;
    }
  } lines{cursor, pointTail, separatorTail, state};
  visitCheckedOutline(node, lines, entries);
  if (!state.lastWasSeparator) lines.separator();
}

}  // namespace pc
