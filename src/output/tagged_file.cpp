/*
 * Writes and reads a tagged binary file: a 4-byte byte-order mark, then records of one tag letter
 * and 4 or 8 little-endian payload bytes. Writers go through TaggedFile's OutputFile, either one
 * record at a time with writeTaggedRecord, or in batches reserved straight in the gathering block
 * by writeContours and writeNodeContours, which must reserve at the same entries. TaggedFileReader
 * reads the records back one by one. It takes the byte order from the mark and reports the first
 * damaged record with its offset and number.
 */
#include "output/tagged_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/float_truncation.h"
#include "fileio/little_endian.h"
#include "output/lost_output.h"
#include "output/outline_entries.h"
#include "output/outline_list.h"

namespace pc {

namespace {

constexpr std::int32_t kByteOrderMark = 256;
// A record is one tag byte plus an 8-byte payload at most. kBatch is derived from it: a block of
// 36000 bytes, for instance, gives batches of 1000 entries and a 9000-byte reserve.
constexpr std::size_t kLargestRecord = 9;
// Contour files hold millions of points: the records of a batch of entries
// go straight into the gathering block, laid out as writeTaggedRecord lays
// them, with one reserve per batch instead of one per record. An entry gives
// at most one record of kLargestRecord bytes.
constexpr std::int32_t kBatch = static_cast<std::int32_t>(OutputFile::kBlockSize / kLargestRecord / 4);

}  // namespace

TaggedFile openTaggedFile(const char* name, const char* mode) {
  TaggedFile file;
  file.name = name;
  file.mode = mode;
  if (!file.out.open(name, mode)) reportLostOutput(name, mode);
  // Only modes starting with 'w' write a mark, and only modes starting with 'r' check one; any
  // other mode does neither.
  if (mode[0] == 'w') {
    char mark[4];
    fileio::putInt32LE(mark, kByteOrderMark);
    file.out.write(mark, sizeof mark);
  } else if (mode[0] == 'r') {
    unsigned char mark[4] = {0, 0, 0, 0};
    const bool read = file.out.read(mark, sizeof mark) == sizeof mark;
    const std::int32_t stored = static_cast<std::int32_t>(static_cast<std::uint32_t>(mark[0]) |
                                                          static_cast<std::uint32_t>(mark[1]) << 8 |
                                                          static_cast<std::uint32_t>(mark[2]) << 16 |
                                                          static_cast<std::uint32_t>(mark[3]) << 24);
    // A short read is treated as the other byte order, as is any mark other than 256.
    file.swapBytes = !read || stored != kByteOrderMark;
  }
  return file;
}

int writeTaggedRecord(TaggedFile& file, char tag, float a, float b) {
  char* const start = file.out.reserve(kLargestRecord);
  char* p = start;
  *p++ = tag;
  switch (tag) {
    case 'b':
    case 'p':
      p = fileio::putFloatLE(fileio::putFloatLE(p, a), b);
      break;
    case 'c':
    case 'r':
      p = fileio::putInt32LE(fileio::putInt32LE(p, truncateToInt32(a)), truncateToInt32(b));
      break;
    case 'd':
    case 'm':
      p = fileio::putInt32LE(p, truncateToInt32(a));
      break;
    case 'e':
    case 'n':
      p = fileio::putInt32LE(fileio::putFloatLE(p, a), truncateToInt32(b));
      break;
    case 'f':
      p = fileio::putFloatLE(p, a);
      break;
    default:
      // The reserved room is left uncommitted, so an unknown tag writes nothing.
      return 0;  // nothing committed
  }
  file.out.commit(p);
  return 1;
}

void writeContours(TaggedFile& file, const Point* points, std::int32_t count) {
  bool inRun = false;
  std::int32_t i = 0;
  while (i < count) {
    const std::int32_t end = count - i > kBatch ? i + kBatch : count;
    // Nine bytes are reserved per entry, the size of a 'p' record, because no entry writes more
    // than that.
    char* p = file.out.reserve(static_cast<std::size_t>(end - i) * kLargestRecord);
    for (; i < end; ++i) {
      // A non-point entry right after a point writes one 'f' record with 0.0, ending the run;
      // further non-points write nothing. Entries P P G G P give p p f p, and the trailing f is
      // added below.
      if (isPointEntry(points[i])) {
        *p++ = 'p';
        p = fileio::putFloatLE(fileio::putFloatLE(p, points[i].x), points[i].y);
        inRun = true;
      } else if (inRun) {
        *p++ = 'f';
        p = fileio::putFloatLE(p, 0.0f);
        inRun = false;
      }
    }
    file.out.commit(p);
  }
  if (inRun) writeTaggedRecord(file, 'f', 0.0f, 0.0f);
}

void writeNodeContours(TaggedFile& file, const ContourNode& node, OutlineEntries entries) {
  // The records of writeContours on the node's checked outline, batched at
  // the same entries, so that the block goes to the system at the same points.
  struct Records {
    OutputFile& out;
    std::int64_t count;  // entries of the outline
    std::int64_t done = 0;
    char* p = nullptr;
    bool inRun = false;
    // Room for the batch that entry `done` opens, when it opens one.
    void enter() {
      // Batches open at each multiple of kBatch, counted over all entries with gaps included, so
      // the reserves fall where writeContours over nodeOutlineSize entries would place them.
      if (done % kBatch != 0) return;
      if (p != nullptr) out.commit(p);
      p = out.reserve(static_cast<std::size_t>(std::min<std::int64_t>(kBatch, count - done)) * kLargestRecord);
    }
    void gap(const Point&) {
      enter();
      // A gap always counts as an entry, even when it writes no record, which keeps the batch
      // boundaries aligned.
      ++done;
      if (!inRun) return;
      *p++ = 'f';
      p = fileio::putFloatLE(p, 0.0f);
      inRun = false;
    }
    void run(const Point* points, std::int32_t n) {
      std::int32_t k = 0;
      while (k < n) {
        enter();
        // A run may cross a batch boundary: with kBatch 1000, done 990 and n 25, 10 records go now
        // and 15 go after enter reserves the next batch.
        const std::int32_t take =
            static_cast<std::int32_t>(std::min<std::int64_t>(n - k, kBatch - done % kBatch));
        for (const std::int32_t end = k + take; k < end; ++k) {
          const Point& e = points[k < n - 1 ? k : 0];  // the last is the first again
          *p++ = 'p';
          p = fileio::putFloatLE(fileio::putFloatLE(p, e.x), e.y);
        }
        done += take;
      }
      inRun = true;
    }
  } records{file.out, nodeOutlineSize(node)};
  visitCheckedOutline(node, records, entries);
  // The last batch is committed before the trailing 'f' record asks for room of its own.
  if (records.p != nullptr) file.out.commit(records.p);
  if (records.inRun) writeTaggedRecord(file, 'f', 0.0f, 0.0f);
}

std::size_t taggedPayloadSize(char tag) {
  switch (tag) {
    case 'b': case 'p': case 'c': case 'r': case 'e': case 'n': return 8;
    case 'd': case 'm': case 'f': return 4;
    default: return 0;
  }
}

namespace {

std::uint32_t loadWord(const unsigned char* p, bool swap) {
  const std::uint32_t v = fileio::loadLE32(p);
  // When swap is set the four bytes are reversed: a mark stored as 00 00 01 00 loads as 0x00010000
  // and swaps to 256.
  return swap ? (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24) : v;
}
float loadFloat(const unsigned char* p, bool swap) { return std::bit_cast<float>(loadWord(p, swap)); }
std::int32_t loadInt(const unsigned char* p, bool swap) { return std::bit_cast<std::int32_t>(loadWord(p, swap)); }

}  // namespace

bool TaggedFileReader::open(const std::string& path) {
  number_ = 0;
  if (!stream_.open(path)) {
    problem_ = fileio::ReadProblem{0, 0, "a readable file"};
    return false;
  }
  unsigned char mark[4];
  if (stream_.read(mark, sizeof mark) < sizeof mark) {
    problem_ = fileio::ReadProblem{0, 0, "the 4-byte byte-order mark 256, the file is shorter"};
    return false;
  }
  if (loadWord(mark, false) == static_cast<std::uint32_t>(kByteOrderMark)) {
    swap_ = false;
  } else if (loadWord(mark, true) == static_cast<std::uint32_t>(kByteOrderMark)) {
    swap_ = true;
  } else {
    problem_ = fileio::ReadProblem{0, 0, "the byte-order mark 256 (00 01 00 00)"};
    return false;
  }
  return true;
}

fileio::RecordRead TaggedFileReader::next(TaggedRecord& record) {
  record = TaggedRecord{};
  // The tag byte's offset is kept so that a problem can point at the start of the record.
  record.offset = stream_.offset();
  unsigned char bytes[kLargestRecord];
  if (stream_.read(bytes, 1) == 0) {
    // Reading zero bytes with no stream failure is a clean end of file, even directly after the
    // mark.
    if (!stream_.failed()) return fileio::RecordRead::End;
    problem_ = fileio::ReadProblem{record.offset, number_ + 1, "a tag byte, the system failed the read"};
    return fileio::RecordRead::Damaged;
  }
  // number_ counts records from 1 and is raised only once a tag byte has been read.
  ++number_;
  record.tag = static_cast<char>(bytes[0]);
  const std::size_t payload = taggedPayloadSize(record.tag);
  if (payload == 0) {
    problem_ = fileio::ReadProblem{record.offset, number_,
                                   "a tag letter b p c r d m e n f, found byte " + std::to_string(bytes[0])};
    return fileio::RecordRead::Damaged;
  }
  if (stream_.read(bytes + 1, payload) < payload) {
    problem_ = fileio::ReadProblem{record.offset, number_,
                                   std::to_string(payload) + " payload bytes after tag '" +
                                       std::string(1, record.tag) + "', the file ends first"};
    return fileio::RecordRead::Damaged;
  }
  const unsigned char* p = bytes + 1;
  switch (record.tag) {
    case 'b': case 'p': record.a = loadFloat(p, swap_); record.b = loadFloat(p + 4, swap_); break;
    case 'c': case 'r': record.ia = loadInt(p, swap_); record.ib = loadInt(p + 4, swap_); break;
    case 'd': case 'm': record.ia = loadInt(p, swap_); break;
    case 'e': case 'n': record.a = loadFloat(p, swap_); record.ib = loadInt(p + 4, swap_); break;
    // Only 'f' reaches here, because taggedPayloadSize returned 0 for every letter not listed
    // above.
    default: record.a = loadFloat(p, swap_); break;  // 'f'
  }
  return fileio::RecordRead::Record;
}

void closeTaggedFile(TaggedFile& file) {
  if (!file.out.close()) reportLostOutput(file.name.c_str(), file.mode.c_str());
}

}  // namespace pc
