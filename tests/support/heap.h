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

}  // namespace Testing
