#pragma once

#include "format/HxSrVisArrayWrapper.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class HxBaseMetafileContainer;

// The vertex data of the primitive-number selection pass: draws through index arrays are
// turned into plain vertex arrays (one vertex per index), and one shared float array numbers
// the vertices so that the fragment shader can tell which triangle it belongs to.
class HxSrRndNoGLSelectionArrays
{
public:
  // The de-indexed copy of `vertices` through `indexes`, made once per (metafile, vertex
  // array, index array): two index arrays over one vertex array never share a copy. Null when
  // an index lies outside the vertex array or the arrays are not float positions.
  const HxSrVisArrayWrapper* deindexed(const HxBaseMetafileContainer* container, std::uint32_t vertexArray,
                                       std::uint32_t indexArray, const HxSrVisArrayWrapper& vertices,
                                       const HxSrVisArrayWrapper& indexes);
  // The numbering array covering at least `vertices` vertices: value i / 3 at vertex i.
  const HxSrVisArrayWrapper& numbering(std::uint32_t vertices);
  // Forgets the copies (their metafiles may be gone); the numbering array stays. Answers the
  // GL buffer names the arrays owned, for the caller to delete on its GL thread.
  std::vector<std::uint32_t> clear();
  std::vector<std::uint32_t> clearAll();
  std::size_t cachedCount() const { return m_deindexed.size(); }

private:
  using Key = std::tuple<const HxBaseMetafileContainer*, std::uint32_t, std::uint32_t>;
  std::map<Key, HxSrVisArrayWrapper> m_deindexed;
  HxSrVisArrayWrapper m_numbering;
  std::vector<std::uint32_t> m_released; // buffers of numbering arrays outgrown
};
