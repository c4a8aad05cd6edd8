// CheckedArray: the growable list of the pocket model. It grows linearly by a
// fixed step (large steps, few reallocations), checks every read made through
// at(), and turns allocation failures and bad indices into the FatalReport
// instead of exceptions.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "base/fatal_report.h"

namespace pc {

template <typename T>
struct CheckedArray {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::int32_t growStep = 100;
  T* data = nullptr;

  CheckedArray(std::int32_t initialCapacity, std::int32_t step)
      : growStep(step < 1 ? 100 : step) {
    if (initialCapacity >= 1) {
      data = allocate(initialCapacity);
      if (data == nullptr) {
        FatalReport(kArraySourceName, kLineAllocAtConstruction, kMemoryAllocationFailure);
      }
      capacity = initialCapacity;
    }
  }
  CheckedArray(const CheckedArray&) = delete;
  CheckedArray& operator=(const CheckedArray&) = delete;
  CheckedArray(CheckedArray&& other) noexcept { swap(other); }
  CheckedArray& operator=(CheckedArray&& other) noexcept {
    if (this != &other) {
      clear();
      swap(other);
    }
    return *this;
  }
  ~CheckedArray() { release(data); }

  void append(const T& value) {
    if (data != nullptr && count < capacity) {
      data[count++] = value;
      return;
    }
    // Linear growth; an overflowing capacity counts as a failed allocation.
    T* grown = nullptr;
    std::int32_t newCapacity = 0;
    if (capacity <= std::numeric_limits<std::int32_t>::max() - growStep) {
      newCapacity = capacity + growStep;
      grown = allocate(newCapacity);
    }
    if (grown == nullptr) {
      FatalReport(kArraySourceName, kLineAllocAtGrowth, kMemoryAllocationFailure);
    }
    for (std::int32_t i = 0; i < count; ++i) grown[i] = data[i];
    grown[count++] = value;
    release(data);
    data = grown;
    capacity = newCapacity;
  }

  // append() of values[0..n-1] in turn, growing at most once: the capacity
  // reached is the one the single appends would have reached.
  void appendRange(const T* values, std::int32_t n) {
    if (n <= 0) return;
    if (data == nullptr || n > capacity - count) {
      const std::int64_t need = static_cast<std::int64_t>(count) + n - capacity;
      const std::int64_t steps = (need + growStep - 1) / growStep;
      const std::int64_t wanted = capacity + steps * growStep;
      T* grown = wanted <= std::numeric_limits<std::int32_t>::max() ? allocate(static_cast<std::int32_t>(wanted)) : nullptr;
      if (grown == nullptr) {
        FatalReport(kArraySourceName, kLineAllocAtGrowth, kMemoryAllocationFailure);
      }
      for (std::int32_t i = 0; i < count; ++i) grown[i] = data[i];
      release(data);
      data = grown;
      capacity = static_cast<std::int32_t>(wanted);
    }
    for (std::int32_t i = 0; i < n; ++i) data[count + i] = values[i];
    count += n;
  }

  const T& at(std::int32_t i) const {
    if (i < 0 || i >= count) FatalReport(kArraySourceName, kLineInvalidIndex, kInvalidArrayIndex);
    return data[i];
  }
  T& at(std::int32_t i) {
    if (i < 0 || i >= count) FatalReport(kArraySourceName, kLineInvalidIndex, kInvalidArrayIndex);
    return data[i];
  }

  // Empties the list but keeps its block, so a cached list refills without
  // reallocating.
  void reset() { count = 0; }

  void clear() {
    release(data);
    data = nullptr;
    count = 0;
    capacity = 0;
  }

 private:
  CheckedArray() = default;
  void swap(CheckedArray& other) noexcept {
    std::swap(count, other.count);
    std::swap(capacity, other.capacity);
    std::swap(growStep, other.growStep);
    std::swap(data, other.data);
  }
  static T* allocate(std::int32_t slots) {
    if (static_cast<std::uint64_t>(slots) > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
      return nullptr;
    }
    const std::size_t n = static_cast<std::size_t>(slots);
    // Slots beyond `count` are never read, so plain elements are not
    // initialised: the large outline lists then cost no more pages than
    // their points fill.
    if constexpr (kPlain) {
      return static_cast<T*>(::operator new(n * sizeof(T), std::nothrow));
    } else {
      return new (std::nothrow) T[n]();
    }
  }
  static void release(T* block) {
    if constexpr (kPlain) {
      ::operator delete(block);
    } else {
      delete[] block;
    }
  }
  static constexpr bool kPlain = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
};

}  // namespace pc
