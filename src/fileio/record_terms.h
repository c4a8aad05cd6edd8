// The words of the record runtime that both its calls and the unit table
// beneath them use: statuses, the unit of standard output, how a unit is
// opened and what form its records take.
#pragma once

namespace pc::fileio {

inline constexpr int kIoOk = 0;
inline constexpr int kIoEnd = -1;
// Positive statuses, one per kind of failure.
inline constexpr int kIoErrorUnit = 1;    // unit not open, or not of the form/access the operation needs
inline constexpr int kIoErrorOpen = 2;    // the file could not be opened (or created)
inline constexpr int kIoErrorRecord = 3;  // damaged framing, a record shorter than asked, a line too long
inline constexpr int kIoErrorSystem = 4;  // the system failed a read, write, seek, flush, close or delete

// Unit -1 in a text write means standard output.
inline constexpr int kStandardOutputUnit = -1;

// Replace: the file may exist and is then emptied, as if deleted and made
// anew (see platform::replaceableInPlace).
enum class OpenDisposition { Old, New, Unknown, Replace };
enum class FileForm { Formatted, Unformatted };

}  // namespace pc::fileio
