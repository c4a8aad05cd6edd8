// Decoding of "zone.inf", the record file of the work zone's tool database.
//
// The layout of the file is in zone_record_format.h.
#include "zonedb/zone_record_format.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "zonedb/zone_status.h"

namespace pc::zonedb {

namespace {

// The magic as a little-endian file holds it; decodeHeader also accepts these four bytes in
// reverse order, and that marks a big-endian file.
constexpr unsigned char kMagic[4] = {'Q', 'Z', 'T', 'B'};
// Offset inside the 160-byte header of the readability flag; decodeHeader refuses the file when
// this byte is zero.
constexpr std::size_t kReadableFlag = 154;

struct ItemType {
  const char* code;
  const char* format;
};

// Indexed by item number: entry 0 is the placeholder for deleted or unknown records, 1..12 carry
// fixed codes, and 13 has an empty code because numberedCode supplies it; each format is the exact
// text itemFormat returns.
constexpr std::array<ItemType, 14> kItems = {{
    {"??", ""},
    {"PJ", "001C 002C 001S "},
    {"PG", "001C 002C 001S "},
    {"CM", "001C 002C 001S "},
    {"SU", "001C 002C 001S "},
    {"CN", "001C 002C 001I "},
    {"EC", "001C 002C 001R "},
    {"TB", "001C 002C 001I "},
    {"GE", "001C 002C 001S "},
    {"CB", "001C 002C 002I "},
    {"RE", "001C 002C 002I "},
    {"DS", "001C 002C 001I "},
    {"CH", "001C 002C 001I "},
    {"", "001C 002C 001S "},
}};

// Builds the value most significant byte first, so for Little it walks from the last byte back.
// Example: the record header bytes 17 00 give 0x0017 = 23 little-endian and 0x1700 big-endian;
// size is at most 8.
std::uint64_t decodeUnsigned(const unsigned char* bytes, std::size_t size, ByteOrder order) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = order == ByteOrder::Little ? size - 1 - i : i;
    value = (value << 8) | bytes[at];
  }
  return value;
}

// Unknown letters also give 0; readFixed is only ever asked for the fixed-size letters.
std::size_t itemSize(char type) {
  switch (type) {
    case 'C':
    case 'L':
      return 1;
    case 'W':
      return 2;
    case 'I':
    case 'R':
      return 4;
    case 'D':
      return 8;
    default:
      return 0;  // 'S' is sized by its length byte
  }
}

// The explicit NUL test is needed because strchr also finds its string's terminating NUL, so a
// zero type letter would otherwise count as known.
bool knownType(char type) { return std::strchr("CLWIRDS", type) != nullptr && type != '\0'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the format text at the front of a record's data, npos when it
// has no NUL. A record without data (an empty vector holds no storage) never
// hands a null pointer to the C library.
std::size_t formatLength(std::span<const unsigned char> data) {
  if (data.empty()) return std::string_view::npos;
  const void* nul = std::memchr(data.data(), 0, data.size());
  if (nul == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - data.data());
}

}  // namespace

std::uint16_t decodeUint16(const unsigned char* bytes, ByteOrder order) {
  return static_cast<std::uint16_t>(decodeUnsigned(bytes, 2, order));
}

std::uint32_t decodeUint32(const unsigned char* bytes, ByteOrder order) {
  return static_cast<std::uint32_t>(decodeUnsigned(bytes, 4, order));
}

// Size is checked first so the fixed offsets below stay inside the span, and the magic sets the
// byte order before any number is decoded; the offsets and count are stored even when a later
// check returns kUnreadableFile.
int decodeHeader(std::span<const unsigned char> bytes, ZoneFileHeader& header) {
  if (bytes.size() < kHeaderSize) return kEndOfFile;
  if (std::memcmp(bytes.data(), kMagic, 4) == 0) {
    header.order = ByteOrder::Little;
  } else if (bytes[0] == kMagic[3] && bytes[1] == kMagic[2] && bytes[2] == kMagic[1] &&
             bytes[3] == kMagic[0]) {
    header.order = ByteOrder::Big;
  } else {
    return kBadMagic;
  }
  header.lastRecordOffset = decodeUint32(bytes.data() + 8, header.order);
  header.firstRecordOffset = decodeUint32(bytes.data() + 12, header.order);
  header.recordCount = decodeUint32(bytes.data() + 16, header.order);
  if (bytes[kReadableFlag] == 0) return kUnreadableFile;
  // Records never start inside the header; such an offset means damage.
  if (header.firstRecordOffset < kHeaderSize) return kUnreadableFile;
  return 0;
}

std::uint16_t recordDataLength(std::span<const unsigned char, kRecordHeaderSize> bytes,
                               ByteOrder order) {
  return decodeUint16(bytes.data(), order);
}

std::string_view itemCode(int item) {
  // Item 13 and beyond give an empty view, so the code loop in itemOfRecord never matches the
  // numbered slot.
  if (item < 0 || item >= kNumberedItem) return {};
  return kItems[static_cast<std::size_t>(item)].code;
}

std::string_view itemFormat(int item) {
  // Unlike itemCode, item 0 has no format here, while item 13 has one.
  if (item < 1 || item > kNumberedItem) return {};
  return kItems[static_cast<std::size_t>(item)].format;
}

std::string numberedCode(int number) {
  // Widening before llabs keeps the magnitude of INT_MIN representable; only the last two decimal
  // digits survive, so -1234 gives "34" and 7 gives "07".
  const long long magnitude = std::llabs(static_cast<long long>(number));
  std::string code(2, '0');
  code[0] = static_cast<char>('0' + magnitude / 10 % 10);
  code[1] = static_cast<char>('0' + magnitude % 10);
  return code;
}

int decodeRecordKey(std::span<const unsigned char> data, RecordKey& key) {
  const std::size_t length = formatLength(data);
  if (length == std::string_view::npos) return kBadFormat;
  // Skips the NUL; since the NUL lies inside the data, at is at most its size and the subtraction
  // cannot wrap.
  const std::size_t at = length + 1;
  if (data.size() - at < 3) return kBeyondRecord;
  key.state = static_cast<char>(data[at]);
  key.code[0] = static_cast<char>(data[at + 1]);
  key.code[1] = static_cast<char>(data[at + 2]);
  return 0;
}

// A deleted state wins over any code, and fixed codes are tried before the numbered one, which
// must be exactly two characters. Example: state ' ' with code "EC" gives 6, which is kScaleItem.
int itemOfRecord(const RecordKey& key, std::string_view numberedRecordCode) {
  if (key.state == 'X' || key.state == 'x') return 0;
  const std::string_view code(key.code, 2);
  for (int item = 1; item < kNumberedItem; ++item) {
    if (code == itemCode(item)) return item;
  }
  if (numberedRecordCode.size() == 2 && code == numberedRecordCode) return kNumberedItem;
  return 0;
}

// A missing NUL leaves status_ set, and every later read returns it because nextItem checks it
// first.
RecordFields::RecordFields(std::span<const unsigned char> data, ByteOrder order)
    : data_(data), order_(order) {
  const std::size_t length = formatLength(data);
  if (length == std::string_view::npos) {
    status_ = kBadFormat;
    return;
  }
  format_ = std::string_view(reinterpret_cast<const char*>(data.data()), length);
  dataPos_ = length + 1;
}

// Tokens with count 000 are passed over by the loop; "002C " sets two items of type 'C'. Nothing
// is consumed here, because callers advance dataPos_ and itemsLeft_ only on success, so a failed
// read leaves the position unchanged.
int RecordFields::nextItem(char type, std::size_t size, const unsigned char*& bytes) {
  if (status_ != 0) return status_;
  while (itemsLeft_ == 0) {
    if (formatPos_ >= format_.size()) return kBeyondRecord;
    if (format_.size() - formatPos_ < 5) return kBadFormat;
    const std::string_view token = format_.substr(formatPos_, 5);
    if (!isDigit(token[0]) || !isDigit(token[1]) || !isDigit(token[2]) || !knownType(token[3]) ||
        token[4] != ' ') {
      return kBadFormat;
    }
    itemsLeft_ = static_cast<unsigned>((token[0] - '0') * 100 + (token[1] - '0') * 10 + (token[2] - '0'));
    itemType_ = token[3];
    formatPos_ += 5;
  }
  if (itemType_ != type) return kWrongFieldType;
  // The first test keeps the subtraction from wrapping.
  if (dataPos_ > data_.size() || data_.size() - dataPos_ < size) return kBeyondRecord;
  bytes = data_.data() + dataPos_;
  return 0;
}

int RecordFields::readFixed(char type, std::uint64_t& raw) {
  const std::size_t size = itemSize(type);
  const unsigned char* bytes = nullptr;
  if (const int status = nextItem(type, size, bytes); status != 0) return status;
  raw = decodeUnsigned(bytes, size, order_);
  dataPos_ += size;
  --itemsLeft_;
  return 0;
}

int RecordFields::readChar(char& value) {
  std::uint64_t raw = 0;
  if (const int status = readFixed('C', raw); status != 0) return status;
  value = static_cast<char>(raw);
  return 0;
}

int RecordFields::readInteger(std::int32_t& value) {
  std::uint64_t raw = 0;
  if (const int status = readFixed('I', raw); status != 0) return status;
  // Going through uint32 turns a set top bit into a negative value: raw 0xFFFFFFFF gives -1.
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
  return 0;
}

int RecordFields::readReal(float& value) {
  std::uint64_t raw = 0;
  if (const int status = readFixed('R', raw); status != 0) return status;
  // Reinterprets the bits: the bytes 33 33 cb 41 in little-endian order give 0x41CB3333, which is
  // 25.4f.
  const auto bits = static_cast<std::uint32_t>(raw);
  std::memcpy(&value, &bits, sizeof value);
  return 0;
}

// Asking for type 0 makes nextItem stop with kWrongFieldType at the current token, whose letter is
// returned without consuming an item; any other status, such as kBeyondRecord, passes through.
int RecordFields::nextType(char& type) {
  const unsigned char* bytes = nullptr;
  const int status = nextItem(0, 0, bytes);  // type 0 matches no item: only moves to the next token
  if (status == kWrongFieldType) {
    type = itemType_;
    return 0;
  }
  return status;
}

int RecordFields::readWord(std::int16_t& value) {
  std::uint64_t raw = 0;
  if (const int status = readFixed('W', raw); status != 0) return status;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
  return 0;
}

int RecordFields::readLogical(bool& value) {
  std::uint64_t raw = 0;
  if (const int status = readFixed('L', raw); status != 0) return status;
  // Any nonzero byte reads as true.
  value = raw != 0;
  return 0;
}

int RecordFields::readDouble(double& value) {
  std::uint64_t raw = 0;
  if (const int status = readFixed('D', raw); status != 0) return status;
  std::memcpy(&value, &raw, sizeof value);
  return 0;
}

int RecordFields::readText(std::string& value) {
  const unsigned char* bytes = nullptr;
  if (const int status = nextItem('S', 1, bytes); status != 0) return status;
  const std::size_t length = bytes[0];
  // nextItem already ensured one byte at dataPos_, so this subtraction cannot wrap; the length
  // byte counts the characters after it, 0..255.
  if (data_.size() - dataPos_ - 1 < length) return kBeyondRecord;
  std::size_t kept = length;
  while (kept > 0 && bytes[kept] == 1) --kept;  // bytes[1..length] are the text
  value.assign(reinterpret_cast<const char*>(bytes + 1), kept);
  // Advances past the full stored length, including any dropped padding bytes.
  dataPos_ += 1 + length;
  --itemsLeft_;
  return 0;
}

}  // namespace pc::zonedb
