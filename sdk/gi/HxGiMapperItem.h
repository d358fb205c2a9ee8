#pragma once

#include "ge/HxGePoint2d.h"
#include "gi/HxGiPrimitiveData.h"

#include <memory>

// How one texture of a material lies on the geometry drawn with it: each vertex, moved by the
// mapper's transform, is projected by the mapper's projection into texture coordinates.
// Planar takes x and y; box takes the two coordinates across the axis its normal runs closest
// to; cylinder and sphere take the turn about z as u (0 to 1 from -x round through -y), and the
// height (cylinder) or the elevation from -90 to 90 degrees as 0 to 1 (sphere) as v.
class HxGiMapperItemEntry
{
public:
  explicit HxGiMapperItemEntry(const HxGiMapper& mapper) : m_mapper(mapper) {}

  const HxGiMapper& mapper() const { return m_mapper; }

  // Fills coords[0] to coords[numVertices - 1]. A box projection takes each vertex's normal
  // from the single normal, else from the vertex normals, else from the last face of the face
  // list (count, then that many vertex indices) that uses the vertex: its normal in
  // faceNormals, else the one of its corners. The flags and the vertices' orientation are the
  // caller's, which the projections need not: a normal turned round lies along the same axis.
  void mapCoords(int numVertices, const HxGePoint3d* vertices, HxGePoint2d* coords, int faceListSize,
                 const int* faceList, unsigned flags, const HxGeVector3d* pSingleNormal,
                 const HxGeVector3d* pFaceNormals, const HxGeVector3d* pVertexNormals, int orientation) const;

private:
  HxGiMapper m_mapper;
};

// The mapped textures of a material: its diffuse texture's entry, when it has one.
class HxGiMapperItem
{
public:
  void setDiffuseEntry(const HxGiMapper& mapper) { m_pDiffuse = std::make_unique<HxGiMapperItemEntry>(mapper); }
  const HxGiMapperItemEntry* diffuseEntry() const { return m_pDiffuse.get(); }

private:
  std::unique_ptr<HxGiMapperItemEntry> m_pDiffuse;
};
