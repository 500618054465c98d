// Large buffers (a whole table file, a million compounds) are touched once, front to back, right
// after they are reserved: asking the kernel for 2 MB pages spares it a fault per 4 KB page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace results {

// A hint only: nothing changes where the system does not take it.
void adviseLargePages(void* data, std::size_t bytes);

// For a program's start: the large buffers an analysis frees (a sort's keys, a curve's points)
// stay with the allocator for the next one, instead of going back to the system at once and
// being faulted and zeroed again page by page. Up to 256 MB of freed memory stays mapped.
void keepFreedBuffers();

template <class T>
void reserveLarge(std::vector<T>& v, std::size_t n) {
  v.reserve(n);
  adviseLargePages(v.data(), v.capacity() * sizeof(T));
}

inline void reserveLarge(std::string& s, std::size_t n) {
  s.reserve(n);
  adviseLargePages(s.data(), s.capacity());
}

}  // namespace results
