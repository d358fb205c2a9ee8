#include "HxSrRndNoGLSelectionArrays.h"

#include <vector>

namespace {

// Vertex positions are three floats.
constexpr std::uint32_t kVertexBytes = 12;

bool readIndex(const HxSrVisArrayWrapper& indexes, std::uint32_t k, std::uint32_t& index)
{
  switch (indexes.dataSize()) {
  case HxSrVisArrayWrapper::kDs16: index = indexes.dataAs<std::uint16_t>()[k]; return true;
  case HxSrVisArrayWrapper::kDs32: index = indexes.dataAs<std::uint32_t>()[k]; return true;
  default: return false;
  }
}

void takeName(HxSrVisArrayWrapper& array, std::vector<std::uint32_t>& names)
{
  if (array.bufferName())
    names.push_back(array.bufferName());
  array.setBufferName(0);
}

} // namespace

const HxSrVisArrayWrapper* HxSrRndNoGLSelectionArrays::deindexed(const HxBaseMetafileContainer* container,
                                                                 std::uint32_t vertexArray, std::uint32_t indexArray,
                                                                 const HxSrVisArrayWrapper& vertices,
                                                                 const HxSrVisArrayWrapper& indexes)
{
  const Key key{container, vertexArray, indexArray};
  auto it = m_deindexed.find(key);
  if (it != m_deindexed.end())
    return &it->second;
  if (vertices.dataSize() != HxSrVisArrayWrapper::kDs32)
    return nullptr;
  const std::uint32_t vertexCount = vertices.byteSize() / kVertexBytes;
  const float* source = vertices.dataAs<float>();
  std::vector<float> copy;
  copy.reserve(std::size_t(indexes.count()) * 3);
  for (std::uint32_t k = 0; k < indexes.count(); ++k) {
    std::uint32_t index = 0;
    // An index outside the vertex array would read past it: the draw is refused instead.
    if (!readIndex(indexes, k, index) || index >= vertexCount)
      return nullptr;
    copy.insert(copy.end(), source + 3 * std::size_t(index), source + 3 * std::size_t(index) + 3);
  }
  HxSrVisArrayWrapper array;
  array.setArray(HxSrVisArrayWrapper::kDepths, copy.data(), std::uint32_t(copy.size()), HxSrVisArrayWrapper::kDs32);
  return &(m_deindexed[key] = std::move(array));
}

const HxSrVisArrayWrapper& HxSrRndNoGLSelectionArrays::numbering(std::uint32_t vertices)
{
  if (m_numbering.count() >= vertices)
    return m_numbering;
  std::vector<float> values(vertices);
  for (std::uint32_t i = 0; i < vertices; ++i)
    values[i] = float(i / 3);
  takeName(m_numbering, m_released);
  m_numbering.setArray(HxSrVisArrayWrapper::kDepths, values.data(), vertices, HxSrVisArrayWrapper::kDs32);
  return m_numbering;
}

std::vector<std::uint32_t> HxSrRndNoGLSelectionArrays::clear()
{
  std::vector<std::uint32_t> names;
  names.swap(m_released);
  for (auto& [key, array] : m_deindexed)
    takeName(array, names);
  m_deindexed.clear();
  return names;
}

std::vector<std::uint32_t> HxSrRndNoGLSelectionArrays::clearAll()
{
  std::vector<std::uint32_t> names = clear();
  takeName(m_numbering, names);
  m_numbering.clearArray();
  return names;
}
