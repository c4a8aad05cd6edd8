/*
 * Keeps one process-wide table of frames, each a view matrix with its inverse plus the matrices
 * that relate it to the tool view frame. defineView fills an entry either as an identity or from a
 * view file. updateRelativeMatrices and scaleView first load the machine frame on demand, then
 * recompute the relative matrices. When the view frame itself changes, every defined and loaded
 * frame is recomputed. resetFrameTable returns every entry to its default state.
 */
#include "tool/frame_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "env/diagnostic_channels.h"
#include "env/path_expander.h"
#include "env/work_zone.h"
#include "fileio/memory_files.h"
#include "platform/platform.h"
#include "tool/file_names.h"
#include "tool/view_file.h"

namespace pc {

namespace {

bool validIndex(int index) { return index >= 0 && index < kFrameCount; }

// A bounded copy: longer names are cut to the field.
void copyName(std::array<char, kFrameNameSize>& field, const char* name) {
  // The length is capped at one less than the field so that the terminating NUL written below
  // always fits.
  const std::size_t length = std::min(std::strlen(name), kFrameNameSize - 1);
  std::memcpy(field.data(), name, length);
  field[length] = '\0';
}

void storeName(Frame& frame, const char* name) { copyName(frame.name, name); }

void makeIdentity(Frame& frame, const char* name) {
  // An identity frame is its own inverse, so both matrices are set alike and no file is read.
  frame.mat = identityMatrix();
  frame.inv_mat = identityMatrix();
  frame.defined = true;
  frame.loaded = true;
  frame.matIsIdentity = true;
  storeName(frame, name);
}

// The machine axis system file's name, expanded as a 512-character name.
std::array<char, kFrameNameSize> machineFileName() {
  std::array<char, kFrameNameSize> name{};
  copyName(name, expandedName(fileKindName(kMachineAxisSystemFile), kFrameNameSize).name.c_str());
  return name;
}

// Reads frame `frame` from the view file `name`. A file that cannot be read
// leaves the frame as it was.
int readFrame(Frame& frame, const char* name) {
  // A name with no file fails at once, without a warning, and leaves the frame untouched.
  if (!fileExists(name)) return -1;
  // Memory-backed bytes first, so that the reader can be driven without
  // the disk; a directory, FIFO or device is refused like an unreadable file.
  platform::File stream;
  platform::FileMode mode;
  mode.translation = platform::Translation::Text;
  mode.kinds = platform::FileKinds::RegularOnly;
  // The platform open is tried only when no memory file is registered under this name.
  if (!fileio::openMemoryFile(name, stream)) stream.open(name, mode);
  if (!stream.isOpen()) {
    warning(std::string("cannot open ") + name);
    return -1;
  }
  const std::optional<ViewMatrices> view = readViewStream(stream);
  if (!view) {
    warning(std::string("read error ") + name);
    return -1;
  }
  frame.mat = view->mat;
  frame.inv_mat = view->inv_mat;
  frame.loaded = true;
  // Recorded so that callers can skip multiplying by an identity matrix.
  frame.matIsIdentity = isIdentity(frame.mat);
  frame.defined = true;
  return 0;
}

void relativeMatrices(Frame& frame, const Frame& view) {
  // Both products are taken against the tool view frame: matlec is this frame's matrix times the
  // view's inverse, and matecr is the view's matrix times this frame's inverse.
  frame.matlec = multiply(frame.mat, view.inv_mat);
  frame.matecr = multiply(view.mat, frame.inv_mat);
  frame.matlecIsIdentity = isIdentity(frame.matlec);
}

void relativeMatricesOnly(int index) {
  auto& table = frameTable();
  const Frame& view = table[kToolViewFrame];
  // A change to the view frame changes every frame's relation to it, so all defined and loaded
  // frames are recomputed, the view frame included.
  if (index == kToolViewFrame) {
    for (int g = kFrameCount - 1; g >= 0; --g) {
      Frame& frame = table[static_cast<std::size_t>(g)];
      if (frame.defined && frame.loaded) relativeMatrices(frame, view);
    }
  } else if (view.loaded) {
    relativeMatrices(table[static_cast<std::size_t>(index)], view);
  }
}

}  // namespace

std::array<Frame, kFrameCount>& frameTable() {
  // The table is a function-local static, so it is built on first use.
  static std::array<Frame, kFrameCount> table;
  return table;
}

void resetFrameTable() { frameTable() = std::array<Frame, kFrameCount>{}; }

int defineView(int index, const char* name) {
  if (!validIndex(index) || name == nullptr) return -1;
  Frame& frame = frameTable()[static_cast<std::size_t>(index)];
  // "CAO" and "CAD" need no file and always succeed.
  if (std::strcmp(name, "CAO") == 0 || std::strcmp(name, "CAD") == 0) {
    makeIdentity(frame, name);
    return 0;
  }
  // "MACHINE" stands for the machine axis system file; if that file does not exist, the frame
  // becomes an identity instead of failing.
  if (std::strcmp(name, "MACHINE") == 0) {
    const auto file = machineFileName();
    if (!fileExists(file.data())) {
      makeIdentity(frame, name);
      return 0;
    }
    return readFrame(frame, file.data());
  }
  return readFrame(frame, name);
}

void ensureMachineFrame() {
  Frame& machine = frameTable()[kMachineFrame];
  // The machine frame is loaded at most once; only resetFrameTable clears the flag.
  if (machine.loaded) return;
  const auto file = machineFileName();
  if (fileExists(file.data())) {
    // updateRelativeMatrices with kMachineFrame skips ensureMachineFrame, so this call does not
    // recurse.
    if (defineView(kMachineFrame, file.data()) == 0) updateRelativeMatrices(kMachineFrame);
  } else {
    makeIdentity(machine, file.data());
  }
}

void updateRelativeMatrices(int index) {
  if (!validIndex(index)) return;
  if (index != kMachineFrame) ensureMachineFrame();
  relativeMatricesOnly(index);
}

void scaleView(int index, double s) {
  if (!validIndex(index)) return;
  if (index != kMachineFrame) ensureMachineFrame();
  Frame& frame = frameTable()[static_cast<std::size_t>(index)];
  // The inverse is post-multiplied by scale s and the matrix pre-multiplied by 1/s, so the two
  // matrices stay inverses of each other.
  frame.inv_mat = multiply(frame.inv_mat, scaleMatrix(s));
  frame.mat = multiply(scaleMatrix(1.0 / s), frame.mat);
  relativeMatricesOnly(index);
}

}  // namespace pc
