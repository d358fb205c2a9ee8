#include "lumiste/HxSkObjectIds.h"

#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

namespace {

// An empty pointer with the reason; opening never throws, dereferencing the result does.
template <class T>
HxSkSmartPtr<T> none(HxSkResult code, HxSkResult* pResult)
{
  reportOk(code, pResult);
  return HxSkSmartPtr<T>();
}

template <class T>
HxSkSmartPtr<T> openIn(const HxSkObjectId& id, HxSk::OpenMode mode, HxSkResult* pResult)
{
  if (id.isNull())
    return none<T>(eHxSkNullObjectPtr, pResult);
  const auto db = id.database();
  if (!db || !ObjectTable<T>::of(db->store).find(id.getHandle()))
    return none<T>(eHxSkInvalidObjectId, pResult);
  reportOk(eHxSkOk, pResult);
  return HxSkSmartPtr<T>(std::make_shared<T>(db, id.getHandle(), mode));
}

// A geometry record of the given type, opened as T.
template <class T>
HxSkSmartPtr<T> openGeometryAs(const HxSkGeometryDataId& id, GeometryType type, HxSk::OpenMode mode,
                               HxSkResult* pResult)
{
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<T> object = openIn<T>(id, mode, &result);
  if (object.isNull())
    return none<T>(result, pResult);
  if (id.getType() != static_cast<int>(type))
    return none<T>(eHxSkInvalidInput, pResult);
  reportOk(eHxSkOk, pResult);
  return object;
}

// An entity of the given kind, opened as T.
template <class T>
HxSkSmartPtr<T> openEntityAs(const HxSkEntityId& id, HxSkEntityType kind, HxSk::OpenMode mode, HxSkResult* pResult)
{
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<T> object = openIn<T>(id, mode, &result);
  if (object.isNull())
    return none<T>(result, pResult);
  if (id.getType() != kind)
    return none<T>(eHxSkInvalidInput, pResult);
  reportOk(eHxSkOk, pResult);
  return object;
}

const GeometryRecord* geometryRecord(const HxSkObjectId& id)
{
  const auto db = id.database();
  return db && !id.isNull() ? db->store.geometries.find(id.getHandle()) : nullptr;
}

const EntityRecord* entityRecord(const HxSkObjectId& id)
{
  const auto db = id.database();
  return db && !id.isNull() ? db->store.entities.find(id.getHandle()) : nullptr;
}

} // namespace

bool HxSkObjectId::isNull() const
{
  return m_handle == 0;
}

bool HxSkObjectId::operator==(const HxSkObjectId& o) const
{
  return m_handle == o.m_handle && !m_db.owner_before(o.m_db) && !o.m_db.owner_before(m_db);
}

bool HxSkObjectId::operator<(const HxSkObjectId& o) const
{
  if (m_db.owner_before(o.m_db))
    return true;
  if (o.m_db.owner_before(m_db))
    return false;
  return m_handle < o.m_handle;
}

template <class T>
HxSkSmartPtr<T> HxSkTypedId<T>::openObject(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openIn<T>(*this, mode, pResult);
}

template <>
HxSkSmartPtr<HxSkDatabase> HxSkTypedId<HxSkDatabase>::openObject(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  if (isNull())
    return none<HxSkDatabase>(eHxSkNullObjectPtr, pResult);
  const auto db = database();
  if (!db)
    return none<HxSkDatabase>(eHxSkInvalidObjectId, pResult);
  reportOk(eHxSkOk, pResult);
  return HxSkSmartPtr<HxSkDatabase>(std::make_shared<HxSkDatabase>(db, mode));
}

template <>
HxSkSmartPtr<HxSkPXMTreeStorage> HxSkTypedId<HxSkPXMTreeStorage>::openObject(HxSk::OpenMode mode,
                                                                           HxSkResult* pResult) const
{
  if (isNull())
    return none<HxSkPXMTreeStorage>(eHxSkNullObjectPtr, pResult);
  const auto db = database();
  if (!db || getHandle() > db->pxmStorages.size())
    return none<HxSkPXMTreeStorage>(eHxSkInvalidObjectId, pResult);
  reportOk(eHxSkOk, pResult);
  return HxSkSmartPtr<HxSkPXMTreeStorage>(std::make_shared<HxSkPXMTreeStorage>(db, getHandle(), mode));
}

template class HxSkTypedId<HxSkDatabase>;
template class HxSkTypedId<HxSkPXMTreeStorage>;
template class HxSkTypedId<HxSkModel>;
template class HxSkTypedId<HxSkBlock>;
template class HxSkTypedId<HxSkEntity>;
template class HxSkTypedId<HxSkGeometryData>;
template class HxSkTypedId<HxSkLayer>;
template class HxSkTypedId<HxSkMaterial>;
template class HxSkTypedId<HxSkLinetype>;
template class HxSkTypedId<HxSkTextStyle>;
template class HxSkTypedId<HxSkGsDevice>;
template class HxSkTypedId<HxSkGsView>;
template class HxSkTypedId<HxSkHighlightStyle>;
template class HxSkTypedId<HxSkRasterImage>;
template class HxSkTypedId<HxSkGsViewBackground>;

int HxSkGsViewBackgroundId::getType() const
{
  const auto db = database();
  const BackgroundRecord* background = db && !isNull() ? db->store.backgrounds.find(getHandle()) : nullptr;
  return background ? background->kind : -1;
}

namespace {

template <class T>
HxSkSmartPtr<T> openBackgroundAs(const HxSkGsViewBackgroundId& id, int kind, HxSk::OpenMode mode, HxSkResult* pResult)
{
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<T> object = openIn<T>(id, mode, &result);
  if (object.isNull())
    return none<T>(result, pResult);
  if (id.getType() != kind)
    return none<T>(eHxSkInvalidInput, pResult);
  reportOk(eHxSkOk, pResult);
  return object;
}

} // namespace

HxSkSmartPtr<HxSkSolidBackground> HxSkGsViewBackgroundId::openAsSolidBackground(HxSk::OpenMode mode,
                                                                              HxSkResult* pResult) const
{
  return openBackgroundAs<HxSkSolidBackground>(*this, HxSkGsViewBackground::kSolid, mode, pResult);
}

HxSkSmartPtr<HxSkGradientBackground> HxSkGsViewBackgroundId::openAsGradientBackground(HxSk::OpenMode mode,
                                                                                    HxSkResult* pResult) const
{
  return openBackgroundAs<HxSkGradientBackground>(*this, HxSkGsViewBackground::kGradient, mode, pResult);
}

HxSkSmartPtr<HxSkImageBackground> HxSkGsViewBackgroundId::openAsImageBackground(HxSk::OpenMode mode,
                                                                              HxSkResult* pResult) const
{
  return openBackgroundAs<HxSkImageBackground>(*this, HxSkGsViewBackground::kImage, mode, pResult);
}

HxSkGsDeviceId HxSkGsViewId::getDevice() const
{
  const auto db = database();
  const ViewRecord* view = db && !isNull() ? db->store.views.find(getHandle()) : nullptr;
  return view ? HxSkGsDeviceId(db, view->device) : HxSkGsDeviceId();
}

HxSkEntityType HxSkEntityId::getType() const
{
  const std::shared_ptr<DatabaseData> db = database();
  const EntityRecord* e = db ? db->store.entities.find(getHandle()) : nullptr;
  return e ? static_cast<HxSkEntityType>(e->kind) : kHxSkEntity;
}

HxSkSmartPtr<HxSkInsert> HxSkEntityId::openObjectAsInsert(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openEntityAs<HxSkInsert>(*this, kHxSkInsert, mode, pResult);
}

HxSkSmartPtr<HxSkCameraEntity> HxSkEntityId::openObjectAsCamera(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openEntityAs<HxSkCameraEntity>(*this, kHxSkCamera, mode, pResult);
}

HxSkSmartPtr<HxSkLightEntity> HxSkEntityId::openObjectAsLight(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openEntityAs<HxSkLightEntity>(*this, kHxSkLight, mode, pResult);
}

HxSkModelId HxSkEntityId::getOwnerModel() const
{
  const EntityRecord* e = entityRecord(*this);
  const auto db = database();
  return e && db->store.models.find(e->owner) ? HxSkModelId(db, e->owner) : HxSkModelId();
}

HxSkBlockId HxSkEntityId::getOwnerBlock() const
{
  const EntityRecord* e = entityRecord(*this);
  const auto db = database();
  return e && db->store.blocks.find(e->owner) ? HxSkBlockId(db, e->owner) : HxSkBlockId();
}

int HxSkGeometryDataId::getType() const
{
  const GeometryRecord* g = geometryRecord(*this);
  return g ? static_cast<int>(g->type) : 0;
}

HxSkEntityId HxSkGeometryDataId::getOwnerEntity() const
{
  const GeometryRecord* g = geometryRecord(*this);
  return g ? HxSkEntityId(database(), g->entity) : HxSkEntityId();
}

HxSkSmartPtr<HxSkShellData> HxSkGeometryDataId::openAsShell(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkShellData>(*this, GeometryType::Shell, mode, pResult);
}

HxSkSmartPtr<HxSkMeshData> HxSkGeometryDataId::openAsMesh(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkMeshData>(*this, GeometryType::Mesh, mode, pResult);
}

HxSkSmartPtr<HxSkPolylineData> HxSkGeometryDataId::openAsPolyline(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkPolylineData>(*this, GeometryType::Polyline, mode, pResult);
}

HxSkSmartPtr<HxSkCircleData> HxSkGeometryDataId::openAsCircle(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkCircleData>(*this, GeometryType::Circle, mode, pResult);
}

HxSkSmartPtr<HxSkPolygonData> HxSkGeometryDataId::openAsPolygon(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkPolygonData>(*this, GeometryType::Polygon, mode, pResult);
}

HxSkSmartPtr<HxSkCircleArcData> HxSkGeometryDataId::openAsCircleArc(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkCircleArcData>(*this, GeometryType::CircularArc, mode, pResult);
}

HxSkSmartPtr<HxSkCircleWedgeData> HxSkGeometryDataId::openAsCircleWedge(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkCircleWedgeData>(*this, GeometryType::CircleWedge, mode, pResult);
}

HxSkSmartPtr<HxSkEllipseData> HxSkGeometryDataId::openAsEllipse(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkEllipseData>(*this, GeometryType::Ellipse, mode, pResult);
}

HxSkSmartPtr<HxSkEllipticArcData> HxSkGeometryDataId::openAsEllipticArc(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkEllipticArcData>(*this, GeometryType::EllipticArc, mode, pResult);
}

HxSkSmartPtr<HxSkSphereData> HxSkGeometryDataId::openAsSphere(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkSphereData>(*this, GeometryType::Sphere, mode, pResult);
}

HxSkSmartPtr<HxSkBoxData> HxSkGeometryDataId::openAsBox(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkBoxData>(*this, GeometryType::Box, mode, pResult);
}

HxSkSmartPtr<HxSkCylinderData> HxSkGeometryDataId::openAsCylinder(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkCylinderData>(*this, GeometryType::Cylinder, mode, pResult);
}

HxSkSmartPtr<HxSkInsertData> HxSkGeometryDataId::openAsInsert(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkInsertData>(*this, GeometryType::SubInsert, mode, pResult);
}

HxSkSmartPtr<HxSkNurbsData> HxSkGeometryDataId::openAsNurbs(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkNurbsData>(*this, GeometryType::Nurbs, mode, pResult);
}

HxSkSmartPtr<HxSkSubEntityData> HxSkGeometryDataId::openAsSubEntity(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkSubEntityData>(*this, GeometryType::SubEntity, mode, pResult);
}

HxSkSmartPtr<HxSkRasterImageData> HxSkGeometryDataId::openAsRasterImage(HxSk::OpenMode mode,
                                                                      HxSkResult* pResult) const
{
  return openGeometryAs<HxSkRasterImageData>(*this, GeometryType::RasterImage, mode, pResult);
}

HxSkSmartPtr<HxSkColoredShapeData> HxSkGeometryDataId::openAsColoredShape(HxSk::OpenMode mode,
                                                                        HxSkResult* pResult) const
{
  return openGeometryAs<HxSkColoredShapeData>(*this, GeometryType::ColoredShape, mode, pResult);
}

HxSkSmartPtr<HxSkBrepData> HxSkGeometryDataId::openAsBrep(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkBrepData>(*this, GeometryType::Brep, mode, pResult);
}

HxSkSmartPtr<HxSkRcsPointCloudData> HxSkGeometryDataId::openAsRcsPointCloud(HxSk::OpenMode mode,
                                                                          HxSkResult* pResult) const
{
  return openGeometryAs<HxSkRcsPointCloudData>(*this, GeometryType::RcsPointCloud, mode, pResult);
}

HxSkSmartPtr<HxSkTextData> HxSkGeometryDataId::openAsText(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkTextData>(*this, GeometryType::Text, mode, pResult);
}

HxSkSmartPtr<HxSkInfiniteLineData> HxSkGeometryDataId::openAsInfiniteLine(HxSk::OpenMode mode,
                                                                        HxSkResult* pResult) const
{
  return openGeometryAs<HxSkInfiniteLineData>(*this, GeometryType::InfiniteLine, mode, pResult);
}

HxSkSmartPtr<HxSkPointCloudData> HxSkGeometryDataId::openAsPointCloud(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkPointCloudData>(*this, GeometryType::PointCloud, mode, pResult);
}

HxSkSmartPtr<HxSkGridData> HxSkGeometryDataId::openAsGrid(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openGeometryAs<HxSkGridData>(*this, GeometryType::Grid, mode, pResult);
}

HxSkSmartPtr<HxSkProgressiveMeshData> HxSkGeometryDataId::openAsProgressiveMesh(HxSk::OpenMode mode,
                                                                              HxSkResult* pResult) const
{
  return openGeometryAs<HxSkProgressiveMeshData>(*this, GeometryType::ProgressiveMesh, mode, pResult);
}

std::uint64_t HxSkObjectId::getChangeSerial() const
{
  const auto db = database();
  if (!db)
    return 0;
  const auto found = db->changes.find(m_handle);
  return found == db->changes.end() ? 0 : found->second;
}
