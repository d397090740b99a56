#pragma once
// CArray: the program's growable array, indexed by int. Elements live in one contiguous block
// (GetData). An index outside the array is a programming error: it throws std::out_of_range
// instead of touching memory that is not there.
#include <stdexcept>
#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  virtual ~CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }

  // New elements are value-initialised; elements past the new size are destroyed. The growth step
  // of MFC is accepted and ignored: the block grows geometrically.
  void SetSize(int newSize, int growBy = -1) {
    (void)growBy;
    if (newSize < 0) throw std::invalid_argument("CArray::SetSize: negative size");
    m_items.resize(static_cast<size_t>(newSize));
  }
  void FreeExtra() { m_items.shrink_to_fit(); }
  void RemoveAll() { m_items.clear(); }

  const TYPE& GetAt(int index) const { return m_items.at(Checked(index)); }
  TYPE& GetAt(int index) { return m_items.at(Checked(index)); }
  void SetAt(int index, ARG_TYPE element) { m_items.at(Checked(index)) = element; }
  TYPE& ElementAt(int index) { return m_items.at(Checked(index)); }
  const TYPE& ElementAt(int index) const { return m_items.at(Checked(index)); }
  TYPE& operator[](int index) { return ElementAt(index); }
  const TYPE& operator[](int index) const { return GetAt(index); }

  const TYPE* GetData() const { return m_items.data(); }
  TYPE* GetData() { return m_items.data(); }

  // Sets the element, growing the array when the index is past its end.
  void SetAtGrow(int index, ARG_TYPE element) {
    if (index < 0) throw std::out_of_range("CArray::SetAtGrow: negative index");
    if (index >= GetSize()) SetSize(index + 1);
    m_items[static_cast<size_t>(index)] = element;
  }
  // Returns the new element's index.
  int Add(ARG_TYPE element) {
    m_items.push_back(element);
    return GetUpperBound();
  }
  // Returns the index of the first appended element.
  int Append(const CArray& source) {
    int first = GetSize();
    if (&source == this) {
      std::vector<TYPE> copy(m_items);
      m_items.insert(m_items.end(), copy.begin(), copy.end());
    } else {
      m_items.insert(m_items.end(), source.m_items.begin(), source.m_items.end());
    }
    return first;
  }
  void Copy(const CArray& source) {
    if (&source != this) m_items = source.m_items;
  }

  // Inserts `count` copies before index; an index past the end grows the array up to it first.
  void InsertAt(int index, ARG_TYPE element, int count = 1) {
    if (index < 0 || count < 0) throw std::out_of_range("CArray::InsertAt: negative index or count");
    TYPE value(element);  // the element may live in this array
    if (index > GetSize()) SetSize(index);
    m_items.insert(m_items.begin() + index, static_cast<size_t>(count), value);
  }
  void InsertAt(int startIndex, const CArray* source) {
    if (!source) throw std::invalid_argument("CArray::InsertAt: null array");
    if (startIndex < 0) throw std::out_of_range("CArray::InsertAt: negative index");
    std::vector<TYPE> copy(source->m_items);
    if (startIndex > GetSize()) SetSize(startIndex);
    m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
  }
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count < 0 || count > GetSize() - index) {
      throw std::out_of_range("CArray::RemoveAt: range outside the array");
    }
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
  }

 private:
  static size_t Checked(int index) {
    if (index < 0) throw std::out_of_range("CArray: negative index");
    return static_cast<size_t>(index);
  }

  std::vector<TYPE> m_items;
};
