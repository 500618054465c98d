// A vector of a few trivially copyable values kept inside the object, on the heap only beyond N:
// a table of a million compounds then costs no allocation per compound and model list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <vector>

namespace results {

// Capacity tells where the elements live: while capacity_ is N they are in inline_, and once it is
// larger heap_ points to a block of capacity_ elements. Size and capacity are kept in 32 bits.
template <class T, std::size_t N>
class InlineVector {
  // Elements are moved with std::copy and memcpy, assigned into a new T[] block and never
  // destroyed one by one, which only trivially copyable types allow.
  static_assert(std::is_trivially_copyable_v<T> && N > 0);

public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  InlineVector() noexcept {}
  InlineVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  InlineVector(std::size_t n, const T& value) { assign(n, value); }
  InlineVector(const InlineVector& other) { assign(other.begin(), other.end()); }
  InlineVector(InlineVector&& other) noexcept { take(other); }
  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) {
      // release also resets capacity_ to N, which take requires of its target.
      release();
      take(other);
    }
    return *this;
  }
  InlineVector& operator=(std::initializer_list<T> values) {
    assign(values.begin(), values.end());
    return *this;
  }
  ~InlineVector() { release(); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T* data() noexcept { return onHeap() ? heap_ : inline_; }
  const T* data() const noexcept { return onHeap() ? heap_ : inline_; }
  T* begin() noexcept { return data(); }
  T* end() noexcept { return data() + size_; }
  const T* begin() const noexcept { return data(); }
  const T* end() const noexcept { return data() + size_; }
  T& operator[](std::size_t i) noexcept { return data()[i]; }
  const T& operator[](std::size_t i) const noexcept { return data()[i]; }
  T& front() noexcept { return data()[0]; }
  const T& front() const noexcept { return data()[0]; }
  T& back() noexcept { return data()[size_ - 1]; }
  const T& back() const noexcept { return data()[size_ - 1]; }

  // Keeps the capacity and any heap block.
  void clear() noexcept { size_ = 0; }
  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }
  void resize(std::size_t n, const T& value = T()) {
    reserve(n);
    // Fills only the new tail. Growing from size 3 to 5 fills indices 3 and 4, while shrinking to
    // 2 gives the empty range [3, 3).
    std::fill(data() + size_, data() + std::max(n, std::size_t{size_}), value);
    size_ = static_cast<std::uint32_t>(n);
  }
  void assign(std::size_t n, const T& value) {
    clear();
    resize(n, value);
  }
  template <std::input_iterator It>
  void assign(It first, It last) {
    clear();
    reserve(static_cast<std::size_t>(std::distance(first, last)));
    for (; first != last; ++first) data()[size_++] = *first;
  }
  void push_back(const T& value) {
    // Doubles the capacity: with N 4, the fifth push moves the elements to a heap block of 8.
    if (size_ == capacity_) grow(std::size_t{capacity_} * 2);
    data()[size_++] = value;
  }

  friend bool operator==(const InlineVector& a, const InlineVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const InlineVector& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

private:
  bool onHeap() const noexcept { return capacity_ > N; }
  void grow(std::size_t n) {
    // The copy must come before release, because release frees the old block and resets capacity_,
    // and writing heap_ overwrites inline_ in the union.
    T* const bigger = new T[n];
    std::copy(begin(), end(), bigger);
    release();
    heap_ = bigger;
    capacity_ = static_cast<std::uint32_t>(n);
  }
  void release() noexcept {
    if (onHeap()) delete[] heap_;
    capacity_ = N;
  }
  // Leaves other empty; this must hold no heap block.
  void take(InlineVector& other) noexcept {
    size_ = other.size_;
    capacity_ = other.capacity_;
    // A heap block changes owner by pointer, while inline elements are copied bytewise.
    if (other.onHeap())
      heap_ = other.heap_;
    else
      std::memcpy(inline_, other.inline_, sizeof inline_);
    // other is left empty with inline capacity, so its destructor frees nothing.
    other.size_ = 0;
    other.capacity_ = N;
  }

  // inline_ is the union's active member from construction; heap_ is written only by grow.
  union {
    T inline_[N] = {};
    T* heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = N;
};

}  // namespace results
