/*
 * Tests a small vector that holds three ints inline and moves to the heap past that. Values must
 * survive copies, copy assignment, moves and move assignment at every size. Resize, assign and
 * comparison must agree with std::vector.
 */
#include "inline_vector.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Small = results::InlineVector<int, 3>;

// Copying into a std::vector lets EXPECT_EQ compare and print the contents.
std::vector<int> asVector(const Small& v) { return {v.begin(), v.end()}; }

// Sizes within and beyond the inline room: copies and moves keep the values and leave the
// source usable, whichever storage either side had.
TEST(InlineVector, CopiesAndMovesAcrossInlineAndHeapStorage) {
  // 0, 1 and 3 fit inline, 3 filling the room exactly, while 4 and 9 need the heap.
  for (std::size_t n : {0u, 1u, 3u, 4u, 9u}) {
    Small a;
    std::vector<int> expected;
    for (std::size_t i = 0; i < n; ++i) {
      // Values 1, 11, 21, ... are distinct, so a wrong order shows.
      a.push_back(static_cast<int>(10 * i + 1));
      expected.push_back(static_cast<int>(10 * i + 1));
    }
    EXPECT_EQ(asVector(a), expected) << n;
    Small copy(a);
    EXPECT_EQ(asVector(copy), expected) << n;
    Small target{7, 8, 9, 10, 11};  // on the heap before it is assigned to
    target = copy;
    EXPECT_EQ(asVector(target), expected) << n;
    Small moved(std::move(copy));
    EXPECT_EQ(asVector(moved), expected) << n;
    // The moved-from vector must be empty yet still take a push_back.
    EXPECT_TRUE(copy.empty());
    copy.push_back(5);
    EXPECT_EQ(asVector(copy), std::vector<int>{5});
    Small small{1};
    small = std::move(moved);
    EXPECT_EQ(asVector(small), expected) << n;
    EXPECT_TRUE(small == expected);
    EXPECT_TRUE(a == small);
  }
}

TEST(InlineVector, ResizeAndAssign) {
  Small v(2, 4);
  EXPECT_EQ(asVector(v), (std::vector<int>{4, 4}));
  // Growing past three fills the new places with 1.
  v.resize(5, 1);
  EXPECT_EQ(asVector(v), (std::vector<int>{4, 4, 1, 1, 1}));
  v.resize(1);
  EXPECT_EQ(asVector(v), std::vector<int>{4});
  // Without a value the new ints are value-initialised to 0.
  v.resize(3);
  EXPECT_EQ(asVector(v), (std::vector<int>{4, 0, 0}));
  const std::vector<int> source = {3, 2, 1, 0};
  v.assign(source.begin(), source.end());
  EXPECT_EQ(asVector(v), source);
  v.assign(2, 6);
  EXPECT_EQ(asVector(v), (std::vector<int>{6, 6}));
  EXPECT_FALSE(v == source);
}

}  // namespace
