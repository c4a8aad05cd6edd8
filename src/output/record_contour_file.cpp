#include "output/record_contour_file.h"

#include <cstring>

#include "env/path_expander.h"
#include "fileio/little_endian.h"
#include "fileio/record_runtime.h"
#include "fileio/sequential_open.h"
#include "output/lost_output.h"
#include "output/outline_check.h"
#include "output/outline_list.h"
#include "output/output_file.h"

namespace pc {

namespace {

constexpr std::size_t kRecordSize = kContourRecordBytes;
constexpr int kCreateNewFile = 2;

[[noreturn]] void loseRecordContourFile() {
  const std::string name = expandedName(kRecordContourFileName).name;
  reportLostOutput(name.c_str(), kRecordContourFileMode);
}

}  // namespace

void openRecordContourFile(int& unit, int& status) {
  unit = fileio::freeUnit();
  if (unit < 0) loseRecordContourFile();  // no unit to open the file on
  // A refused file is a lost output, reported like that of every other form.
  status = fileio::openUnformatted(unit, kRecordContourFileName, kCreateNewFile, fileio::RefusedOpen::ReturnStatus);
  if (status > 0) loseRecordContourFile();  // the system refused the file
  if (status == EXPAND_NOT_FOUND) status = 0;
}

void writeContourRecord(int unit, float x, float y, float z, std::int32_t code, std::int16_t flag) {
  char data[kRecordSize];
  char* p = fileio::putFloatLE(fileio::putFloatLE(fileio::putFloatLE(data, x), y), z);
  fileio::putInt16LE(fileio::putInt32LE(p, code), flag);
  if (fileio::writeRecord(unit, data, sizeof data) != 0) loseRecordContourFile();
}

void writeOutlineRecords(int unit, const Point* points, std::int32_t count, float z) {
  // The records go straight into the unit's buffer, a batch at a time; only
  // the record at the buffer's end goes through writeContourRecord.
  char pointTail[kRecordSize - 8];  // z, code, flag: the same for the whole outline
  fileio::putInt16LE(fileio::putInt32LE(fileio::putFloatLE(pointTail, z), kRecordPointCode), 1);
  char separator[kRecordSize];
  char* p = fileio::putFloatLE(fileio::putFloatLE(fileio::putFloatLE(separator, kSeparatorValue), kSeparatorValue),
                               kSeparatorValue);
  fileio::putInt16LE(fileio::putInt32LE(p, kRecordSeparatorCode), 0);
  constexpr std::size_t kStride = kRecordSize + 8;

  std::int32_t i = 0;
  while (i < count) {
    unsigned char* data = nullptr;
    const std::size_t n = fileio::reserveFixedRecords(unit, kRecordSize, static_cast<std::size_t>(count - i), data);
    if (n == 0) {
      const Point& e = points[i++];
      if (isPointEntry(e)) {
        writeContourRecord(unit, e.x, e.y, z, kRecordPointCode, 1);
      } else {
        writeContourRecord(unit, kSeparatorValue, kSeparatorValue, kSeparatorValue, kRecordSeparatorCode, 0);
      }
      continue;
    }
    for (std::size_t k = 0; k < n; ++k, ++i, data += kStride) {
      const Point& e = points[i];
      if (isPointEntry(e)) {
        fileio::storeFloatLE(data, e.x);
        fileio::storeFloatLE(data + 4, e.y);
        std::memcpy(data + 8, pointTail, sizeof pointTail);
      } else {
        std::memcpy(data, separator, sizeof separator);
      }
    }
  }
}

void closeRecordContourFile(int unit) {
  writeContourRecord(unit, kSeparatorValue, kSeparatorValue, kSeparatorValue, kRecordSeparatorCode, 0);
  if (fileio::closeUnit(unit, false) != 0) loseRecordContourFile();
}

int writeRecordContourFile(const CheckedArray<Pocket*>& pockets) {
  if (pockets.count < 1) return 0;
  CheckedArray<Point> outline = makeOutlineList(pockets);

  int unit = -1;
  int status = 0;
  openRecordContourFile(unit, status);
  if (status != 0) return -1;
  if (!fileio::isUnitOpen(unit)) loseRecordContourFile();

  const bool checked = writeCheckedOutlines(pockets, outline, [&](float z) {
    writeOutlineRecords(unit, outline.data, outline.count, z);
  });
  closeRecordContourFile(unit);
  return checked ? 0 : -1;
}

}  // namespace pc
