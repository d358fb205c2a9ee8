#include "HxSrRndNoGLSelectionArrays.h"

#include <vector>

namespace {

// Vertex positions are three floats.
constexpr std::uint32_t kVertexBytes = 12;

bool readIndex(const std::uint8_t* indexes, HxSrVisArrayWrapper::DataSize size, std::uint32_t k, std::uint32_t& index)
{
  switch (size) {
  case HxSrVisArrayWrapper::kDs16: index = reinterpret_cast<const std::uint16_t*>(indexes)[k]; return true;
  case HxSrVisArrayWrapper::kDs32: index = reinterpret_cast<const std::uint32_t*>(indexes)[k]; return true;
  default: return false;
  }
}

// An array's bytes: its client copy, or for a released one a copy read back from its buffer
// into `held`, which goes with the numbering pass rather than staying with the array.
const std::uint8_t* bytesOf(const HxSrVisArrayWrapper& array, std::vector<std::uint8_t>& held)
{
  if (!array.dataReleased())
    return array.dataAs<std::uint8_t>();
  held.resize(array.byteSize());
  return array.readBytes(0, array.byteSize(), held.data()) ? held.data() : nullptr;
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
  std::vector<std::uint8_t> heldVertices, heldIndexes;
  const auto* source = reinterpret_cast<const float*>(bytesOf(vertices, heldVertices));
  const std::uint8_t* indexBytes = bytesOf(indexes, heldIndexes);
  if ((!source && vertexCount) || (!indexBytes && indexes.count()))
    return nullptr;
  std::vector<float> copy;
  copy.reserve(std::size_t(indexes.count()) * 3);
  for (std::uint32_t k = 0; k < indexes.count(); ++k) {
    std::uint32_t index = 0;
    // An index outside the vertex array would read past it: the draw is refused instead.
    if (!readIndex(indexBytes, indexes.dataSize(), k, index) || index >= vertexCount)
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
