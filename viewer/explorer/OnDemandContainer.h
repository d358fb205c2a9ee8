#pragma once

#include <cstddef>
#include <memory>
#include <utility>

// A map or set made when the first item goes in: most of an explorer's items never index
// anything, and an empty container kept in each of tens of thousands of item records adds up.
// Reads of one never made answer as an empty container's would.
template <class Container>
class OnDemandContainer
{
public:
  using key_type = typename Container::key_type;
  using value_type = typename Container::value_type;
  using const_iterator = typename Container::const_iterator;

  OnDemandContainer() = default;
  OnDemandContainer(const OnDemandContainer& other) { *this = other; }
  OnDemandContainer(OnDemandContainer&&) noexcept = default;
  OnDemandContainer& operator=(const OnDemandContainer& other)
  {
    if (this != &other)
      m_items = other.empty() ? nullptr : std::make_unique<Container>(*other.m_items);
    return *this;
  }
  OnDemandContainer& operator=(OnDemandContainer&&) noexcept = default;

  bool empty() const { return !m_items || m_items->empty(); }
  std::size_t size() const { return m_items ? m_items->size() : 0; }
  std::size_t count(const key_type& key) const { return m_items ? m_items->count(key) : 0; }
  const_iterator begin() const { return held().cbegin(); }
  const_iterator end() const { return held().cend(); }
  const_iterator find(const key_type& key) const { return held().find(key); }
  // As the container's own: a key not held throws std::out_of_range.
  const auto& at(const key_type& key) const { return held().at(key); }

  auto& operator[](const key_type& key) { return made()[key]; }
  template <class... Args>
  auto emplace(Args&&... args)
  {
    return made().emplace(std::forward<Args>(args)...);
  }
  auto insert(const value_type& value) { return made().insert(value); }
  std::size_t erase(const key_type& key) { return m_items ? m_items->erase(key) : 0; }

private:
  const Container& held() const
  {
    static const Container none;
    return m_items ? *m_items : none;
  }
  Container& made()
  {
    if (!m_items)
      m_items = std::make_unique<Container>();
    return *m_items;
  }

  std::unique_ptr<Container> m_items;
};
