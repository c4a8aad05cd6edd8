// The program version, read back from the version section that the build
// places in the executable (cmake/VersionInfo.cmake writes it).
// The layout of our own section is in program_version.h.
#include "tool/program_version.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/platform.h"

namespace pc {

namespace {

constexpr std::string_view kSectionName = ".pcversion";
// The thirteen u32 fields of FixedVersionInfo take 13 × 4 = 52 bytes.
constexpr std::size_t kFixedBlockSize = 52;
// The strings start after the fixed block and the two u16 language and code-page fields at 52 and
// 54.
constexpr std::size_t kStringsOffset = 56;
// The build writes a few hundred bytes; anything much larger is not ours.
constexpr std::uint64_t kMaxSectionSize = 64 * 1024;
// A section of this ELF type holds no bytes in the file, so its offset cannot be read.
constexpr std::uint32_t kNoBitsSection = 8;
// The ELF escape value that means the real index of the section-name table is kept in entry 0 of
// the section table.
constexpr std::uint32_t kExtendedIndex = 0xFFFF;

// The same list serves two purposes: it is passed to the platform resource reader, and it filters
// the pairs of the ELF section.
constexpr std::array<std::string_view, 12> kStringNames = {
    "Comments",         "CompanyName",     "FileDescription", "FileVersion",
    "InternalName",     "LegalCopyright",  "LegalTrademarks", "OriginalFilename",
    "PrivateBuild",     "ProductName",     "ProductVersion",  "SpecialBuild"};

// Bounds-checked reads at absolute offsets of the file.
class FileBytes {
 public:
  explicit FileBytes(const std::string& name) {
    // If the open fails, size_ stays 0 and isOpen reports false.
    if (!in_.open(name, platform::FileMode{})) return;
    const std::optional<std::int64_t> end = in_.size();
    // A file whose size cannot be found is closed, so callers see it as unreadable.
    if (end) size_ = static_cast<std::uint64_t>(*end);
    else in_.close();
  }
  bool isOpen() const { return in_.isOpen(); }
  std::uint64_t size() const { return size_; }
  bool holds(std::uint64_t offset, std::uint64_t length) const {
    // Written as a subtraction so that offset + length cannot overflow. For example, with a size
    // of 100, holds(90, 10) is true and holds(90, 11) is false.
    return offset <= size_ && length <= size_ - offset;
  }
  // The section table and the names are read a few bytes at a time; a window
  // of the file kept in memory serves them without a seek and a read each.
  bool read(std::uint64_t offset, void* data, std::size_t length) {
    if (!holds(offset, length)) return false;
    // A request larger than the whole window bypasses it and reads the file directly.
    if (length > kWindowSize) return readFile(offset, data, length);
    if (offset < windowStart_ || offset + length > windowStart_ + window_.size()) {
      // Centred on the request: the names usually lie just before the table.
      windowStart_ = offset - std::min<std::uint64_t>(offset, kWindowSize / 2);
      // Near the end of the file the window is shorter than kWindowSize.
      window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, size_ - windowStart_)));
      if (!readFile(windowStart_, window_.data(), window_.size())) {
        // A failed fill empties the window, so a later request cannot match stale bytes.
        window_.clear();
        return false;
      }
    }
    std::memcpy(data, window_.data() + (offset - windowStart_), length);
    return true;
  }

 private:
  static constexpr std::size_t kWindowSize = 8 * 1024;

  bool readFile(std::uint64_t offset, void* data, std::size_t length) {
    // The error state is cleared before seeking, so that an earlier failed read does not make this
    // one fail too.
    in_.clearError();
    return in_.seek(static_cast<std::int64_t>(offset)) && in_.read(data, length) == length;
  }

  platform::File in_;
  std::uint64_t size_ = 0;
  std::vector<char> window_;
  std::uint64_t windowStart_ = 0;
};

// Integers of the ELF file in its own byte order.
struct ByteOrder {
  bool bigEndian = false;
  // Example: the bytes 34 12, read as 2 bytes in little-endian order, take p[1] first and give
  // 0x1234. In big-endian order they give 0x3412.
  std::uint64_t get(const unsigned char* p, int bytes) const {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const unsigned char b = bigEndian ? p[i] : p[bytes - 1 - i];
      v = (v << 8) | b;
    }
    return v;
  }
  std::uint16_t u16(const unsigned char* p) const { return static_cast<std::uint16_t>(get(p, 2)); }
  std::uint32_t u32(const unsigned char* p) const { return static_cast<std::uint32_t>(get(p, 4)); }
  std::uint64_t u64(const unsigned char* p) const { return get(p, 8); }
};

// Only the section-header fields this reader needs: the name offset in the string table, the type,
// the file offset, the size and the link.
struct SectionHeader {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t link = 0;
};

class ElfFile {
 public:
  explicit ElfFile(FileBytes& file) : file_(file) {}

  // Reads the file header; false when this is not a usable ELF file.
  bool open() {
    std::array<unsigned char, 64> header{};
    // The 16 identification bytes are read first, because the class byte decides how long the rest
    // of the header is.
    if (!file_.read(0, header.data(), 16)) return false;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return false;
    // Byte 4 is the ELF class (1 for 32-bit, 2 for 64-bit); byte 5 is the data encoding (1 for
    // little-endian, 2 for big-endian).
    if (header[4] != 1 && header[4] != 2) return false;
    if (header[5] != 1 && header[5] != 2) return false;
    wide_ = header[4] == 2;
    order_.bigEndian = header[5] == 2;
    if (!file_.read(0, header.data(), wide_ ? 64 : 52)) return false;
    const unsigned char* h = header.data();
    // These are the ELF header fields for the section table offset, the entry size, the entry
    // count and the section-name table index, at the 64-bit or 32-bit positions.
    std::uint64_t tableOffset = wide_ ? order_.u64(h + 40) : order_.u32(h + 32);
    entrySize_ = order_.u16(h + (wide_ ? 58 : 46));
    std::uint64_t count = order_.u16(h + (wide_ ? 60 : 48));
    std::uint32_t namesIndex = order_.u16(h + (wide_ ? 62 : 50));
    // An entry must be at least as large as the bytes that section() reads from it.
    if (tableOffset == 0 || entrySize_ < (wide_ ? 64u : 40u)) return false;
    tableOffset_ = tableOffset;
    // Large tables keep their real count and string table index in entry 0.
    if (count == 0 || namesIndex == kExtendedIndex) {
      SectionHeader first;
      // Entry 0 is read before count_ is known, which is why the beforeCount flag exists.
      if (!section(0, first, true)) return false;
      if (count == 0) count = first.size;
      if (namesIndex == kExtendedIndex) namesIndex = first.link;
    }
    // The table must fit in the bytes after its offset. For example, a file of 10000 bytes with
    // the table at 8000 and 64-byte entries allows at most 31 entries.
    if (count == 0 || count > (file_.size() - std::min(file_.size(), tableOffset)) / entrySize_) return false;
    count_ = count;
    if (namesIndex >= count_ || !section(namesIndex, names_)) return false;
    // The name table must have real bytes, and they must lie inside the file, before nameIs reads
    // from it.
    return names_.type != kNoBitsSection && file_.holds(names_.offset, names_.size);
  }

  std::optional<SectionHeader> find(std::string_view wanted) {
    for (std::uint64_t i = 0; i < count_; ++i) {
      SectionHeader s;
      // An unreadable entry ends the search as if the section were absent.
      if (!section(i, s)) return std::nullopt;
      if (nameIs(s.name, wanted)) return s;
    }
    return std::nullopt;
  }

  const ByteOrder& order() const { return order_; }

 private:
  bool section(std::uint64_t index, SectionHeader& out, bool beforeCount = false) {
    if (!beforeCount && index >= count_) return false;
    std::array<unsigned char, 64> raw{};
    const std::size_t size = wide_ ? 64 : 40;
    // Rejects an index whose byte offset would overflow 64 bits.
    if (index > (std::numeric_limits<std::uint64_t>::max() - tableOffset_) / entrySize_) return false;
    if (!file_.read(tableOffset_ + index * entrySize_, raw.data(), size)) return false;
    const unsigned char* p = raw.data();
    out.name = order_.u32(p);
    out.type = order_.u32(p + 4);
    // In ELF64 the offset, size and link sit at 24, 32 and 40; in ELF32 they sit at 16, 20 and 24.
    out.offset = wide_ ? order_.u64(p + 24) : order_.u32(p + 16);
    out.size = wide_ ? order_.u64(p + 32) : order_.u32(p + 20);
    out.link = order_.u32(p + (wide_ ? 40 : 24));
    return true;
  }

  // True when the string table holds exactly `wanted` followed by NUL at
  // `offset`.
  bool nameIs(std::uint32_t offset, std::string_view wanted) {
    // The name and its terminating NUL must both lie inside the string table.
    if (offset >= names_.size || names_.size - offset < wanted.size() + 1) return false;
    std::array<char, 64> text{};
    // Only names of up to 63 characters can be matched; ".pcversion" fits.
    if (wanted.size() + 1 > text.size()) return false;
    if (!file_.read(names_.offset + offset, text.data(), wanted.size() + 1)) return false;
    return std::string_view(text.data(), wanted.size()) == wanted && text[wanted.size()] == '\0';
  }

  FileBytes& file_;
  ByteOrder order_;
  bool wide_ = false;
  std::uint64_t tableOffset_ = 0;
  std::uint64_t entrySize_ = 0;
  std::uint64_t count_ = 0;
  SectionHeader names_;
};

bool isPredefinedName(std::string_view name) {
  for (const std::string_view n : kStringNames) {
    if (n == name) return true;
  }
  return false;
}

void readStrings(const std::string& data, const ByteOrder& order,
                 std::map<std::string, std::string>& strings) {
  // A section of 52 to 55 bytes still yields the fixed block, but no strings.
  if (data.size() < kStringsOffset) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  char prefix[32];
  // Example: language 0x0409 and code page 1200 (0x04b0) give "\StringFileInfo\040904b0\".
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\",
                static_cast<unsigned>(order.u16(bytes + 52)), static_cast<unsigned>(order.u16(bytes + 54)));
  const std::string_view all(data);
  std::size_t pos = kStringsOffset;
  while (pos < all.size()) {
    const std::size_t nameEnd = all.find('\0', pos);
    // An empty name ends the list, and so does a name with no NUL after it.
    if (nameEnd == std::string_view::npos || nameEnd == pos) return;
    const std::size_t valueEnd = all.find('\0', nameEnd + 1);
    if (valueEnd == std::string_view::npos) return;  // a cut pair is dropped
    const std::string_view name = all.substr(pos, nameEnd - pos);
    // Other names are stepped over without being stored. A repeated name keeps its last value.
    if (isPredefinedName(name)) {
      strings[prefix + std::string(name)] = std::string(all.substr(nameEnd + 1, valueEnd - nameEnd - 1));
    }
    pos = valueEnd + 1;
  }
}

}  // namespace

int readVersionInfo(const char* file, std::map<std::string, std::string>& strings,
                    FixedVersionInfo& fixed) {
  // Both outputs start empty and zeroed, so early returns leave no values from a previous call.
  strings.clear();
  fixed = FixedVersionInfo{};
  std::string name;
  if (file != nullptr) {
    name = file;
  } else {
    const auto own = platform::executablePath();
    if (!own) return kVersionNoFileName;
    name = *own;
  }

  // Where the system keeps a version resource of its own, the build puts
  // the version there and the system reads it.
  std::array<std::uint32_t, 13> nativeFixed{};
  const std::vector<std::string> names(kStringNames.begin(), kStringNames.end());
  // The platform reader is tried first; only NotNative falls through to the ELF path below.
  switch (platform::readVersionResource(name, names, nativeFixed, strings)) {
    case platform::VersionResource::Found:
      // A resource whose block lacks the signature is treated as damaged, and any strings already
      // read are dropped.
      if (nativeFixed[0] != kFixedVersionSignature) {
        strings.clear();
        return kVersionDamaged;
      }
      fixed = FixedVersionInfo{nativeFixed[0], nativeFixed[1], nativeFixed[2],  nativeFixed[3],  nativeFixed[4],
                               nativeFixed[5], nativeFixed[6], nativeFixed[7],  nativeFixed[8],  nativeFixed[9],
                               nativeFixed[10], nativeFixed[11], nativeFixed[12]};
      return kVersionOk;
    case platform::VersionResource::Missing:
      return kVersionMissing;
    case platform::VersionResource::Unreadable:
      return kVersionUnreadable;
    case platform::VersionResource::NotNative:
      break;
  }

  FileBytes bytes(name);
  if (!bytes.isOpen()) return kVersionUnreadable;
  ElfFile elf(bytes);
  if (!elf.open()) return kVersionNotElf;
  const auto section = elf.find(kSectionName);
  if (!section) return kVersionMissing;
  // The section must carry bytes in the file, hold at least the fixed block, stay within
  // kMaxSectionSize and lie inside the file.
  if (section->type == kNoBitsSection || section->size < kFixedBlockSize ||
      section->size > kMaxSectionSize || !bytes.holds(section->offset, section->size)) {
    return kVersionDamaged;
  }
  std::string data(static_cast<std::size_t>(section->size), '\0');
  if (!bytes.read(section->offset, data.data(), data.size())) return kVersionDamaged;

  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const ByteOrder& order = elf.order();
  FixedVersionInfo block;
  std::uint32_t* fields[] = {&block.signature,     &block.structureVersion, &block.fileVersionHigh,
                             &block.fileVersionLow, &block.productVersionHigh, &block.productVersionLow,
                             &block.fileFlagsMask,  &block.fileFlags,        &block.fileOs,
                             &block.fileType,       &block.fileSubtype,      &block.fileDateHigh,
                             &block.fileDateLow};
  // Field i is read at byte 4 × i. The size check above guarantees all 52 bytes are present.
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = order.u32(p + 4 * i);
  if (block.signature != kFixedVersionSignature) return kVersionDamaged;
  fixed = block;
  // The fixed block is stored before the strings are parsed, so a badly formed string list still
  // leaves a valid block.
  readStrings(data, order, strings);
  return kVersionOk;
}

std::uint32_t programVersion() {
  std::map<std::string, std::string> strings;
  FixedVersionInfo fixed;
  // For the smallest section shown in the header, the bytes 00 00 01 00 give 0x00010000, which is
  // version 1.0.
  return readVersionInfo(nullptr, strings, fixed) == kVersionOk ? fixed.productVersionHigh : 0;
}

}  // namespace pc
