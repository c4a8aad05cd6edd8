/*
 * Writes the level dump and reads it back. writeLevelDump first puts down a -1 header, then checks
 * each level's outer outlines with checkLevel and streams their records straight from the contours
 * with writeLevelRecords. It keeps one DumpIndexEntry for each level whose records reached the
 * disk, then appends the index and level list and rewrites the header last, so a header still
 * reading -1 marks a dump that never finished. LevelDumpReader::open checks the header, the file
 * size, the index and the level list against one another before startEntry and nextRecord stream
 * one entry's records. Every reader failure is stored as a ReadProblem through fail.
 */
#include "output/level_dump.h"

#include <bit>
#include <limits>
#include <vector>

#include "base/checked_array.h"
#include "env/path_expander.h"
#include "fileio/little_endian.h"
#include "output/lost_output.h"
#include "output/outline_check.h"
#include "output/outline_entries.h"
#include "output/outline_list.h"
#include "output/output_file.h"

namespace pc {

namespace {

// The reader below uses these sizes too, together with kLevelDumpIndexBytes, so they must match
// the layout described in level_dump.h.
constexpr std::int64_t kHeaderSize = 12;
constexpr std::int64_t kRecordSize = 24;
constexpr std::size_t kIndexEntrySize = 32;
// Entries with x above this are separators.
constexpr float kSeparatorKindLimit = 99998.0f;

// In-memory form of one index entry: offset is the byte offset of the level's first record, and z
// is the Z of the level's last outer node, because checkLevel overwrites it for each node.
struct DumpIndexEntry {
  std::int32_t level = 0;
  std::int32_t records = 0;
  std::int32_t offset = 0;
  double z = 0.0;
};

// Each putInt32LE returns the position past the four bytes it wrote, so the nested calls fill
// entries, records and ordered at offsets 0, 4 and 8.
void writeHeader(OutputFile& file, std::int32_t entries, std::int32_t records, std::int32_t ordered) {
  char bytes[kHeaderSize];
  fileio::putInt32LE(fileio::putInt32LE(fileio::putInt32LE(bytes, entries), records), ordered);
  file.write(bytes, sizeof bytes);
}

void writeIndex(OutputFile& file, const CheckedArray<DumpIndexEntry>& index) {
  for (std::int32_t k = 0; k < index.count; ++k) {
    const DumpIndexEntry& e = index.data[k];
    // Each entry is built in the 32 bytes reserve hands out, and commit gets the end pointer. The
    // record count lands at offsets 4, 8 and 16 and a zero at 20, the three copies that open
    // compares.
    char* p = file.reserve(kIndexEntrySize);
    p = fileio::putInt32LE(fileio::putInt32LE(p, e.level), e.records);
    p = fileio::putInt32LE(fileio::putInt32LE(p, e.records), e.offset);
    p = fileio::putInt32LE(fileio::putInt32LE(p, e.records), 0);
    p = fileio::putDoubleLE(p, e.z);
    file.commit(p);
  }
}

// One level number per index entry, in index order; open requires each to repeat the level of the
// entry at the same position.
void writeLevelList(OutputFile& file, const CheckedArray<DumpIndexEntry>& index) {
  for (std::int32_t k = 0; k < index.count; ++k) {
    char* p = file.reserve(4);
    file.commit(fileio::putInt32LE(p, index.data[k].level));
  }
}

// Checks the outline of every outer node of the level, keeps what the check
// learnt of its entries for the writing, and counts its records; false
// (after the check's report) when an outline fails.
bool checkLevel(const CheckedArray<ContourNode*>& outer, std::vector<OutlineEntries>& entries, std::int64_t& records,
                float& levelZ) {
  // Reset so nothing of the previous level carries over; entries gets one slot per outer node for
  // checkNodeOutline to fill. With no outer nodes, records stays 0 and levelZ keeps the caller's
  // value.
  records = 0;
  entries.assign(static_cast<std::size_t>(outer.count), OutlineEntries::Mixed);
  for (std::int32_t k = 0; k < outer.count; ++k) {
    const ContourNode& node = *outer.data[k];
    const float z = node.contour->z;
    if (checkNodeOutline(node, z, kOutlineClosureTolerance, &entries[static_cast<std::size_t>(k)]) != 0) return false;
    // nodeOutlineSize counts one separator plus pointCount entries for the node and for each
    // island, which is the number of records visitCheckedOutline makes writeLevelRecords emit;
    // every later offset rests on this agreement.
    records += nodeOutlineSize(node);
    levelZ = z;
  }
  return true;
}

// One record per entry of the checked outline of every outer node, read in
// place from the contours: a level of millions of points needs no copy of
// itself in memory.
void writeLevelRecords(OutputFile& file, const CheckedArray<ContourNode*>& outer,
                       const std::vector<OutlineEntries>& entries) {
  // The cursor hands out one 24-byte slot per next and takes its end through advance.
  BlockCursor cursor(file, static_cast<std::size_t>(kRecordSize));
  struct Records {
    BlockCursor& cursor;
    void put(const Point& entry) {
      char* p = cursor.next();
      // The kind is decided by x alone: above kSeparatorKindLimit gives 0, anything else 1. The
      // four padding bytes after it are written as zero.
      p = fileio::putInt32LE(fileio::putInt32LE(p, entry.x > kSeparatorKindLimit ? 0 : 1), 0);
      cursor.advance(fileio::putDoubleLE(fileio::putDoubleLE(p, static_cast<double>(entry.x)),
                                         static_cast<double>(entry.y)));
    }
    void gap(const Point& entry) { put(entry); }
    // A run of n gives n records: the first n-1 points as they stand, then points[0] in place of
    // the last, so the written contour closes exactly while the contour in memory is left
    // untouched.
    void run(const Point* points, std::int32_t n) {
      for (std::int32_t k = 0; k < n - 1; ++k) put(points[k]);
      put(points[0]);  // the last is the first again
    }
  } records{cursor};
  // entries[k] was filled by checkLevel for the same outer node k, so both loops must walk outer
  // in the same order.
  for (std::int32_t k = 0; k < outer.count; ++k) {
    visitCheckedOutline(*outer.data[k], records, entries[static_cast<std::size_t>(k)]);
  }
}

}  // namespace

// Records where and what was expected and returns false, so callers can write return fail(...).
// Record 0 is used where no record or index entry is concerned.
bool LevelDumpReader::fail(std::int64_t offset, std::int64_t record, std::string expected) {
  problem_ = fileio::ReadProblem{offset, record, std::move(expected)};
  return false;
}

bool LevelDumpReader::open(const std::string& path) {
  // Cleared first so that a failed open leaves no lists from an earlier file.
  index_.clear();
  levelList_.clear();
  if (!stream_.open(path)) return fail(0, 0, "a readable file");
  // One buffer of index-entry size serves the header, the index entries and the level numbers.
  unsigned char bytes[kIndexEntrySize];
  if (stream_.read(bytes, kHeaderSize) < kHeaderSize) return fail(0, 0, "a 12-byte header, the file is shorter");
  header_ = LevelDumpHeader{fileio::loadInt32LE(bytes), fileio::loadInt32LE(bytes + 4),
                            fileio::loadInt32LE(bytes + 8)};
  // All three -1 is the placeholder writeLevelDump writes before any record.
  if (header_.entries == -1 && header_.records == -1 && header_.ordered == -1) {
    return fail(0, 0, "a finished header, found -1 -1 -1 (the dump never ended)");
  }
  if (header_.entries < 0 || header_.records < 0 || (header_.ordered != 0 && header_.ordered != 1)) {
    return fail(0, 0, "entries >= 0, records >= 0 and an order flag of 0 or 1, found " +
                          std::to_string(header_.entries) + " " + std::to_string(header_.records) + " " +
                          std::to_string(header_.ordered));
  }
  // Example: 1 entry and 5 records put the index at 12 + 24 x 5 = 132 and give an expected size of
  // 132 + 36 = 168.
  const std::int64_t indexStart = kHeaderSize + kRecordSize * header_.records;
  const std::int64_t expectedSize = indexStart + (kLevelDumpIndexBytes + 4) * header_.entries;
  if (stream_.size() != expectedSize) {
    // The offset reported is the smaller of the actual and the expected size.
    return fail(stream_.size() < expectedSize ? stream_.size() : expectedSize, 0,
                "a file of 12 + 24 x " + std::to_string(header_.records) + " + 36 x " +
                    std::to_string(header_.entries) + " = " + std::to_string(expectedSize) + " bytes, found " +
                    std::to_string(stream_.size()));
  }
  if (!stream_.seek(indexStart)) return fail(indexStart, 0, "the index, the file cannot be positioned there");
  index_.reserve(static_cast<std::size_t>(header_.entries));
  for (std::int32_t k = 0; k < header_.entries; ++k) {
    const std::int64_t at = stream_.offset();
    if (stream_.read(bytes, kIndexEntrySize) < kIndexEntrySize) return fail(at, k + 1, "a 32-byte index entry");
    // Fields are read at offsets 0, 4, 12 and 24. z is assembled from two little-endian 32-bit
    // halves, low word at 24, and reinterpreted as a double.
    LevelDumpIndexEntry e{fileio::loadInt32LE(bytes), fileio::loadInt32LE(bytes + 4), fileio::loadInt32LE(bytes + 12),
                          std::bit_cast<double>(static_cast<std::uint64_t>(fileio::loadLE32(bytes + 24)) |
                                                static_cast<std::uint64_t>(fileio::loadLE32(bytes + 28)) << 32)};
    // The copies at offsets 8 and 16 must equal the count at 4.
    if (fileio::loadInt32LE(bytes + 8) != e.records || fileio::loadInt32LE(bytes + 16) != e.records) {
      return fail(at, k + 1, "the same record count three times in the index entry");
    }
    const std::int64_t end = static_cast<std::int64_t>(e.offset) + kRecordSize * e.records;
    // Records must start on a record boundary after the header and end no later than the index;
    // for example, offset 12 with 5 records ends at 132. end is computed in 64 bits, so offset
    // plus 24 x records cannot overflow.
    if (e.records < 0 || e.offset < kHeaderSize || (e.offset - kHeaderSize) % kRecordSize != 0 || end > indexStart) {
      return fail(at, k + 1, "records inside the record area (offset " + std::to_string(e.offset) + ", " +
                                 std::to_string(e.records) + " records)");
    }
    index_.push_back(e);
  }
  // The level list follows the index directly, and the stream is already past the last entry.
  for (std::int32_t k = 0; k < header_.entries; ++k) {
    const std::int64_t at = stream_.offset();
    if (stream_.read(bytes, 4) < 4) return fail(at, k + 1, "a 4-byte level number of the level list");
    levelList_.push_back(fileio::loadInt32LE(bytes));
    if (levelList_.back() != index_[static_cast<std::size_t>(k)].level) {
      return fail(at, k + 1, "the level number " + std::to_string(index_[static_cast<std::size_t>(k)].level) +
                                 " of index entry " + std::to_string(k + 1) + ", found " +
                                 std::to_string(levelList_.back()));
    }
  }
  return true;
}

bool LevelDumpReader::startEntry(std::size_t k) {
  // An out-of-range k returns false without setting problem().
  if (k >= index_.size()) return false;
  const LevelDumpIndexEntry& e = index_[k];
  if (!stream_.seek(e.offset)) return fail(e.offset, 0, "the level's records, the file cannot be positioned there");
  // Set to the number of records before the entry: offset 12 gives 0, and nextRecord raises it to
  // 1 before the first read.
  recordNumber_ = (e.offset - kHeaderSize) / kRecordSize;
  entryLeft_ = e.records;
  return true;
}

fileio::RecordRead LevelDumpReader::nextRecord(LevelDumpRecord& record) {
  // Also End when startEntry was never called, because entryLeft_ starts at 0.
  if (entryLeft_ <= 0) return fileio::RecordRead::End;
  const std::int64_t at = stream_.offset();
  ++recordNumber_;
  unsigned char bytes[kRecordSize];
  if (stream_.read(bytes, kRecordSize) < kRecordSize) {
    fail(at, recordNumber_, "a 24-byte point record, the file ends first");
    return fileio::RecordRead::Damaged;
  }
  // Counted down only after a full read, so a short read leaves the count as it was.
  --entryLeft_;
  auto loadDouble = [](const unsigned char* p) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(fileio::loadLE32(p)) |
                                 static_cast<std::uint64_t>(fileio::loadLE32(p + 4)) << 32);
  };
  // The padding at offset 4 is not read; x comes from offset 8 and y from offset 16.
  record = LevelDumpRecord{fileio::loadInt32LE(bytes), loadDouble(bytes + 8), loadDouble(bytes + 16)};
  if (record.kind != 0 && record.kind != 1) {
    fail(at, recordNumber_, "a record kind of 1 (point) or 0 (separator), found " + std::to_string(record.kind));
    return fileio::RecordRead::Damaged;
  }
  return fileio::RecordRead::Record;
}

int writeLevelDump(ZLevel* levels, std::int32_t levelCount) {
  const ExpandedName expanded = expandedName(kLevelDumpName);
  if (expanded.code != EXPAND_OK) return -1;
  const char* name = expanded.name.c_str();
  OutputFile file;
  if (!file.open(name, kLevelDumpMode)) return -1;
  // Placeholder header, flushed at once: the reader rejects -1 -1 -1, so a dump cut off before the
  // final rewrite cannot pass as complete.
  writeHeader(file, -1, -1, -1);
  // The dump's file is there but some of it could not be written (a full
  // disk): the dump is lost, and the run must not end as a success.
  if (!file.flush()) {
    file.close();
    // Does not return.
    reportLostOutput(name, kLevelDumpMode);
  }
  bool lost = false;

  // A negative levelCount gives an empty index.
  CheckedArray<DumpIndexEntry> index(levelCount > 0 ? levelCount : 0, 100);
  std::vector<OutlineEntries> entries;  // of the current level's outer nodes
  // Records of every level checked so far, written or not; this total fixes each level's offset.
  std::int64_t counted = 0;  // R
  std::int32_t ordered = 1;
  bool misplaced = false;  // a failed write left the file short of its offsets
  int result = 1;

  for (std::int32_t i = 0; i < levelCount; ++i) {
    const CheckedArray<ContourNode*>& outer = outerNodes(levels[i]);
    std::int64_t records = 0;
    float levelZ = 0.0f;
    // A failed check stops the dump, but the levels before it stay indexed and the header below is
    // still finished.
    if (!checkLevel(outer, entries, records, levelZ)) {
      result = -1;
      break;
    }
    // Example: with 5 records counted, this level starts at 12 + 24 x 5 = 132.
    const std::int64_t offset = kHeaderSize + kRecordSize * counted;
    if (kHeaderSize + kRecordSize * (counted + records) > std::numeric_limits<std::int32_t>::max()) {
      result = -1;  // offsets beyond the reach of the index's 32-bit fields
      break;
    }
    // Counted before writing, so a level lost to a failed write still keeps its space and later
    // offsets stay those of a complete file.
    counted += records;
    // After a failed flush the file position is unknown, so the next level seeks to its own
    // offset; if that seek fails, the level is skipped without an index entry.
    if (misplaced && !file.seek(offset)) {
      file.clearError();
      continue;
    }
    writeLevelRecords(file, outer, entries);
    // A failed flush marks the dump lost, but the loop goes on so that the file is still finished;
    // the run ends through reportLostOutput below.
    if (!file.flush()) {
      lost = true;
      file.clearError();
      misplaced = true;
      continue;
    }
    misplaced = false;
    // ordered stays 1 while index entry k holds level k. The first skipped level leaves
    // index.count behind i, and ordered stays 0 from then on.
    if (ordered == 1 && index.count != i) ordered = 0;
    index.append(DumpIndexEntry{i, static_cast<std::int32_t>(records), static_cast<std::int32_t>(offset),
                                static_cast<double>(levelZ)});
  }

  bool finished = true;
  if (index.count > 0) {
    // After a lost last level the index must still start at 12 + 24 x counted, where the reader
    // looks for it.
    if (misplaced) finished = file.seek(kHeaderSize + kRecordSize * counted);
    if (finished) {
      writeIndex(file, index);
      finished = file.flush();
    }
    if (finished) {
      writeLevelList(file, index);
      finished = file.flush();
    }
  }
  // The header is rewritten last. Its record count is counted, including levels lost to failed
  // writes, so it matches the offsets.
  if (finished && file.seek(0)) {
    writeHeader(file, index.count, static_cast<std::int32_t>(counted), ordered);
    finished = file.flush();
  } else {
    finished = false;
  }
  // A failed close also counts as an unfinished dump.
  if (!file.close()) finished = false;
  // Lost output ends the run here; a failed check or offset overflow returns -1 with a finished
  // dump.
  if (lost || !finished) reportLostOutput(name, kLevelDumpMode);
  return result;
}

}  // namespace pc
