#pragma once

#include "lumiste/HxSkOpenMode.h"
#include "lumiste/HxSkResult.h"
#include "lumiste/HxSkSmartPtr.h"

#include <cstdint>
#include <memory>

namespace lumiste { struct DatabaseData; }

class HxSkDatabase;
class HxSkModel;
class HxSkBlock;
class HxSkEntity;
class HxSkCameraEntity;
class HxSkLightEntity;
class HxSkGeometryData;
class HxSkShellData;
class HxSkMeshData;
class HxSkPolylineData;
class HxSkPolygonData;
class HxSkCircleData;
class HxSkCircleArcData;
class HxSkCircleWedgeData;
class HxSkEllipseData;
class HxSkEllipticArcData;
class HxSkInfiniteLineData;
class HxSkTextData;
class HxSkSphereData;
class HxSkBoxData;
class HxSkCylinderData;
class HxSkInsertData;
class HxSkNurbsData;
class HxSkColoredShapeData;
class HxSkBrepData;
class HxSkRcsPointCloudData;
class HxSkInsert;
class HxSkRasterImage;
class HxSkRasterImageData;
class HxSkSubEntityData;
class HxSkGsViewBackground;
class HxSkSolidBackground;
class HxSkGradientBackground;
class HxSkImageBackground;
class HxSkPointCloudData;
class HxSkGridData;
class HxSkProgressiveMeshData;
class HxSkHighlightStyle;
class HxSkVisualStyle;
class HxSkLayer;
class HxSkMaterial;
class HxSkLinetype;
class HxSkTextStyle;
class HxSkGsDevice;
class HxSkGsView;
class HxSkPXMTreeStorage;

// Handle of an object in a Lumiste database. An id stays valid as a value after its object
// or database is gone: opening it then gives an empty pointer and eHxSkInvalidObjectId.
// Opening never throws: it answers an empty pointer (and the reason through the optional
// result pointer); dereferencing that pointer raises HxSkError(eHxSkNullObjectPtr).
class HxSkLinkId
{
public:
  HxSkLinkId() = default;

  bool isNull() const;
  // Grows with every change made through the object opened for writing (for an entity also
  // through its geometry); 0 for an object never changed since the database was made or
  // read, and for a null or stale id.
  std::uint64_t getChangeSerial() const;
  // The number that tells this object apart within its database; 0 for a null id.
  std::uint64_t getHandle() const { return m_handle; }

  bool operator==(const HxSkLinkId& o) const;
  bool operator!=(const HxSkLinkId& o) const { return !(*this == o); }
  bool operator<(const HxSkLinkId& o) const;

  // For the SDK's own classes.
  HxSkLinkId(std::weak_ptr<lumiste::DatabaseData> db, std::uint64_t handle) : m_db(std::move(db)), m_handle(handle) {}
  std::shared_ptr<lumiste::DatabaseData> database() const { return m_db.lock(); }

private:
  std::weak_ptr<lumiste::DatabaseData> m_db;
  std::uint64_t m_handle = 0;
};

// An id whose object opens as T.
template <class T>
class HxSkTypedId : public HxSkLinkId
{
public:
  using HxSkLinkId::HxSkLinkId;
  HxSkTypedId() = default;

  HxSkSmartPtr<T> openObject(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
};

// A database id holds the database itself; its handle only marks it as not null.
constexpr std::uint64_t kHxSkDatabaseHandle = ~std::uint64_t(0);
template <>
HxSkSmartPtr<HxSkDatabase> HxSkTypedId<HxSkDatabase>::openObject(HxSk::OpenMode mode, HxSkResult* pResult) const;
template <>
HxSkSmartPtr<HxSkPXMTreeStorage> HxSkTypedId<HxSkPXMTreeStorage>::openObject(HxSk::OpenMode mode,
                                                                           HxSkResult* pResult) const;

#define HXSK_SIMPLE_ID(IdClass, ObjectClass)                                                     \
  class IdClass : public HxSkTypedId<ObjectClass>                                                \
  {                                                                                              \
  public:                                                                                        \
    using HxSkTypedId::HxSkTypedId;                                                              \
  };

HXSK_SIMPLE_ID(HxSkDatabaseId, HxSkDatabase)
HXSK_SIMPLE_ID(HxSkModelId, HxSkModel)
HXSK_SIMPLE_ID(HxSkBlockId, HxSkBlock)
HXSK_SIMPLE_ID(HxSkLayerId, HxSkLayer)
HXSK_SIMPLE_ID(HxSkMaterialId, HxSkMaterial)
HXSK_SIMPLE_ID(HxSkLinetypeId, HxSkLinetype)
HXSK_SIMPLE_ID(HxSkTextStyleId, HxSkTextStyle)
HXSK_SIMPLE_ID(HxSkGsDeviceId, HxSkGsDevice)
HXSK_SIMPLE_ID(HxSkHighlightStyleId, HxSkHighlightStyle)
HXSK_SIMPLE_ID(HxSkVisualStyleId, HxSkVisualStyle)
HXSK_SIMPLE_ID(HxSkPXMTreeStorageId, HxSkPXMTreeStorage)
HXSK_SIMPLE_ID(HxSkRasterImageId, HxSkRasterImage)

#undef HXSK_SIMPLE_ID

// A view background, opened as the kind it is.
class HxSkGsViewBackgroundId : public HxSkTypedId<HxSkGsViewBackground>
{
public:
  using HxSkTypedId::HxSkTypedId;
  // HxSkGsViewBackground::BackgroundType; -1 for a null or erased background.
  int getType() const;
  // An empty pointer (and eHxSkInvalidInput) when the background is of another kind.
  HxSkSmartPtr<HxSkSolidBackground> openAsSolidBackground(HxSk::OpenMode mode = HxSk::kForRead,
                                                          HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkGradientBackground> openAsGradientBackground(HxSk::OpenMode mode = HxSk::kForRead,
                                                                HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkImageBackground> openAsImageBackground(HxSk::OpenMode mode = HxSk::kForRead,
                                                          HxSkResult* pResult = nullptr) const;
};

class HxSkGsViewId : public HxSkTypedId<HxSkGsView>
{
public:
  using HxSkTypedId::HxSkTypedId;
  HxSkGsDeviceId getDevice() const;
};

// Kind of an entity; the importers make plain entities, models also hold lights and cameras.
enum HxSkEntityType
{
  kHxSkEntity = 0,
  kHxSkInsert = 1,
  kHxSkLight = 2,
  kHxSkCamera = 3
};

class HxSkEntityId : public HxSkTypedId<HxSkEntity>
{
public:
  using HxSkTypedId::HxSkTypedId;
  // kHxSkEntity for an existing entity; a stale or null id is also answered as kHxSkEntity.
  HxSkEntityType getType() const;
  // The entity opened as a light; an empty pointer (and eHxSkInvalidInput) for another kind.
  HxSkSmartPtr<HxSkLightEntity> openObjectAsLight(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  // The entity opened as an insert; an empty pointer (and eHxSkInvalidInput) for another kind.
  HxSkSmartPtr<HxSkInsert> openObjectAsInsert(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  // The entity opened as a camera; an empty pointer (and eHxSkInvalidInput) for another kind.
  HxSkSmartPtr<HxSkCameraEntity> openObjectAsCamera(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  // The owner: a model id or a null id (and the converse for the block).
  HxSkModelId getOwnerModel() const;
  HxSkBlockId getOwnerBlock() const;
};

class HxSkGeometryDataId : public HxSkTypedId<HxSkGeometryData>
{
public:
  using HxSkTypedId::HxSkTypedId;
  // The geometry type, numbered as HxSkGeometryData::GeometryTypes; 0 for a null or stale id.
  int getType() const;
  HxSkEntityId getOwnerEntity() const;
  // Typed opening: an empty pointer (and eHxSkInvalidInput) when the geometry is another type.
  HxSkSmartPtr<HxSkShellData> openAsShell(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkMeshData> openAsMesh(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkPolylineData> openAsPolyline(HxSk::OpenMode mode = HxSk::kForRead,
                                                HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkCircleData> openAsCircle(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkPolygonData> openAsPolygon(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkCircleArcData> openAsCircleArc(HxSk::OpenMode mode = HxSk::kForRead,
                                                  HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkCircleWedgeData> openAsCircleWedge(HxSk::OpenMode mode = HxSk::kForRead,
                                                      HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkEllipseData> openAsEllipse(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkEllipticArcData> openAsEllipticArc(HxSk::OpenMode mode = HxSk::kForRead,
                                                      HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkSphereData> openAsSphere(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkBoxData> openAsBox(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkCylinderData> openAsCylinder(HxSk::OpenMode mode = HxSk::kForRead,
                                                HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkInsertData> openAsInsert(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkNurbsData> openAsNurbs(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkSubEntityData> openAsSubEntity(HxSk::OpenMode mode = HxSk::kForRead,
                                                  HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkRasterImageData> openAsRasterImage(HxSk::OpenMode mode = HxSk::kForRead,
                                                      HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkColoredShapeData> openAsColoredShape(HxSk::OpenMode mode = HxSk::kForRead,
                                                        HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkBrepData> openAsBrep(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkRcsPointCloudData> openAsRcsPointCloud(HxSk::OpenMode mode = HxSk::kForRead,
                                                          HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkTextData> openAsText(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkInfiniteLineData> openAsInfiniteLine(HxSk::OpenMode mode = HxSk::kForRead,
                                                        HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkPointCloudData> openAsPointCloud(HxSk::OpenMode mode = HxSk::kForRead,
                                                    HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkGridData> openAsGrid(HxSk::OpenMode mode = HxSk::kForRead, HxSkResult* pResult = nullptr) const;
  HxSkSmartPtr<HxSkProgressiveMeshData> openAsProgressiveMesh(HxSk::OpenMode mode = HxSk::kForRead,
                                                              HxSkResult* pResult = nullptr) const;
};
