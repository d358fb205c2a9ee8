#pragma once

#include "writer/HxSrVisMetafileWriter.h"

#include <cstdint>
#include <vector>

class HxSrVisFlatMetafileContainer;

// Writes the quads of cached thick lines into a flat metafile: each segment end becomes four
// vertices at the end point, with the segment's direction as secondary normals and sprite
// coordinates that tell the lineweight vertex shader which way to push each one. Writing
// begins with the processor and completes when it goes, also when an exception leaves.
class HxSrGL2LwdCacheProcessor
{
public:
  // A per-vertex array of the source draw carried into the quads: floats of a writer array
  // kind (colours 4 a vertex, normals 3, texture coordinates 2, depths 1).
  struct Carried
  {
    std::uint32_t kind;
    const float* values;
    std::size_t vertices;
  };
  // Floats a vertex of a carried kind; 0 for a kind the quads cannot carry.
  static unsigned carriedComponents(std::uint32_t kind);

  // Six triangles over the eight vertices of a segment.
  static const std::int32_t condIds[18];
  // Sprite coordinates of the four vertices at a segment's first end, then at its second:
  // x 1 pushed outward past the end, 0 at the end; y the side.
  static const HxGeVector2d trailData[8];

  HxSrGL2LwdCacheProcessor(HxSrVisMetafileWriter& writer, HxSrVisFlatMetafileContainer& container,
                           const std::vector<Carried>& carried);
  ~HxSrGL2LwdCacheProcessor();
  HxSrGL2LwdCacheProcessor(const HxSrGL2LwdCacheProcessor&) = delete;
  HxSrGL2LwdCacheProcessor& operator=(const HxSrGL2LwdCacheProcessor&) = delete;

  // The quads of the segment from vertex a to vertex b of the positions (three floats each).
  void insLine(const float* positions, std::uint32_t a, std::uint32_t b);

private:
  // Four vertices at `point` with the carried values of `vertex`, the direction and the four
  // sprite coordinates.
  void insPoint(std::uint32_t vertex, const HxGePoint3d& point, const HxGeVector2d* sprite,
                const HxGeVector3d& direction);
  void addFourFold(const Carried& array, std::uint32_t vertex);

  HxSrVisMetafileWriter& m_writer;
  const std::vector<Carried>& m_carried;
  HxSrVisMetafileWriter::Entry* m_entry = nullptr;
  std::uint32_t m_packFlags = 0;
};
