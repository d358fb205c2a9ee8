#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lumiste {

// A run of values that never changes, held once however many arrays hold the same values: the
// shells of one shape give the same face list and the same vertex index wherever they lie, and
// a model repeats its shapes thousands of times. A run made while another of the same values is
// still held takes that one's block; a block goes once its last run does. Runs may be made,
// copied and let go on any thread.
template <class T>
class SharedRun
{
public:
  SharedRun() = default;
  explicit SharedRun(std::vector<T> values);
  SharedRun(const SharedRun&) = default;
  SharedRun& operator=(const SharedRun&) = default;
  SharedRun(SharedRun&& other) noexcept : m_values(std::move(other.m_values)), m_size(std::exchange(other.m_size, 0)) {}
  SharedRun& operator=(SharedRun&& other) noexcept
  {
    m_values = std::move(other.m_values);
    m_size = std::exchange(other.m_size, 0);
    return *this;
  }

  const T* data() const { return m_values.get(); }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T operator[](std::size_t i) const { return m_values.get()[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }
  // Whether the two runs hold one block (for tests).
  bool sharesWith(const SharedRun& other) const { return m_values == other.m_values; }

private:
  // Points at the block's first value and owns the block.
  std::shared_ptr<const T> m_values;
  std::size_t m_size = 0;
};

extern template class SharedRun<std::uint16_t>;
extern template class SharedRun<std::uint32_t>;

} // namespace lumiste
