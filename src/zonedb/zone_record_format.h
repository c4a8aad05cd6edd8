// The storage format of the zone database "zone.inf": the file header, the
// record headers, the field formats and the zone item table. Pure decoding
// over bytes already read; the file walk lives in zone_record_file.h.
//
// All multi-byte numbers are in the byte order of the file, told by the magic:
// "QZTB" as written means little-endian, "BTZQ" big-endian (every 16-, 32-
// and 64-bit number is then swapped on reading).
//
// File header, 160 bytes:
//   offset  size  type     meaning
//   0       4     char[4]  magic "QZTB" (or "BTZQ")
//   4       4     uint32   reserved for the writers
//   8       4     uint32   offset of the last record (where an update goes on)
//   12      4     uint32   offset of the first record (160 in a new file)
//   16      4     uint32   number of records
//   20      4     uint32   reserved for the writers
//   24      128   char[]   text kept by the writers
//   152     5     byte[5]  flags; the file is readable only when byte 154 != 0
//   157     3     -        unused
//
// Records, one after another from the first record offset to the end of file:
//   offset  size  type     meaning
//   0       2     uint16   data length n
//   2       2     uint16   kept by the writers
//   4       n     byte[n]  data: format text, NUL, then the field values
//
// The format text is a row of 5-character tokens "nnnT " (count, type
// letter, blank); the values follow without alignment, count items per token:
//   C char (1)   L logical (1)   W int16 (2)   I int32 (4)
//   R float32 (4)   D float64 (8)   S length byte (0-255) + that many chars
// Zone records start with "001C 002C ": a state character ("X"/"x" deleted)
// and a 2-character type code; the value fields follow.
//
// The smallest readable file, one zone record "EC" of the value 25.4
// (187 bytes; the header fields the reader does not use are zero):
//   0     51 5a 54 42  00 00 00 00  00 00 00 00  a0 00 00 00   "QZTB", first record 160
//   16    00 (138 bytes)
//   154   01  00 00 00 00 00                                   readable
//   160   17 00  00 00                                         data length 23
//   164   30 30 31 43 20 30 30 32 43 20 30 30 31 52 20 00      "001C 002C 001R ", NUL
//   180   20 45 43  33 33 cb 41                                state ' ', "EC", 25.4f
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc::zonedb {

enum class ByteOrder { Little, Big };

inline constexpr std::size_t kHeaderSize = 160;
inline constexpr std::size_t kRecordHeaderSize = 4;

struct ZoneFileHeader {
  ByteOrder order = ByteOrder::Little;
  std::uint32_t lastRecordOffset = 0;
  std::uint32_t firstRecordOffset = 0;
  std::uint32_t recordCount = 0;
};

// Decodes the file header. 0, or kEndOfFile (fewer than 160 bytes),
// kBadMagic, kUnreadableFile (flag cleared, first record inside the header).
int decodeHeader(std::span<const unsigned char> bytes, ZoneFileHeader& header);

std::uint16_t decodeUint16(const unsigned char* bytes, ByteOrder order);
std::uint32_t decodeUint32(const unsigned char* bytes, ByteOrder order);

// Length of the data that follows a 4-byte record header.
std::uint16_t recordDataLength(std::span<const unsigned char, kRecordHeaderSize> bytes,
                               ByteOrder order);

// Zone items: 1..12 have a fixed type code; 13 is a numbered record whose
// code is the two last decimal digits of the requested number; 0 stands for
// deleted records and unknown codes.
inline constexpr int kNumberedItem = 13;
inline constexpr int kScaleItem = 6;

// The type code of items 1..12 ("??" for 0, "" for 13 and beyond).
std::string_view itemCode(int item);
// The exact format text expected for items 1..13 ("" otherwise).
std::string_view itemFormat(int item);
// Code of a numbered record: tens digit, then units digit of |number|.
std::string numberedCode(int number);

// The state character and type code that follow a record's format text.
struct RecordKey {
  char state = ' ';
  char code[2] = {' ', ' '};
};
// 0, kBadFormat (format text without NUL) or kBeyondRecord.
int decodeRecordKey(std::span<const unsigned char> data, RecordKey& key);
// The item a record stands for, 0 for deleted ("X"/"x") or unknown ones.
int itemOfRecord(const RecordKey& key, std::string_view numberedRecordCode);

// Reads one record's fields in the order its format lists them. Each read
// returns 0, kBadFormat (malformed token, unknown type letter), kWrongFieldType
// or kBeyondRecord (past the data, or past the last item of the format).
class RecordFields {
 public:
  RecordFields(std::span<const unsigned char> data, ByteOrder order);

  // kBadFormat when the format text has no NUL, else 0.
  int status() const { return status_; }
  std::string_view format() const { return format_; }

  int readChar(char& value);
  int readInteger(std::int32_t& value);
  int readReal(float& value);
  // An "S" text, trailing bytes of value 1 (padding) dropped.
  int readText(std::string& value);
  int readWord(std::int16_t& value);
  int readLogical(bool& value);
  int readDouble(double& value);
  // Type letter of the next item, for readers that decode any format:
  // 0, kBadFormat or kBeyondRecord (no item left in the format).
  int nextType(char& type);

 private:
  // Moves to the next item, which must be of `type`; `bytes` then points at
  // its storage, of which `size` bytes must lie inside the data.
  int nextItem(char type, std::size_t size, const unsigned char*& bytes);
  // The next fixed-size item of `type`, its bytes taken in the file's order.
  int readFixed(char type, std::uint64_t& raw);

  std::span<const unsigned char> data_;
  ByteOrder order_;
  int status_ = 0;
  std::string_view format_;
  std::size_t formatPos_ = 0;  // next token of the format
  char itemType_ = 0;          // type of the current token
  unsigned itemsLeft_ = 0;     // items of the current token not yet read
  std::size_t dataPos_ = 0;    // next field byte
};

}  // namespace pc::zonedb
