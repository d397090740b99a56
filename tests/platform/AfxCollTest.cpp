/*
 * Exercises CArray with int and std::string elements: resizing, inserts and removals at positions,
 * appends and inserts whose source is the array itself, and bad indexes that throw instead of
 * touching memory. Items copies the live contents into a std::vector so each state is compared
 * whole.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mfc/AfxColl.h"

namespace {

// GetData points at GetSize contiguous elements, so these two pointers span exactly the live
// contents.
std::vector<int> Items(const CArray<int, int>& a) { return std::vector<int>(a.GetData(), a.GetData() + a.GetSize()); }

TEST(CArrayTest, GrowShrinkAndEdit) {
  CArray<int, int> a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Add(1), 0);
  EXPECT_EQ(a.Add(2), 1);
  a.SetSize(4);
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 0, 0})) << "new elements are zero";
  // Two copies of 9 go in before index 1, moving 2, 0, 0 two places right.
  a.InsertAt(1, 9, 2);
  EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2, 0, 0}));
  a.RemoveAt(0, 3);
  EXPECT_EQ(Items(a), (std::vector<int>{2, 0, 0}));
  // The array has three elements here, so index 5 first grows it to five with zeros, then 7 goes
  // in at the end.
  a.InsertAt(5, 7);
  EXPECT_EQ(Items(a), (std::vector<int>{2, 0, 0, 0, 0, 7})) << "an index past the end grows first";
  a.SetAt(1, 4);
  a[2] = 5;
  a.ElementAt(3) = 6;
  a.SetAtGrow(7, 8);
  EXPECT_EQ(Items(a), (std::vector<int>{2, 4, 5, 6, 0, 7, 0, 8}));
  EXPECT_EQ(a.GetCount(), 8);
  EXPECT_EQ(a.GetUpperBound(), 7);
  a.SetSize(2);
  EXPECT_EQ(Items(a), (std::vector<int>{2, 4}));
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArrayTest, CopyAppendAndInsertArray) {
  CArray<std::string, const std::string&> a, b;
  a.Add("a");
  b.Add("b");
  b.Add("c");
  EXPECT_EQ(a.Append(b), 1);
  // Append returns the old size, where the new items start: 1 above, 3 here.
  EXPECT_EQ(a.Append(a), 3) << "appending itself doubles it";
  ASSERT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a[5], "c");
  a.InsertAt(1, &b);
  EXPECT_EQ(a[1], "b");
  EXPECT_EQ(a.GetSize(), 8);
  b.Copy(a);
  EXPECT_EQ(b.GetSize(), 8);
  // The argument refers into the array's own storage, which the insert shifts; the expected value
  // is the one from before the shift.
  a.InsertAt(0, a[2]);  // an element of the array itself
  EXPECT_EQ(a[0], "c");
}

TEST(CArrayTest, BadIndexThrowsInsteadOfCorrupting) {
  CArray<int, int> a;
  a.Add(1);
  EXPECT_THROW(a.GetAt(1), std::out_of_range);
  EXPECT_THROW(a[-1], std::out_of_range);
  EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
  EXPECT_THROW(a.RemoveAt(-1), std::out_of_range);
  EXPECT_THROW(a.SetSize(-1), std::invalid_argument);
  // None of the failed calls changed the single element.
  EXPECT_EQ(a.GetSize(), 1);
}

}  // namespace
