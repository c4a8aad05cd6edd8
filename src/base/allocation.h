// Running out of memory has one answer in this program: the boxed report and
// status 1. The program's own objects and blocks come from nothrow new and
// report at the place that asked; the growth of standard containers reaches
// the same report through the new-handler that main installs, so no
// std::bad_alloc ever leaves an allocation.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace pc {

// Source name of the report when a standard container could not grow.
inline constexpr const char* kHeapSourceName = "heap";

// Ends the run with the boxed "Memory Allocation Failure" report naming `where`.
[[noreturn]] void allocationFailure(const char* where);

// Makes allocation failures anywhere end in the boxed report instead of an
// exception; called once, first thing in main.
void installAllocationPolicy();

// A new T, or the report naming `where`.
template <typename T, typename... Args>
std::unique_ptr<T> makeOrReport(const char* where, Args&&... args) {
  std::unique_ptr<T> made(new (std::nothrow) T(std::forward<Args>(args)...));
  if (!made) allocationFailure(where);
  return made;
}

// A block of `n` default-initialised T (left unset for plain types), or the
// report naming `where`.
template <typename T>
std::unique_ptr<T[]> makeBlockOrReport(const char* where, std::size_t n) {
  std::unique_ptr<T[]> made(new (std::nothrow) T[n]);
  if (!made) allocationFailure(where);
  return made;
}

}  // namespace pc
