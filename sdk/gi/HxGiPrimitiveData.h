#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

class HxCmEntityColor;
class HxDbStub;

// Per-edge attributes of a shell (not used by the exporters).
class HxGiEdgeData
{
public:
  const unsigned* visibility() const { return m_pVisibility; }
  void setVisibility(const unsigned* p) { m_pVisibility = p; }

private:
  const unsigned* m_pVisibility = nullptr;
};

// Per-face attributes of a shell: material ids and normals, one per face.
class HxGiFaceData
{
public:
  HxDbStub* const* materials() const { return m_pMaterials; }
  void setMaterials(HxDbStub* const* p) { m_pMaterials = p; }
  const HxGeVector3d* normals() const { return m_pNormals; }
  void setNormals(const HxGeVector3d* p) { m_pNormals = p; }

private:
  HxDbStub* const* m_pMaterials = nullptr;
  const HxGeVector3d* m_pNormals = nullptr;
};

// Per-vertex attributes of a shell: normals, their orientation and mapping coordinates.
class HxGiVertexData
{
public:
  enum Orientation
  {
    kNone = 0,
    kClockwise = 1,
    kCounterClockwise = 2
  };

  const HxGeVector3d* normals() const { return m_pNormals; }
  void setNormals(const HxGeVector3d* p) { m_pNormals = p; }
  Orientation orientationFlag() const { return m_orientation; }
  void setOrientationFlag(Orientation o) { m_orientation = o; }
  const HxGePoint3d* mappingCoords() const { return m_pMapping; }
  void setMappingCoords(const HxGePoint3d* p) { m_pMapping = p; }
  // One colour per vertex, blended across each face; null when the faces are plain.
  const HxCmEntityColor* trueColors() const { return m_pColors; }
  void setTrueColors(const HxCmEntityColor* p) { m_pColors = p; }

private:
  const HxGeVector3d* m_pNormals = nullptr;
  Orientation m_orientation = kNone;
  const HxGePoint3d* m_pMapping = nullptr;
  const HxCmEntityColor* m_pColors = nullptr;
};
