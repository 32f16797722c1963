// What the program holds on the heap, for tests that bound what an input may cost.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define QUENDRIX_SANITIZED_HEAP
#endif
#endif

namespace Testing {

// In bytes, at this moment.
inline std::size_t HeapInUse() {
#ifdef QUENDRIX_SANITIZED_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The bytes that the thread which makes it allocates while it lives; other threads' allocations are not counted.
// Counted only on the sanitizers' heap, which tells each allocation.
class ThreadAllocations {
 public:
  ThreadAllocations() {
    Counted();
    counted_ = &bytes_;
  }
  ~ThreadAllocations() { counted_ = nullptr; }
  ThreadAllocations(const ThreadAllocations&) = delete;
  ThreadAllocations& operator=(const ThreadAllocations&) = delete;

  static bool Counted() {
#ifdef QUENDRIX_SANITIZED_HEAP
    // The sanitizers take a pair of hooks or none.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Count, [](const volatile void*) {}) != 0;
    return installed;
#else
    return false;
#endif
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  static void Count(const volatile void*, std::size_t size) {
    if (counted_) *counted_ += size;
  }

  static inline thread_local std::size_t* counted_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace Testing
