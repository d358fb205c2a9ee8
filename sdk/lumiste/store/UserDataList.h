#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lumiste {

struct UserDataEntry
{
  std::uint32_t appId = 0;
  std::vector<std::uint8_t> bytes;
};

// An entity's user data, one entry per application: a list in one block with its count, one
// word in the entity where a vector took three. An import gives every entity one entry (its
// link to the source's object), and a scene holds tens of thousands of entities.
class UserDataList
{
public:
  using value_type = UserDataEntry;

  UserDataList() = default;
  UserDataList(const UserDataList& other)
  {
    reserve(other.size());
    for (const UserDataEntry& e : other)
      push_back(e);
  }
  UserDataList(UserDataList&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
  UserDataList& operator=(const UserDataList& other)
  {
    if (this != &other)
      *this = UserDataList(other);
    return *this;
  }
  UserDataList& operator=(UserDataList&& other) noexcept
  {
    if (this != &other) {
      clear();
      m_block = std::exchange(other.m_block, nullptr);
    }
    return *this;
  }
  ~UserDataList() { clear(); }

  std::size_t size() const { return m_block ? m_block->size : 0; }
  bool empty() const { return size() == 0; }
  UserDataEntry* begin() { return m_block ? m_block->entries() : nullptr; }
  UserDataEntry* end() { return begin() + size(); }
  const UserDataEntry* begin() const { return m_block ? m_block->entries() : nullptr; }
  const UserDataEntry* end() const { return begin() + size(); }
  const UserDataEntry& at(std::size_t i) const
  {
    if (i >= size())
      throw std::out_of_range("user data entry");
    return begin()[i];
  }

  void push_back(UserDataEntry entry)
  {
    if (size() == capacity())
      reserve(size() + 1);
    new (end()) UserDataEntry(std::move(entry));
    ++m_block->size;
  }
  // Takes out the entries from `first` to `last`, keeping the others in order.
  void erase(UserDataEntry* first, UserDataEntry* last)
  {
    UserDataEntry* const kept = std::move(last, end(), first);
    for (UserDataEntry* e = kept; e != end(); ++e)
      e->~UserDataEntry();
    if (m_block)
      m_block->size = std::uint32_t(kept - begin());
  }
  // n entries like `entry`, for a reader to fill.
  void assign(std::size_t n, const UserDataEntry& entry)
  {
    clear();
    reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      push_back(entry);
  }
  void clear()
  {
    if (!m_block)
      return;
    for (UserDataEntry& e : *this)
      e.~UserDataEntry();
    ::operator delete(m_block);
    m_block = nullptr;
  }

private:
  struct Block
  {
    std::uint32_t size;
    std::uint32_t capacity;
    UserDataEntry* entries() { return reinterpret_cast<UserDataEntry*>(this + 1); }
  };
  static_assert(sizeof(Block) % alignof(UserDataEntry) == 0, "the entries follow the count");

  std::size_t capacity() const { return m_block ? m_block->capacity : 0; }
  // Room for n entries exactly: lists hold one or two.
  void reserve(std::size_t n)
  {
    if (n <= capacity() || n == 0)
      return;
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + n * sizeof(UserDataEntry)));
    block->size = 0;
    block->capacity = std::uint32_t(n);
    for (UserDataEntry& e : *this)
      new (block->entries() + block->size++) UserDataEntry(std::move(e));
    clear();
    m_block = block;
  }

  Block* m_block = nullptr;
};

// One entry per application: a second write replaces the first.
inline void setUserDataEntry(UserDataList& list, std::uint32_t appId, std::vector<std::uint8_t> bytes)
{
  for (UserDataEntry& e : list)
    if (e.appId == appId) {
      e.bytes = std::move(bytes);
      return;
    }
  list.push_back(UserDataEntry{appId, std::move(bytes)});
}

// Null when the application left nothing there.
inline const UserDataEntry* findUserDataEntry(const UserDataList& list, std::uint32_t appId)
{
  for (const UserDataEntry& e : list)
    if (e.appId == appId)
      return &e;
  return nullptr;
}

} // namespace lumiste
