#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <cstdint>
#include <vector>

// Faces, edges or vertices of one geometry, by index.
struct HxSkSubGeometryId
{
  enum Type : std::uint8_t
  {
    kNone = 0,
    kFaces = 1,
    kEdges = 2,
    kVertices = 3
  };
  Type type = kNone;
  std::vector<std::int32_t> indexes;

  bool operator==(const HxSkSubGeometryId& o) const { return type == o.type && indexes == o.indexes; }
};

// Where a picked item lies, both lists innermost first: the entities from the one holding the
// item out through the inserts that place it to the top-level entity (the last), the
// geometries from the picked one out through the sub-entities or sub-inserts that hold it,
// and the faces, edges or vertices of the first geometry.
struct HxSkSubItemPath
{
  std::vector<HxSkEntityId> entities;
  std::vector<HxSkGeometryDataId> geometries;
  HxSkSubGeometryId subGeometry;

  bool operator==(const HxSkSubItemPath& o) const
  {
    return entities == o.entities && geometries == o.geometries && subGeometry == o.subGeometry;
  }
  bool operator!=(const HxSkSubItemPath& o) const { return !(*this == o); }
};
