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

  const T* data() const { return m_values ? m_values->data() : nullptr; }
  std::size_t size() const { return m_values ? m_values->size() : 0; }
  bool empty() const { return size() == 0; }
  T operator[](std::size_t i) const { return (*m_values)[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  // Whether the two runs hold one block (for tests).
  bool sharesWith(const SharedRun& other) const { return m_values == other.m_values; }

private:
  // Points at the block's values, which keep their count, and owns the block.
  std::shared_ptr<const std::vector<T>> m_values;
};

extern template class SharedRun<std::uint16_t>;
extern template class SharedRun<std::uint32_t>;

} // namespace lumiste
