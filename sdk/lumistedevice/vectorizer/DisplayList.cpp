/*
 * Converts a triangle batch between shared vertices reached through indexes and one vertex per
 * drawn corner. setIndices packs the corners into words and vertexAt reads them back, so both must
 * agree on the word layout; unindex writes the corners out through writeCorners and then drops the
 * indexes.
 */
#include "vectorizer/DisplayList.h"

namespace lumistedevice {

void DisplayBatch::writeCorners(std::vector<float>& cornerPositions, std::vector<float>& cornerNormals) const
{
  cornerPositions.clear();
  cornerNormals.clear();
  const bool lit = normals.size() == positions.size();
  cornerPositions.reserve(3 * vertexCount());
  if (lit)
    cornerNormals.reserve(3 * vertexCount());
  for (std::size_t c = 0; c < vertexCount(); ++c) {
    const std::size_t v = 3 * vertexAt(c);
    cornerPositions.insert(cornerPositions.end(), positions.begin() + std::ptrdiff_t(v),
                           positions.begin() + std::ptrdiff_t(v + 3));
    if (lit)
      cornerNormals.insert(cornerNormals.end(), normals.begin() + std::ptrdiff_t(v),
                           normals.begin() + std::ptrdiff_t(v + 3));
  }
}

void DisplayBatch::unindex()
{
  if (!indexed())
    return;
  std::vector<float> cornerPositions, cornerNormals;
  writeCorners(cornerPositions, cornerNormals);
  positions.assign(cornerPositions.begin(), cornerPositions.end());
  normals.assign(cornerNormals.begin(), cornerNormals.end());
  // The indexes go last: writeCorners reads them, and once they are empty vertexCount counts
  // positions instead.
  VertexIndices().swap(indices);
  wideIndices = false;
}

void DisplayBatch::setIndices(const std::vector<std::uint32_t>& corners)
{
  // The width follows from the positions, which must be in place before this call. With wide
  // indexes, corner 70,000 is stored as 4,464 and then 1.
  wideIndices = positions.size() / 3 > 65536;
  VertexIndices words;
  words.reserve(wideIndices ? 2 * corners.size() : corners.size());
  for (const std::uint32_t corner : corners) {
    words.push_back(std::uint16_t(corner));
    if (wideIndices)
      words.push_back(std::uint16_t(corner >> 16));
  }
  indices.swap(words);
}

} // namespace lumistedevice
