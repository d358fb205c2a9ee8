/*
 * Turns ids into opened objects and answers questions about an object straight from its record. An
 * id holds only a weak reference to its database, so a lookup first locks that reference and then
 * searches the store by handle. A successful opening builds a new object that shares ownership of
 * the database. Typed openings run the plain opening first and compare the recorded type
 * afterwards, so a null id, a stale id and a wrong type give three different result codes.
 */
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

// Two openings of one id give two separate objects, each with its own mode, over the same record.
template <class T>
HxSkSmartPtr<T> openIn(const HxSkLinkId& id, HxSk::OpenMode mode, HxSkResult* pResult)
{
  if (id.isNull())
    return none<T>(eHxSkNullObjectPtr, pResult);
  const auto db = id.database();
  // The database is tested first because the table lookup reads its store. The local lock also
  // keeps the database alive until the new object holds it.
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
  // The inner opening reports into a local, so its exact reason, null or stale, can be passed on,
  // and success reaches the caller only after the type has matched.
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<T> object = openIn<T>(id, mode, &result);
  if (object.isNull())
    return none<T>(result, pResult);
  if (id.getType() != static_cast<int>(type))
    return none<T>(eHxSkInvalidInput, pResult);
  reportOk(eHxSkOk, pResult);
  return object;
}

// An object of the given kind (an entity's or a background's type), opened as T.
template <class T, class Id>
HxSkSmartPtr<T> openKindAs(const Id& id, int kind, HxSk::OpenMode mode, HxSkResult* pResult)
{
  HxSkResult result = eHxSkOk;
  HxSkSmartPtr<T> object = openIn<T>(id, mode, &result);
  if (object.isNull())
    return none<T>(result, pResult);
  // A light's id opened as a camera gets this far, since both are entities: its kind is 2, not 3,
  // so the opened object is dropped and the answer is eHxSkInvalidInput.
  if (id.getType() != kind)
    return none<T>(eHxSkInvalidInput, pResult);
  reportOk(eHxSkOk, pResult);
  return object;
}

// Null for a null id, a database that is gone or a handle without a record, so callers need a
// single test.
const GeometryRecord* geometryRecord(const HxSkLinkId& id)
{
  const auto db = id.database();
  return db && !id.isNull() ? db->store.geometries.find(id.getHandle()) : nullptr;
}

const EntityRecord* entityRecord(const HxSkLinkId& id)
{
  const auto db = id.database();
  return db && !id.isNull() ? db->store.entities.find(id.getHandle()) : nullptr;
}

} // namespace

// Looks at the handle alone: an id whose object or database is gone is still not null.
bool HxSkLinkId::isNull() const
{
  return m_handle == 0;
}

// Compares which database the weak references belong to without locking them, so the answer stays
// the same after the database is gone. Handle 5 in one database differs from handle 5 in another.
bool HxSkLinkId::operator==(const HxSkLinkId& o) const
{
  return m_handle == o.m_handle && !m_db.owner_before(o.m_db) && !o.m_db.owner_before(m_db);
}

// Orders by database first and by handle within it, in agreement with operator==, so ids can serve
// as keys of ordered containers: in one database 5 comes before 7.
bool HxSkLinkId::operator<(const HxSkLinkId& o) const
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

// The database has no record to look up and its handle is only a marker, so a database that is
// still alive is enough to open it.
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
  // Tree storages are numbered from 1 by their place in pxmStorages: with two of them, handles 1
  // and 2 open and 3 is refused. Handle 0 was already answered as null above.
  if (!db || getHandle() > db->pxmStorages.size())
    return none<HxSkPXMTreeStorage>(eHxSkInvalidObjectId, pResult);
  reportOk(eHxSkOk, pResult);
  return HxSkSmartPtr<HxSkPXMTreeStorage>(std::make_shared<HxSkPXMTreeStorage>(db, getHandle(), mode));
}

// The body of openObject is visible only in this source, so a new object type needs its own
// instantiation here, or callers elsewhere fail to link. The two specializations must stay
// declared ahead of these lines.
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

HxSkSmartPtr<HxSkSolidBackground> HxSkGsViewBackgroundId::openAsSolidBackground(HxSk::OpenMode mode,
                                                                                HxSkResult* pResult) const
{
  return openKindAs<HxSkSolidBackground>(*this, HxSkGsViewBackground::kSolid, mode, pResult);
}

HxSkSmartPtr<HxSkGradientBackground> HxSkGsViewBackgroundId::openAsGradientBackground(HxSk::OpenMode mode,
                                                                                      HxSkResult* pResult) const
{
  return openKindAs<HxSkGradientBackground>(*this, HxSkGsViewBackground::kGradient, mode, pResult);
}

HxSkSmartPtr<HxSkImageBackground> HxSkGsViewBackgroundId::openAsImageBackground(HxSk::OpenMode mode,
                                                                                HxSkResult* pResult) const
{
  return openKindAs<HxSkImageBackground>(*this, HxSkGsViewBackground::kImage, mode, pResult);
}
template class HxSkTypedId<HxSkVisualStyle>;

// The device handle is handed on as recorded, without a search for the device; a device that is
// gone shows only when the returned id is opened.
HxSkGsDeviceId HxSkGsViewId::getDevice() const
{
  const auto db = database();
  const ViewRecord* view = db && !isNull() ? db->store.views.find(getHandle()) : nullptr;
  return view ? HxSkGsDeviceId(db, view->device) : HxSkGsDeviceId();
}

// A stale id looks like a plain entity here. The typed openings are not misled by that, because
// openKindAs has already found the entity before it asks for the kind.
HxSkEntityType HxSkEntityId::getType() const
{
  const std::shared_ptr<DatabaseData> db = database();
  const EntityRecord* e = db ? db->store.entities.find(getHandle()) : nullptr;
  return e ? static_cast<HxSkEntityType>(e->kind) : kHxSkEntity;
}

HxSkSmartPtr<HxSkInsert> HxSkEntityId::openObjectAsInsert(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openKindAs<HxSkInsert>(*this, kHxSkInsert, mode, pResult);
}

HxSkSmartPtr<HxSkCameraEntity> HxSkEntityId::openObjectAsCamera(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openKindAs<HxSkCameraEntity>(*this, kHxSkCamera, mode, pResult);
}

HxSkSmartPtr<HxSkLightEntity> HxSkEntityId::openObjectAsLight(HxSk::OpenMode mode, HxSkResult* pResult) const
{
  return openKindAs<HxSkLightEntity>(*this, kHxSkLight, mode, pResult);
}

// An entity records one owner handle for either sort of owner, and the table that contains it
// tells which. If the owner is 12 and 12 is found among the models, this gives model 12; if not, a
// null id.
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

// Reads the record without opening the geometry; openGeometryAs compares this number with the type
// it was asked for.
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

// Each typed opening answers an empty pointer (and eHxSkInvalidInput) for another type.
#define HXSK_OPEN_GEOMETRY_AS(DataClass, openAs, type)                                                                 \
  HxSkSmartPtr<DataClass> HxSkGeometryDataId::openAs(HxSk::OpenMode mode, HxSkResult* pResult) const                   \
  {                                                                                                                    \
    return openGeometryAs<DataClass>(*this, GeometryType::type, mode, pResult);                                        \
  }

// A new geometry type needs a line here and a matching declaration in the class. The last argument
// is the GeometryType enumerator, whose name can differ from the method's: openAsCircleArc checks
// CircularArc and openAsInsert checks SubInsert.
HXSK_OPEN_GEOMETRY_AS(HxSkShellData, openAsShell, Shell)
HXSK_OPEN_GEOMETRY_AS(HxSkMeshData, openAsMesh, Mesh)
HXSK_OPEN_GEOMETRY_AS(HxSkPolylineData, openAsPolyline, Polyline)
HXSK_OPEN_GEOMETRY_AS(HxSkCircleData, openAsCircle, Circle)
HXSK_OPEN_GEOMETRY_AS(HxSkPolygonData, openAsPolygon, Polygon)
HXSK_OPEN_GEOMETRY_AS(HxSkCircleArcData, openAsCircleArc, CircularArc)
HXSK_OPEN_GEOMETRY_AS(HxSkCircleWedgeData, openAsCircleWedge, CircleWedge)
HXSK_OPEN_GEOMETRY_AS(HxSkEllipseData, openAsEllipse, Ellipse)
HXSK_OPEN_GEOMETRY_AS(HxSkEllipticArcData, openAsEllipticArc, EllipticArc)
HXSK_OPEN_GEOMETRY_AS(HxSkSphereData, openAsSphere, Sphere)
HXSK_OPEN_GEOMETRY_AS(HxSkBoxData, openAsBox, Box)
HXSK_OPEN_GEOMETRY_AS(HxSkCylinderData, openAsCylinder, Cylinder)
HXSK_OPEN_GEOMETRY_AS(HxSkInsertData, openAsInsert, SubInsert)
HXSK_OPEN_GEOMETRY_AS(HxSkNurbsData, openAsNurbs, Nurbs)
HXSK_OPEN_GEOMETRY_AS(HxSkSubEntityData, openAsSubEntity, SubEntity)
HXSK_OPEN_GEOMETRY_AS(HxSkRasterImageData, openAsRasterImage, RasterImage)
HXSK_OPEN_GEOMETRY_AS(HxSkColoredShapeData, openAsColoredShape, ColoredShape)
HXSK_OPEN_GEOMETRY_AS(HxSkBrepData, openAsBrep, Brep)
HXSK_OPEN_GEOMETRY_AS(HxSkRcsPointCloudData, openAsRcsPointCloud, RcsPointCloud)
HXSK_OPEN_GEOMETRY_AS(HxSkTextData, openAsText, Text)
HXSK_OPEN_GEOMETRY_AS(HxSkInfiniteLineData, openAsInfiniteLine, InfiniteLine)
HXSK_OPEN_GEOMETRY_AS(HxSkPointCloudData, openAsPointCloud, PointCloud)
HXSK_OPEN_GEOMETRY_AS(HxSkGridData, openAsGrid, Grid)
HXSK_OPEN_GEOMETRY_AS(HxSkProgressiveMeshData, openAsProgressiveMesh, ProgressiveMesh)

#undef HXSK_OPEN_GEOMETRY_AS

std::uint64_t HxSkLinkId::getChangeSerial() const
{
  // Needs no opening: a caller can keep the serial and compare it later to see whether the object
  // has changed. A database that is gone answers 0.
  const auto db = database();
  if (!db)
    return 0;
  return db->changes.get(m_handle);
}
