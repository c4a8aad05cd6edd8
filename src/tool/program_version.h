// The program's own version, read at run time from its executable file.
// On Windows the build writes a real version resource, which the platform
// layer reads through the system; elsewhere the build places a version
// section of its own in the executable (cmake/VersionInfo.cmake).
//
// The executable is an ELF file; the section is found by its name,
// ".pcversion", through the section header table. Its contents, all numbers
// in the byte order of the ELF file:
//
// | offset | size | type       | meaning                                        |
// |--------|------|------------|------------------------------------------------|
// | 0      | 52   | 13 x u32   | fixed version block, fields in the order of    |
// |        |      |            | FixedVersionInfo; signature 0xFEEF04BD          |
// | 52     | 2    | u16        | language of the strings (0x0409)               |
// | 54     | 2    | u16        | code page of the strings (1200)                |
// | 56     | n    | char       | pairs "name\0value\0", ended by an empty name  |
// |        |      |            | ("\0") or by the end of the section            |
//
// Only the twelve predefined names are taken from the string pairs.
//
// The smallest section, version 1.0.0.0 and no strings (57 bytes,
// little-endian):
//   0     bd 04 ef fe  00 00 01 00  00 00 01 00  00 00 00 00   signature, 1.0, file 1.0 0.0
//   16    00 00 01 00  00 00 00 00  3f 00 00 00  00 00 00 00   product 1.0 0.0, mask, flags
//   32    00 00 00 00  01 00 00 00  00 00 00 00  00 00 00 00   system, type 1, subtype, date
//   48    00 00 00 00  09 04  b0 04  00                        date, 0x0409, 1200, no names
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pc {

// The 52-byte fixed version block, thirteen unsigned 32-bit fields.
struct FixedVersionInfo {
  std::uint32_t signature = 0;
  std::uint32_t structureVersion = 0;
  std::uint32_t fileVersionHigh = 0;
  std::uint32_t fileVersionLow = 0;
  std::uint32_t productVersionHigh = 0;
  std::uint32_t productVersionLow = 0;
  std::uint32_t fileFlagsMask = 0;
  std::uint32_t fileFlags = 0;
  std::uint32_t fileOs = 0;
  std::uint32_t fileType = 0;
  std::uint32_t fileSubtype = 0;
  std::uint32_t fileDateHigh = 0;
  std::uint32_t fileDateLow = 0;
};

inline constexpr std::uint32_t kFixedVersionSignature = 0xFEEF04BD;

// Results of readVersionInfo.
inline constexpr int kVersionOk = 0;
inline constexpr int kVersionNoFileName = 1;  // own file name not available
inline constexpr int kVersionUnreadable = 2;  // cannot open the file
inline constexpr int kVersionNotElf = 3;      // not an ELF file, or damaged headers
inline constexpr int kVersionMissing = 4;     // no version section
inline constexpr int kVersionDamaged = 5;     // section present but unusable

// 0 on success; `file` null means the running program's own file. The
// strings are keyed "\StringFileInfo\<language><code page>\<name>" (eight
// lower-case hexadecimal digits), for the twelve predefined names found.
int readVersionInfo(const char* file, std::map<std::string, std::string>& strings,
                    FixedVersionInfo& fixed);

// Product version high field (major * 65536 + minor), or 0 when unreadable.
std::uint32_t programVersion();

}  // namespace pc
