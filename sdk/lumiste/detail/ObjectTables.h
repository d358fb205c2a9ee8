#pragma once

#include "lumiste/HxSkLumiste.h"
#include "lumiste/detail/DatabaseData.h"
#include "lumiste/detail/Reporting.h"

// Which table of the scene store holds the records of each object class.
namespace lumiste {

template <class T>
struct ObjectTable;

#define HXSK_OBJECT_TABLE(ObjectClass, member)                                                    \
  template <>                                                                                    \
  struct ObjectTable<ObjectClass>                                                                \
  {                                                                                              \
    static auto& of(SceneStore& s) { return s.member; }                                          \
  };

HXSK_OBJECT_TABLE(HxSkModel, models)
HXSK_OBJECT_TABLE(HxSkBlock, blocks)
HXSK_OBJECT_TABLE(HxSkEntity, entities)
HXSK_OBJECT_TABLE(HxSkGeometryData, geometries)
HXSK_OBJECT_TABLE(HxSkShellData, geometries)
HXSK_OBJECT_TABLE(HxSkFacetDisplayData, geometries)
HXSK_OBJECT_TABLE(HxSkMeshData, geometries)
HXSK_OBJECT_TABLE(HxSkPolylineData, geometries)
HXSK_OBJECT_TABLE(HxSkPolygonData, geometries)
HXSK_OBJECT_TABLE(HxSkCircleData, geometries)
HXSK_OBJECT_TABLE(HxSkCircleArcData, geometries)
HXSK_OBJECT_TABLE(HxSkCircleWedgeData, geometries)
HXSK_OBJECT_TABLE(HxSkEllipseData, geometries)
HXSK_OBJECT_TABLE(HxSkEllipticArcData, geometries)
HXSK_OBJECT_TABLE(HxSkInfiniteLineData, geometries)
HXSK_OBJECT_TABLE(HxSkTextData, geometries)
HXSK_OBJECT_TABLE(HxSkSphereData, geometries)
HXSK_OBJECT_TABLE(HxSkBoxData, geometries)
HXSK_OBJECT_TABLE(HxSkCylinderData, geometries)
HXSK_OBJECT_TABLE(HxSkInsertData, geometries)
HXSK_OBJECT_TABLE(HxSkNurbsData, geometries)
HXSK_OBJECT_TABLE(HxSkColoredShapeData, geometries)
HXSK_OBJECT_TABLE(HxSkBrepData, geometries)
HXSK_OBJECT_TABLE(HxSkRcsPointCloudData, geometries)
HXSK_OBJECT_TABLE(HxSkPointCloudData, geometries)
HXSK_OBJECT_TABLE(HxSkGridData, geometries)
HXSK_OBJECT_TABLE(HxSkProgressiveMeshData, geometries)
HXSK_OBJECT_TABLE(HxSkCameraEntity, entities)
HXSK_OBJECT_TABLE(HxSkLightEntity, entities)
HXSK_OBJECT_TABLE(HxSkInsert, entities)
HXSK_OBJECT_TABLE(HxSkHighlightStyle, highlightStyles)
HXSK_OBJECT_TABLE(HxSkVisualStyle, visualStyles)
HXSK_OBJECT_TABLE(HxSkLayer, layers)
HXSK_OBJECT_TABLE(HxSkMaterial, materials)
HXSK_OBJECT_TABLE(HxSkRasterImage, rasterImages)
HXSK_OBJECT_TABLE(HxSkRasterImageData, geometries)
HXSK_OBJECT_TABLE(HxSkSubEntityData, geometries)
HXSK_OBJECT_TABLE(HxSkGsViewBackground, backgrounds)
HXSK_OBJECT_TABLE(HxSkSolidBackground, backgrounds)
HXSK_OBJECT_TABLE(HxSkGradientBackground, backgrounds)
HXSK_OBJECT_TABLE(HxSkImageBackground, backgrounds)
HXSK_OBJECT_TABLE(HxSkLinetype, linetypes)
HXSK_OBJECT_TABLE(HxSkTextStyle, textStyles)
HXSK_OBJECT_TABLE(HxSkGsDevice, devices)
HXSK_OBJECT_TABLE(HxSkGsView, views)

#undef HXSK_OBJECT_TABLE

// The record of an opened object; raises HxSkError(eHxSkInvalidObjectId) once it is erased.
template <class R>
R& requireRecord(RecordTable<R>& table, Handle h)
{
  R* record = table.find(h);
  if (!record)
    fail(eHxSkInvalidObjectId);
  return *record;
}

// The handle of an id that must lead into the given database, else HxSkError.
inline Handle handleIn(const HxSkLinkId& id, const DatabaseData& db)
{
  const auto target = id.database();
  if (id.isNull() || target.get() != &db)
    fail(eHxSkInvalidObjectId);
  return id.getHandle();
}

// Renames a record of a table whose names are unique; HxSkError(eHxSkDuplicateName) when
// another record has the name.
template <class R>
void renameUnique(RecordTable<R>& table, Handle h, const std::wstring& name)
{
  const Handle other = table.findByName(name);
  if (other != kNullHandle && other != h)
    fail(eHxSkDuplicateName);
  requireRecord(table, h).name = name;
}

// A table link: null clears it, an id must name a record of that table in this database.
template <class R>
Handle tableLink(const HxSkLinkId& id, DatabaseData& db, RecordTable<R>& table)
{
  if (id.isNull())
    return kNullHandle;
  const Handle h = handleIn(id, db);
  requireRecord(table, h);
  return h;
}

inline ColorValue toColorValue(const HxSkColorDef& c)
{
  return ColorValue{static_cast<std::uint8_t>(c.getType()), c.rawValue()};
}

inline HxSkColorDef toColorDef(const ColorValue& c)
{
  return HxSkColorDef::fromRaw(c.type, c.value);
}

inline HxGePoint3d toGe(const Vec3& v) { return HxGePoint3d(v.x, v.y, v.z); }
inline Vec3 toVec3(const HxGePoint3d& p) { return Vec3{p.x, p.y, p.z}; }
inline HxGeVector3d toGeVector(const Vec3& v) { return HxGeVector3d(v.x, v.y, v.z); }
inline Vec3 toVec3(const HxGeVector3d& v) { return Vec3{v.x, v.y, v.z}; }

} // namespace lumiste
