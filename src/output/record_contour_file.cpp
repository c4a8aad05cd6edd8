/*
 * Writes the ordered pockets' outlines as 18-byte unformatted records on a numbered unit.
 * writeRecordContourFile opens the file and hands each outline from writeCheckedOutlines to
 * writeNodeOutlineRecords. It ends with closeRecordContourFile, which adds the final separator.
 * Any open, write or close failure ends in loseRecordContourFile. Records are placed straight into
 * the unit's buffer when reserveFixedRecords grants room; otherwise they go one at a time through
 * writeContourRecord.
 */
#include "output/record_contour_file.h"

#include <cstring>

#include "env/path_expander.h"
#include "fileio/little_endian.h"
#include "fileio/record_runtime.h"
#include "fileio/sequential_open.h"
#include "output/lost_output.h"
#include "output/outline_check.h"
#include "output/outline_entries.h"
#include "output/outline_list.h"
#include "output/output_file.h"

namespace pc {

namespace {

constexpr std::size_t kRecordSize = kContourRecordBytes;
constexpr int kCreateNewFile = 2;

// Reports the expanded name, so the message shows the actual path rather than the $TMP form.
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
  // Any other negative status is passed back unchanged; writeRecordContourFile then writes nothing
  // and returns -1.
  if (status == EXPAND_NOT_FOUND) status = 0;
}

void writeContourRecord(int unit, float x, float y, float z, std::int32_t code, std::int16_t flag) {
  char data[kRecordSize];
  char* p = fileio::putFloatLE(fileio::putFloatLE(fileio::putFloatLE(data, x), y), z);
  fileio::putInt16LE(fileio::putInt32LE(p, code), flag);
  if (fileio::writeRecord(unit, data, sizeof data) != 0) loseRecordContourFile();
}

void writeNodeOutlineRecords(int unit, const ContourNode& node, float z, OutlineEntries entries) {
  // The records go straight into the unit's buffer, a batch at a time; only
  // a record at the buffer's end goes through writeContourRecord.
  struct Records {
    int unit;
    float z;
    // These ten bytes hold z at 0, the code at 4 and the flag at 8. They are filled in before the
    // outline is visited, because run copies them into every point record.
    char pointTail[kRecordSize - 8];  // z, code, flag: the same for the whole outline
    char separator[kRecordSize];
    void gap(const Point&) {
      unsigned char* data = nullptr;
      // A count of 0 means the buffer grants no room, so the record is written on its own.
      if (fileio::reserveFixedRecords(unit, kRecordSize, 1, data) == 0) {
        writeContourRecord(unit, kSeparatorValue, kSeparatorValue, kSeparatorValue, kRecordSeparatorCode, 0);
      } else {
        std::memcpy(data, separator, sizeof separator);
      }
    }
    void run(const Point* points, std::int32_t n) {
      // Entry k of the run; the last is the first again.
      const auto entry = [&](std::int32_t k) -> const Point& { return points[k < n - 1 ? k : 0]; };
      std::int32_t k = 0;
      while (k < n) {
        unsigned char* data = nullptr;
        const std::size_t m = fileio::reserveFixedRecords(unit, kRecordSize, static_cast<std::size_t>(n - k), data);
        if (m == 0) {
          writeContourRecord(unit, entry(k).x, entry(k).y, z, kRecordPointCode, 1);
          ++k;
          continue;
        }
        // Data areas lie kRecordSize + 8 bytes apart: the 4-byte trailing count of one record and
        // the leading count of the next sit between them.
        for (std::size_t j = 0; j < m; ++j, ++k, data += kRecordSize + 8) {
          fileio::storeFloatLE(data, entry(k).x);
          fileio::storeFloatLE(data + 4, entry(k).y);
          std::memcpy(data + 8, pointTail, sizeof pointTail);
        }
      }
    }
  } records{unit, z, {}, {}};
  fileio::putInt16LE(fileio::putInt32LE(fileio::putFloatLE(records.pointTail, z), kRecordPointCode), 1);
  char* p = fileio::putFloatLE(records.separator, kSeparatorValue);
  p = fileio::putFloatLE(fileio::putFloatLE(p, kSeparatorValue), kSeparatorValue);
  fileio::putInt16LE(fileio::putInt32LE(p, kRecordSeparatorCode), 0);
  visitCheckedOutline(node, records, entries);
}

void closeRecordContourFile(int unit) {
  writeContourRecord(unit, kSeparatorValue, kSeparatorValue, kSeparatorValue, kRecordSeparatorCode, 0);
  if (fileio::closeUnit(unit, false) != 0) loseRecordContourFile();
}

int writeRecordContourFile(const CheckedArray<Pocket*>& pockets) {
  // Returns before anything is opened, so an empty list leaves any existing file untouched.
  if (pockets.count < 1) return 0;
  int unit = -1;
  int status = 0;
  openRecordContourFile(unit, status);
  if (status != 0) return -1;
  if (!fileio::isUnitOpen(unit)) loseRecordContourFile();

  const bool checked = writeCheckedOutlines(pockets, [&](const ContourNode& node, float z, OutlineEntries entries) {
    writeNodeOutlineRecords(unit, node, z, entries);
  });
  closeRecordContourFile(unit);
  return checked ? 0 : -1;
}

}  // namespace pc
