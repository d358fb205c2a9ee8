/*
 * Carries optional attribute arrays alongside the geometry of a shell. The setters store only the
 * address of an array and the getters hand the same address back, so whoever fills these objects
 * keeps the arrays alive and unchanged in place for as long as they are read. No element count is
 * kept: a reader takes it from the shell's own edges, faces or vertices. The material mapper is
 * the exception, a small value that holds its projection and matrix itself.
 */
#pragma once

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "gi/HxCmTransparency.h"

#include <cstdint>

// Only pointers to these types are used here, so declaring them is enough; code that reads the
// elements needs the full types.
class HxCmEntityColor;
class HxDbStub;

// Per-edge attributes of a shell, one element per edge in loop order; a null attribute
// is absent.
class HxGiEdgeData
{
public:
  const std::uint16_t* colors() const { return m_pColors; }
  void setColors(const std::uint16_t* p) { m_pColors = p; }
  const HxCmEntityColor* trueColors() const { return m_pTrueColors; }
  void setTrueColors(const HxCmEntityColor* p) { m_pTrueColors = p; }
  // The array is read-only through this pointer, but the objects its elements point to are not
  // const.
  HxDbStub* const* layerIds() const { return m_pLayers; }
  void setLayers(HxDbStub* const* p) { m_pLayers = p; }
  HxDbStub* const* linetypeIds() const { return m_pLinetypes; }
  void setLinetypes(HxDbStub* const* p) { m_pLinetypes = p; }
  const std::int64_t* selectionMarkers() const { return m_pSelectionMarkers; }
  void setSelectionMarkers(const std::int64_t* p) { m_pSelectionMarkers = p; }
  const std::uint8_t* visibility() const { return m_pVisibility; }
  void setVisibility(const std::uint8_t* p) { m_pVisibility = p; }

private:
  // Everything starts as null, so a fresh object describes edges without attributes, and passing
  // null to a setter removes an attribute again.
  const std::uint16_t* m_pColors = nullptr;
  const HxCmEntityColor* m_pTrueColors = nullptr;
  HxDbStub* const* m_pLayers = nullptr;
  HxDbStub* const* m_pLinetypes = nullptr;
  const std::int64_t* m_pSelectionMarkers = nullptr;
  const std::uint8_t* m_pVisibility = nullptr;
};

// How a material is mapped onto a face: the projection and the transform of its
// coordinates.
class HxGiMapper
{
public:
  enum Projection : std::uint8_t
  {
    kPlanar = 0,
    kBox = 1,
    kCylinder = 2,
    kSphere = 3
  };
  Projection projection() const { return m_projection; }
  void setProjection(Projection projection) { m_projection = projection; }
  const HxGeMatrix3d& transform() const { return m_transform; }
  void setTransform(const HxGeMatrix3d& transform) { m_transform = transform; }
  // The matrices are compared only when the projections match.
  bool operator==(const HxGiMapper& other) const
  {
    return m_projection == other.m_projection && m_transform.isEqualTo(other.m_transform);
  }

private:
  Projection m_projection = kPlanar;
  // With the identity, a default mapper is planar and leaves coordinates as they are.
  HxGeMatrix3d m_transform = HxGeMatrix3d::kIdentity;
};

// Per-face attributes of a shell, one element per face (outer loop); a null attribute is
// absent.
class HxGiFaceData
{
public:
  const std::uint16_t* colors() const { return m_pColors; }
  void setColors(const std::uint16_t* p) { m_pColors = p; }
  const HxCmEntityColor* trueColors() const { return m_pTrueColors; }
  void setTrueColors(const HxCmEntityColor* p) { m_pTrueColors = p; }
  HxDbStub* const* layerIds() const { return m_pLayers; }
  void setLayers(HxDbStub* const* p) { m_pLayers = p; }
  const std::int64_t* selectionMarkers() const { return m_pSelectionMarkers; }
  void setSelectionMarkers(const std::int64_t* p) { m_pSelectionMarkers = p; }
  const HxGeVector3d* normals() const { return m_pNormals; }
  void setNormals(const HxGeVector3d* p) { m_pNormals = p; }
  const std::uint8_t* visibility() const { return m_pVisibility; }
  void setVisibility(const std::uint8_t* p) { m_pVisibility = p; }
  HxDbStub* const* materials() const { return m_pMaterials; }
  void setMaterials(HxDbStub* const* p) { m_pMaterials = p; }
  // The mappers lie in the array by value, one after another, whereas the materials are an array
  // of pointers. An index i therefore reads mappers()[i] directly.
  const HxGiMapper* mappers() const { return m_pMappers; }
  void setMappers(const HxGiMapper* p) { m_pMappers = p; }
  const HxCmTransparency* transparency() const { return m_pTransparency; }
  void setTransparency(const HxCmTransparency* p) { m_pTransparency = p; }

private:
  // An array that is set must reach to the last face, since its length is not stored and cannot be
  // checked here.
  const std::uint16_t* m_pColors = nullptr;
  const HxCmEntityColor* m_pTrueColors = nullptr;
  HxDbStub* const* m_pLayers = nullptr;
  const std::int64_t* m_pSelectionMarkers = nullptr;
  const HxGeVector3d* m_pNormals = nullptr;
  const std::uint8_t* m_pVisibility = nullptr;
  HxDbStub* const* m_pMaterials = nullptr;
  const HxGiMapper* m_pMappers = nullptr;
  const HxCmTransparency* m_pTransparency = nullptr;
};

// Per-vertex attributes of a shell: normals, their orientation and mapping coordinates.
class HxGiVertexData
{
public:
  // The orientation is one value for the whole shell, not one per vertex.
  enum Orientation
  {
    kNone = 0,
    kClockwise = 1,
    kCounterClockwise = 2
  };

  const HxGeVector3d* normals() const { return m_pNormals; }
  // Setting the normals does not touch the orientation; it stays kNone until setOrientationFlag is
  // called.
  void setNormals(const HxGeVector3d* p) { m_pNormals = p; }
  Orientation orientationFlag() const { return m_orientation; }
  void setOrientationFlag(Orientation o) { m_orientation = o; }
  // Each coordinate is a full 3D point, in vertex order.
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
