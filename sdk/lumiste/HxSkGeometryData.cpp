/*
 * Gives access to one geometry record, which is looked up by handle in the database's store on
 * each access. Getters turn stored values into SDK types and setters turn them back, mainly in the
 * record's appearance part, which is read directly and written through edit() or changePart().
 * Derived classes exchange a geometry's payload through replace(), and noteChange() passes a
 * change on to the owning entity.
 */
#include "lumiste/HxSkGeometryData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PlacedExtents.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ReferenceDefs.h"
#include "lumiste/geom/SnapPoints.h"

#include <cmath>

using namespace lumiste;

HxSkGeometryData::HxSkGeometryData(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

// Const, yet it returns a writable reference and looks at no open mode, so code that writes
// through it has to call assertWriteEnabled() first.
GeometryRecord& HxSkGeometryData::record() const
{
  return requireRecord(data().store.geometries, handle());
}

HxSkGeometryDataId HxSkGeometryData::getId() const
{
  return makeId<HxSkGeometryDataId>(handle());
}
HxSkGeometryData::GeometryTypes HxSkGeometryData::getType() const
{
  // The stored number is cast as it is, so the record's type numbers and GeometryTypes have to
  // stay the same.
  return GeometryTypes(record().type);
}
HxSkEntityId HxSkGeometryData::getOwnerEntity() const
{
  return makeId<HxSkEntityId>(record().entity);
}
HxSkColorDef HxSkGeometryData::getColor() const
{
  return toColorDef(record().color);
}
HxGeExtents3d HxSkGeometryData::getExtents() const
{
  return extentsOf(record(), data().store);
}

HxGeExtents3d HxSkGeometryData::getExtents(const HxGeMatrix3d& placing) const
{
  return data().withBlockBoxes([&](BlockReach& blocks) { return blocks.geometry(record(), placing, data().store, 0); });
}
std::vector<HxGePoint3d> HxSkGeometryData::points() const
{
  return toGePoints(record().points);
}

void HxSkGeometryData::setColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().color = toColorValue(color);
}

namespace {

// A value that is none of the three parts, such as 2 cast to Part, falls out of the switch and
// raises the error. kAllParts reads the same field as getColor() without a part.
const ColorValue& partColor(const GeometryRecord& g, HxSkGeometryData::Part part)
{
  switch (part) {
  case HxSkGeometryData::kAllParts: return g.color;
  case HxSkGeometryData::kEdges: return g.appearance->edgeColor;
  case HxSkGeometryData::kFaces: return g.appearance->faceColor;
  }
  fail(eHxSkInvalidInput);
}

// Writing a part's colour makes the appearance part only when it is that part's colour.
ColorValue& partColorToWrite(GeometryRecord& g, HxSkGeometryData::Part part)
{
  switch (part) {
  case HxSkGeometryData::kAllParts: return g.color;
  case HxSkGeometryData::kEdges: return g.appearance.edit().edgeColor;
  case HxSkGeometryData::kFaces: return g.appearance.edit().faceColor;
  }
  fail(eHxSkInvalidInput);
}

} // namespace

HxSkColorDef HxSkGeometryData::getColor(Part part) const
{
  return toColorDef(partColor(record(), part));
}

void HxSkGeometryData::setColor(const HxSkColorDef& color, Part part)
{
  assertWriteEnabled();
  partColorToWrite(record(), part) = toColorValue(color);
}

bool HxSkGeometryData::isVisible() const
{
  // kInheritVisibility counts as visible, since the entity's own state is not consulted here.
  return getVisibility() != kInvisible;
}

// Does not bring back an inherited visibility: a geometry at kInheritVisibility that is hidden and
// then shown ends at kVisible. Both branches have the enum type, which selects the other overload;
// passing a bool on would call this one again.
void HxSkGeometryData::setVisibility(bool visible)
{
  setVisibility(visible ? kVisible : kInvisible);
}

double HxSkGeometryData::getTransparency() const
{
  return record().appearance->transparency;
}

void HxSkGeometryData::setTransparency(double transparency)
{
  assertWriteEnabled();
  // Written as a negated range so that NaN fails too: both comparisons are false for it, while a
  // test for below 0.0 or above 1.0 would let it through.
  if (!(transparency >= 0.0 && transparency <= 1.0))
    fail(eHxSkInvalidInput);
  changePart(record().appearance, [&](GeometryAppearance& a) { a.transparency = transparency; });
}

// Owner, colour, point size, appearance and facets come from the stored record, whatever the
// caller put in the new one. The type is not carried over, so it has to be right in the new
// record.
void HxSkGeometryData::replace(GeometryRecord&& geometry)
{
  assertWriteEnabled();
  GeometryRecord& current = record();
  geometry.entity = current.entity;
  geometry.color = current.color;
  if (geometry.shape->pointSize != current.shape->pointSize) // most geometries keep no measures to carry over
    geometry.shape.edit().pointSize = current.shape->pointSize;
  geometry.appearance = current.appearance;
  geometry.facets = current.facets;
  // The check runs before the assignment, so a payload that it rejects leaves the stored record as
  // it was. Pooling has to use the stored record, because the argument has been moved from by
  // then.
  current = checkedGeometry(std::move(geometry));
  poolShellPoints(current);
}

void HxSkGeometryData::noteChange() const
{
  HxSkObject::noteChange();
  // A handle without a geometry record gives null here, and then no entity is told of the change.
  if (const GeometryRecord* g = data().store.geometries.find(handle()))
    data().noteChange(g->entity);
}

std::vector<HxSkGeometryData::SnapMode> HxSkGeometryData::getSnapModes() const
{
  std::vector<SnapMode> modes;
  for (SnapKind kind : snapKindsOf(record()))
    modes.push_back(SnapMode(kind));
  return modes;
}

std::vector<HxGePoint3d> HxSkGeometryData::getSnapPoints(SnapMode mode, const HxGePoint3d& pick, double radius) const
{
  // A mode outside 0 to 4 gives an empty list rather than an error. The cast below needs SnapMode
  // and SnapKind to be numbered alike.
  if (mode < kSnapVertex || mode > kSnapEdge)
    return {};
  return toGePoints(snapPointsOf(record(), SnapKind(mode), Vec3{pick.x, pick.y, pick.z}, radius));
}

HxSkLayerId HxSkGeometryData::getLayer() const
{
  return makeId<HxSkLayerId>(record().appearance->layer);
}
HxSkLinetypeId HxSkGeometryData::getLinetype() const
{
  return makeId<HxSkLinetypeId>(record().appearance->linetype);
}

void HxSkGeometryData::setLayer(const HxSkLayerId& layer)
{
  assertWriteEnabled();
  record().appearance.edit().layer = tableLink(layer, data(), data().store.layers);
}

void HxSkGeometryData::setLinetype(const HxSkLinetypeId& linetype)
{
  setLinetype(HxSkLinetypeDef(linetype));
}

HxSkLayerDef HxSkGeometryData::getLayerDef() const
{
  return HxSkLayerDef(getLayer());
}

// The record keeps no kind beside a layer, so the definition is reduced to its id. Linetypes and
// materials go the other way: their id is wrapped in a definition, which also supplies a kind.
void HxSkGeometryData::setLayer(const HxSkLayerDef& layer)
{
  setLayer(layer.getLayer());
}

HxSkLinetypeDef HxSkGeometryData::getLinetypeDef() const
{
  return toLinetypeDef(getLinetype(), record().appearance->linetypeKind);
}

void HxSkGeometryData::setLinetype(const HxSkLinetypeDef& linetype)
{
  assertWriteEnabled();
  GeometryAppearance& look = record().appearance.edit();
  // Reference and kind are stored together because getLinetypeDef() rebuilds the definition from
  // both; changing one alone would leave them contradicting each other.
  storeLinetype(linetype, data(), look.linetype, look.linetypeKind);
}

HxSkMaterialId HxSkGeometryData::getMaterial() const
{
  return makeId<HxSkMaterialId>(record().appearance->material);
}

void HxSkGeometryData::setMaterial(const HxSkMaterialId& material)
{
  setMaterial(HxSkMaterialDef(material));
}

HxSkMaterialDef HxSkGeometryData::getMaterialDef() const
{
  return toMaterialDef(getMaterial(), record().appearance->materialKind);
}

void HxSkGeometryData::setMaterial(const HxSkMaterialDef& material)
{
  assertWriteEnabled();
  GeometryAppearance& look = record().appearance.edit();
  // The kind is stored beside the reference for getMaterialDef(), as with linetypes.
  storeMaterial(material, data(), look.material, look.materialKind);
}

HxSkLineWeightDef HxSkGeometryData::getLineWeight() const
{
  const GeometryAppearance& look = record().appearance.get();
  // Type 0 answers a default definition and ignores the stored value; for other types the
  // definition is made from the value alone.
  return look.lineweightType == 0 ? HxSkLineWeightDef() : HxSkLineWeightDef(look.lineweight);
}

void HxSkGeometryData::setLineWeight(const HxSkLineWeightDef& lineweight)
{
  assertWriteEnabled();
  record().appearance.edit().lineweightType = lineweight.getType();
  record().appearance.edit().lineweight = lineweight.getValue();
}

HxSkGeometryData::Visibility HxSkGeometryData::getVisibility() const
{
  return Visibility(record().appearance->visibility);
}

void HxSkGeometryData::setVisibility(Visibility visibility)
{
  assertWriteEnabled();
  if (visibility < kInheritVisibility || visibility > kInvisible)
    fail(eHxSkInvalidInput);
  record().appearance.edit().visibility = std::uint8_t(visibility);
}

HxGeMatrix3d HxSkGeometryData::getModelingMatrix() const
{
  return toMatrix(record().appearance->matrix);
}

void HxSkGeometryData::setModelingMatrix(const HxGeMatrix3d& matrix)
{
  assertWriteEnabled();
  record().appearance.edit().matrix = toValues(matrix);
}

double HxSkGeometryData::getLinetypeScale() const
{
  return record().appearance->linetypeScale;
}

void HxSkGeometryData::setLinetypeScale(double scale)
{
  assertWriteEnabled();
  // Rules out NaN and the infinities only; zero and negative scales are stored as given.
  if (!std::isfinite(scale))
    fail(eHxSkInvalidInput);
  record().appearance.edit().linetypeScale = scale;
}

HxSkGeometryData::TargetDisplayMode HxSkGeometryData::getTargetDisplayMode() const
{
  return TargetDisplayMode(record().appearance->targetDisplayMode);
}

void HxSkGeometryData::setTargetDisplayMode(int mode)
{
  assertWriteEnabled();
  // Tested as an int, before the narrowing to eight bits: 256 would turn into 0 there and pass for
  // kEveryWhere.
  if (mode < kEveryWhere || mode > kRender)
    fail(eHxSkInvalidInput);
  record().appearance.edit().targetDisplayMode = std::uint8_t(mode);
}
