#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace lumiste {

// A random-access iterator over a container read through its operator[] by position: for
// stores whose elements are made on reading (pooled points, packed face lists) rather than
// kept in one array. Reference is what operator[] gives: a value, or a reference into the
// store, which also gives the iterator an operator->.
template <class Container, class Reference>
class IndexedIterator
{
public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = std::remove_cv_t<std::remove_reference_t<Reference>>;
  using difference_type = std::ptrdiff_t;
  using pointer = std::conditional_t<std::is_reference<Reference>::value,
                                     std::add_pointer_t<std::remove_reference_t<Reference>>, void>;
  using reference = Reference;

  IndexedIterator() = default;
  IndexedIterator(const Container* container, std::size_t at) : m_container(container), m_at(at) {}

  reference operator*() const { return (*m_container)[m_at]; }
  template <class R = Reference, std::enable_if_t<std::is_reference<R>::value, int> = 0>
  pointer operator->() const
  {
    return &(*m_container)[m_at];
  }
  reference operator[](difference_type n) const { return (*m_container)[std::size_t(difference_type(m_at) + n)]; }

  IndexedIterator& operator++()
  {
    ++m_at;
    return *this;
  }
  IndexedIterator operator++(int)
  {
    IndexedIterator before = *this;
    ++m_at;
    return before;
  }
  IndexedIterator& operator--()
  {
    --m_at;
    return *this;
  }
  IndexedIterator& operator+=(difference_type n)
  {
    m_at = std::size_t(difference_type(m_at) + n);
    return *this;
  }
  IndexedIterator operator+(difference_type n) const { return IndexedIterator(*this) += n; }
  IndexedIterator operator-(difference_type n) const { return IndexedIterator(*this) += -n; }
  difference_type operator-(const IndexedIterator& other) const
  {
    return difference_type(m_at) - difference_type(other.m_at);
  }
  bool operator==(const IndexedIterator& other) const { return m_at == other.m_at; }
  bool operator!=(const IndexedIterator& other) const { return m_at != other.m_at; }
  bool operator<(const IndexedIterator& other) const { return m_at < other.m_at; }

private:
  const Container* m_container = nullptr;
  std::size_t m_at = 0;
};

} // namespace lumiste
