#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <new>
#include <utility>

#include "kit/HxAlloc.h"
#include "kit/HxError.h"

// The kit's doubly linked list. Each item lives in a node of its own, allocated by the
// kit allocator: items never move, so pointers and iterators to an item stay valid until
// that item is erased, and items may be inserted or erased anywhere while the list is
// walked. Allocation failure throws HxError 9 and leaves the list as it was; asking an
// empty list for its first or last item throws HxError_InvalidIndex.
template <class T>
class HxList
{
  struct Link
  {
    Link* prev;
    Link* next;
  };
  struct Node : Link
  {
    template <class... Args>
    explicit Node(Args&&... args) : value(std::forward<Args>(args)...)
    {}
    T value;
  };

  template <class V, class L>
  class Iter
  {
  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;

    Iter() = default;
    explicit Iter(L* link) : m_link(link) {}
    template <class V2, class L2>
    Iter(const Iter<V2, L2>& other) : m_link(other.link()) // a const iterator from a mutable one
    {}
    reference operator*() const { return static_cast<Node*>(const_cast<Link*>(m_link))->value; }
    pointer operator->() const { return &**this; }
    Iter& operator++()
    {
      m_link = m_link->next;
      return *this;
    }
    Iter operator++(int)
    {
      Iter was = *this;
      ++*this;
      return was;
    }
    Iter& operator--()
    {
      m_link = m_link->prev;
      return *this;
    }
    Iter operator--(int)
    {
      Iter was = *this;
      --*this;
      return was;
    }
    template <class V2, class L2>
    bool operator==(const Iter<V2, L2>& other) const
    {
      return m_link == other.link();
    }
    template <class V2, class L2>
    bool operator!=(const Iter<V2, L2>& other) const
    {
      return m_link != other.link();
    }
    L* link() const { return m_link; }

  private:
    L* m_link = nullptr;
  };

public:
  using size_type = unsigned int;
  using value_type = T;
  using iterator = Iter<T, Link>;
  using const_iterator = Iter<const T, const Link>;

  HxList() = default;
  HxList(std::initializer_list<T> items)
  {
    for (const T& item : items)
      push_back(item);
  }
  HxList(const HxList& other)
  {
    for (const T& item : other)
      push_back(item);
  }
  HxList(HxList&& other) noexcept { takeOver(other); }
  ~HxList() { clear(); }

  HxList& operator=(const HxList& other)
  {
    if (this != &other) {
      HxList copy(other);
      clear();
      takeOver(copy);
    }
    return *this;
  }
  HxList& operator=(HxList&& other) noexcept
  {
    if (this != &other) {
      clear();
      takeOver(other);
    }
    return *this;
  }

  size_type size() const { return m_size; }
  size_type length() const { return m_size; }
  bool empty() const { return m_size == 0; }
  bool isEmpty() const { return m_size == 0; }

  iterator begin() { return iterator(m_end.next); }
  iterator end() { return iterator(&m_end); }
  const_iterator begin() const { return const_iterator(m_end.next); }
  const_iterator end() const { return const_iterator(&m_end); }

  T& front() { return *iterator(firstLink()); }
  const T& front() const { return *const_iterator(firstLink()); }
  T& back() { return *iterator(lastLink()); }
  const T& back() const { return *const_iterator(lastLink()); }

  void push_back(const T& value) { insert(end(), value); }
  void push_front(const T& value) { insert(begin(), value); }
  template <class... Args>
  T& emplace_back(Args&&... args)
  {
    return *emplace(end(), std::forward<Args>(args)...);
  }

  // Inserts a copy of the value before `before` and answers the new item's position.
  iterator insert(const_iterator before, const T& value) { return emplace(before, value); }
  template <class... Args>
  iterator emplace(const_iterator before, Args&&... args)
  {
    void* block = hxrxAlloc(sizeof(Node));
    if (!block)
      throw HxError(kOutOfMemory);
    Node* node;
    try {
      node = new (block) Node(std::forward<Args>(args)...);
    } catch (...) {
      hxrxFree(block);
      throw;
    }
    Link* next = const_cast<Link*>(before.link());
    node->prev = next->prev;
    node->next = next;
    next->prev->next = node;
    next->prev = node;
    ++m_size;
    return iterator(node);
  }

  // Erases the item at `at` and answers the position of the item that followed it.
  iterator erase(const_iterator at)
  {
    Link* link = const_cast<Link*>(at.link());
    if (link == &m_end)
      throw HxError_InvalidIndex();
    Link* next = link->next;
    link->prev->next = next;
    next->prev = link->prev;
    --m_size;
    destroy(static_cast<Node*>(link));
    return iterator(next);
  }
  void pop_front() { erase(iterator(firstLink())); }
  void pop_back() { erase(iterator(lastLink())); }
  // Erases every item equal to the value; answers how many went.
  size_type remove(const T& value)
  {
    size_type removed = 0;
    for (iterator it = begin(); it != end();) {
      if (*it == value) {
        it = erase(it);
        ++removed;
      } else {
        ++it;
      }
    }
    return removed;
  }

  void clear()
  {
    Link* link = m_end.next;
    while (link != &m_end) {
      Link* next = link->next;
      destroy(static_cast<Node*>(link));
      link = next;
    }
    m_end.prev = m_end.next = &m_end;
    m_size = 0;
  }

  bool operator==(const HxList& other) const
  {
    if (m_size != other.m_size)
      return false;
    for (const_iterator a = begin(), b = other.begin(); a != end(); ++a, ++b)
      if (!(*a == *b))
        return false;
    return true;
  }
  bool operator!=(const HxList& other) const { return !(*this == other); }

private:
  static void destroy(Node* node)
  {
    node->~Node();
    hxrxFree(node);
  }
  Link* firstLink() const
  {
    if (empty())
      throw HxError_InvalidIndex();
    return m_end.next;
  }
  Link* lastLink() const
  {
    if (empty())
      throw HxError_InvalidIndex();
    return m_end.prev;
  }
  // Takes the other list's items; the other list is left empty.
  void takeOver(HxList& other) noexcept
  {
    if (other.empty())
      return;
    m_end.next = other.m_end.next;
    m_end.prev = other.m_end.prev;
    m_end.next->prev = &m_end;
    m_end.prev->next = &m_end;
    m_size = other.m_size;
    other.m_end.prev = other.m_end.next = &other.m_end;
    other.m_size = 0;
  }

  // The end sentinel: the last item's next and the first item's previous link.
  Link m_end{&m_end, &m_end};
  size_type m_size = 0;
};
