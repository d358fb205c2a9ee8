/*
 * Presents a node's own properties and its shared blocks as one sequence of alternating segments,
 * even ones own and odd ones blocks. The iterator walks one segment by pointer and calls settle()
 * at its end to find the next that is not empty. A null position marks the end, which is also what
 * end() settles to.
 */
#include "pxm/PropertyList.h"

PropertyBlock makePropertyBlock(std::vector<PropertyInfo> properties)
{
  return std::make_shared<const std::vector<PropertyInfo>>(std::move(properties));
}

PropertyList::const_iterator::const_iterator(const PropertyList* list, std::size_t segment)
    : m_list(list), m_segment(segment)
{
  settle();
}

// Moves on to the first property of the next segment that holds any; at the end, null.
void PropertyList::const_iterator::settle()
{
  for (; m_segment < m_list->segmentCount(); ++m_segment) {
    const auto [first, last] = m_list->segment(m_segment);
    if (first != last) {
      m_at = first;
      m_segmentEnd = last;
      return;
    }
  }
  m_at = nullptr;
  m_segmentEnd = nullptr;
}

PropertyList::const_iterator& PropertyList::const_iterator::operator++()
{
  if (++m_at == m_segmentEnd) {
    ++m_segment;
    settle();
  }
  return *this;
}

std::size_t PropertyList::size() const
{
  std::size_t count = m_ownSize;
  for (std::size_t i = 0; i < runCount(); ++i)
    count += (*m_runs)[i].block ? (*m_runs)[i].block->size() : 0;
  return count;
}

std::pair<const PropertyInfo*, const PropertyInfo*> PropertyList::segment(std::size_t index) const
{
  const std::size_t run = index / 2;
  if (index % 2 == 1) {
    const PropertyBlock& block = (*m_runs)[run].block;
    if (!block || block->empty())
      return {nullptr, nullptr};
    return {block->data(), block->data() + block->size()};
  }
  // With three own properties and one run whose ownBefore is 2, segment 0 is own 0 to 1, segment 1
  // the block and segment 2 own 2. This needs ownBefore never to decrease from run to run.
  const std::size_t first = run == 0 ? 0 : (*m_runs)[run - 1].ownBefore;
  const std::size_t last = run < runCount() ? (*m_runs)[run].ownBefore : m_ownSize;
  if (first == last)
    return {nullptr, nullptr};
  return {m_ownData + first, m_ownData + last};
}
