/*
 * Reads and edits one entity through its handle: the data lies in an EntityRecord of the shared
 * store, not in this object. Setters check that the object is open for writing, then change the
 * record, or its look part through changePart. Append methods that build a GeometryRecord pass it
 * to appendGeometry, which has it checked and adds it under this entity. The record's geometries
 * list holds handles in order; a sub-entity keeps its members' handles in its own shape, outside
 * that list, so moving and copying go down into them by recursion.
 */
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkProgressiveMeshData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PlacedExtents.h"
#include "lumiste/detail/GridAxes.h"
#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/PreparedRecord.h"
#include "lumiste/detail/ReferenceDefs.h"
#include "lumiste/detail/Reporting.h"
#include "lumiste/store/BlockPlacement.h"
#include "lumiste/store/RecordMembers.h"
#include "lumiste/geom/TubeShell.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace lumiste;

HxSkEntity::HxSkEntity(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

// Looked up by handle at each call, never kept. The method is const yet hands out a reference that
// can be changed, so constness does not guard the data: a method that edits must call
// assertWriteEnabled itself before it writes.
EntityRecord& HxSkEntity::record() const
{
  return requireRecord(data().store.entities, handle());
}

HxSkEntityId HxSkEntity::getId() const
{
  return makeId<HxSkEntityId>(handle());
}
HxString HxSkEntity::getName() const
{
  return toHx(record().name);
}
HxSkColorDef HxSkEntity::getColor() const
{
  return toColorDef(record().color);
}
HxSkLayerId HxSkEntity::getLayer() const
{
  return makeId<HxSkLayerId>(record().layer);
}
HxSkMaterialId HxSkEntity::getMaterial() const
{
  return makeId<HxSkMaterialId>(record().material);
}
HxSkLinetypeId HxSkEntity::getLinetype() const
{
  return makeId<HxSkLinetypeId>(record().linetype);
}
bool HxSkEntity::getVisibility() const
{
  return record().visible;
}

void HxSkEntity::setName(const HxString& name)
{
  assertWriteEnabled();
  record().name = toWide(name);
}

void HxSkEntity::setColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().color = toColorValue(color);
}

void HxSkEntity::setColor(const HxSkColorDef& color, bool toGeometry)
{
  setColor(color);
  if (!toGeometry)
    return;
  // Each listed geometry's own color goes back to a default ColorValue; the entity's color is not
  // copied into it. The call to setColor above has already made the write check this loop relies
  // on.
  for (Handle h : record().geometries)
    data().store.geometries.find(h)->color = ColorValue{};
}

bool HxSkEntity::getAutoRegen() const
{
  return record().autoRegen;
}

void HxSkEntity::setAutoRegen(bool autoRegen)
{
  assertWriteEnabled();
  record().autoRegen = autoRegen;
}

void HxSkEntity::setLayer(const HxSkLayerId& layer)
{
  assertWriteEnabled();
  record().layer = tableLink(layer, data(), data().store.layers);
}

// Wraps the id in a definition and leaves the write check and the storing to the overload that
// takes one. The linetype setter works the same way; for layers and text styles it is the other
// way round, the definition being unwrapped to an id.
void HxSkEntity::setMaterial(const HxSkMaterialId& material)
{
  setMaterial(HxSkMaterialDef(material));
}

void HxSkEntity::setLinetype(const HxSkLinetypeId& linetype)
{
  setLinetype(HxSkLinetypeDef(linetype));
}

HxSkLayerDef HxSkEntity::getLayerDef() const
{
  return HxSkLayerDef(getLayer());
}

void HxSkEntity::setLayer(const HxSkLayerDef& layer)
{
  setLayer(layer.getLayer());
}

HxSkMaterialDef HxSkEntity::getMaterialDef() const
{
  return toMaterialDef(getMaterial(), record().materialKind);
}

void HxSkEntity::setMaterial(const HxSkMaterialDef& material)
{
  assertWriteEnabled();
  EntityRecord& r = record();
  // The link and its kind are read back as a pair by getMaterialDef, so both are handed over
  // together. Writing r.material alone would leave it paired with the kind of an earlier setting.
  storeMaterial(material, data(), r.material, r.materialKind);
}

HxSkLinetypeDef HxSkEntity::getLinetypeDef() const
{
  return toLinetypeDef(getLinetype(), record().linetypeKind);
}

void HxSkEntity::setLinetype(const HxSkLinetypeDef& linetype)
{
  assertWriteEnabled();
  EntityRecord& r = record();
  storeLinetype(linetype, data(), r.linetype, r.linetypeKind);
}

HxSkTextStyleDef HxSkEntity::getTextStyleDef() const
{
  return HxSkTextStyleDef(getTextStyle());
}

void HxSkEntity::setTextStyle(const HxSkTextStyleDef& style)
{
  setTextStyle(style.getTextStyle());
}

HxSkLineWeightDef HxSkEntity::getLineWeight() const
{
  const EntityLook& l = record().look.get();
  // Type 0 answers a default definition whatever number is stored beside it; with another type the
  // stored value counts.
  return l.lineweightType == 0 ? HxSkLineWeightDef() : HxSkLineWeightDef(l.lineweight);
}

void HxSkEntity::setLineWeight(const HxSkLineWeightDef& lineweight)
{
  assertWriteEnabled();
  changePart(record().look, [&lineweight](EntityLook& l) {
    l.lineweightType = lineweight.getType();
    l.lineweight = lineweight.getValue();
  });
}

HxSkTransparencyDef HxSkEntity::getTransparency() const
{
  const EntityLook& l = record().look.get();
  return l.transparencyType == 0 ? HxSkTransparencyDef() : HxSkTransparencyDef(l.transparency);
}

void HxSkEntity::setTransparency(const HxSkTransparencyDef& transparency)
{
  assertWriteEnabled();
  const bool valued = transparency.getType() == HxSkTransparencyDef::kValue;
  // The range test is written as a negation so that NaN fails too: each comparison with NaN is
  // false, and the negation makes that a refusal. 0.0 and 1.0 are accepted, 1.2 is not.
  if (valued && !(transparency.getValue() >= 0.0 && transparency.getValue() <= 1.0))
    fail(eHxSkInvalidInput);
  changePart(record().look, [&](EntityLook& l) {
    // A definition of another kind than kValue is stored as type 0 with 0.0, which getTransparency
    // reads back as a default definition.
    l.transparencyType = valued ? 1 : 0;
    l.transparency = valued ? transparency.getValue() : 0.0;
  });
}

HxSkTextStyleId HxSkEntity::getTextStyle() const
{
  return makeId<HxSkTextStyleId>(record().look->textStyle);
}

void HxSkEntity::setTextStyle(const HxSkTextStyleId& style)
{
  assertWriteEnabled();
  // Resolved before changePart, so an id that tableLink refuses leaves the look as it was.
  const Handle link = tableLink(style, data(), data().store.textStyles);
  changePart(record().look, [link](EntityLook& l) { l.textStyle = link; });
}

HxGeMatrix3d HxSkEntity::getModelingMatrix() const
{
  return toMatrix(record().look->matrix);
}

// Only stores the matrix in the look. The points of the geometries stay as they are, unlike with
// transformBy, which rewrites them.
void HxSkEntity::setModelingMatrix(const HxGeMatrix3d& matrix)
{
  assertWriteEnabled();
  changePart(record().look, [&matrix](EntityLook& l) { l.matrix = toValues(matrix); });
}

double HxSkEntity::getLinetypeScale() const
{
  return record().look->linetypeScale;
}

void HxSkEntity::setLinetypeScale(double scale)
{
  assertWriteEnabled();
  // The isfinite test is needed beside the comparison, since NaN <= 0.0 is false and positive
  // infinity is above zero; both would otherwise get through.
  if (!std::isfinite(scale) || scale <= 0.0)
    fail(eHxSkInvalidInput);
  changePart(record().look, [scale](EntityLook& l) { l.linetypeScale = scale; });
}

int HxSkEntity::getTargetDisplayMode() const
{
  return record().look->targetDisplayMode;
}

void HxSkEntity::setTargetDisplayMode(int mode)
{
  assertWriteEnabled();
  // Checked while the mode is still an int: narrowed to a byte first, 257 would turn into 1 and
  // pass for a valid mode.
  if (mode < 0 || mode > 2)
    fail(eHxSkInvalidInput);
  changePart(record().look, [mode](EntityLook& l) { l.targetDisplayMode = std::uint8_t(mode); });
}

HxSkSelectabilityDef HxSkEntity::getSelectability() const
{
  return HxSkSelectabilityDef(HxSkSelectabilityDef::Level(record().look->selectability));
}

void HxSkEntity::setSelectability(const HxSkSelectabilityDef& selectability)
{
  assertWriteEnabled();
  changePart(record().look, [&selectability](EntityLook& l) { l.selectability = selectability.getLevel(); });
}

bool HxSkEntity::getSectionable() const
{
  return record().look->sectionable;
}

void HxSkEntity::setSectionable(bool sectionable)
{
  assertWriteEnabled();
  changePart(record().look, [sectionable](EntityLook& l) { l.sectionable = sectionable; });
}

bool HxSkEntity::getSolidBody() const
{
  return record().look->solidBody;
}

void HxSkEntity::setSolidBody(bool solid)
{
  assertWriteEnabled();
  changePart(record().look, [solid](EntityLook& l) { l.solidBody = solid; });
}

void HxSkEntity::getShadowParameters(bool& castShadows, bool& receiveShadows) const
{
  castShadows = record().look->castShadows;
  receiveShadows = record().look->receiveShadows;
}

void HxSkEntity::setShadowParameters(bool castShadows, bool receiveShadows)
{
  assertWriteEnabled();
  changePart(record().look, [castShadows, receiveShadows](EntityLook& l) {
    l.castShadows = castShadows;
    l.receiveShadows = receiveShadows;
  });
}

std::vector<GeometryRecord*> HxSkEntity::facetedGeometries() const
{
  return data().store.facetedGeometries(record().geometries);
}

// The setting lives on the facets of the geometries, not on the entity, so the answer is true as
// soon as one of them shows normals and false when the entity has no faceted geometry.
bool HxSkEntity::getShowShellNormals() const
{
  const std::vector<GeometryRecord*> shells = facetedGeometries();
  return std::any_of(shells.begin(), shells.end(), [](const GeometryRecord* g) { return g->facets->showNormals; });
}

// Writes to the faceted geometries the entity has at this moment and keeps nothing on the entity's
// own record. A length of 0 is accepted; negative, infinite and NaN lengths are refused before
// anything is changed.
void HxSkEntity::setShowShellNormals(bool shown, double length, const HxSkRGBColor& color)
{
  assertWriteEnabled();
  if (!std::isfinite(length) || length < 0.0)
    fail(eHxSkInvalidInput);
  for (GeometryRecord* g : facetedGeometries()) {
    g->facets.edit().showNormals = shown;
    g->facets.edit().normalsLength = length;
    g->facets.edit().normalsColor = color.packed();
  }
}

bool HxSkEntity::getShowShellSharpEdges() const
{
  const std::vector<GeometryRecord*> shells = facetedGeometries();
  return std::any_of(shells.begin(), shells.end(), [](const GeometryRecord* g) { return g->facets->showSharpEdges; });
}

void HxSkEntity::setShowShellSharpEdges(bool shown, std::uint8_t lineweight, const HxSkRGBColor& color)
{
  assertWriteEnabled();
  for (GeometryRecord* g : facetedGeometries()) {
    g->facets.edit().showSharpEdges = shown;
    g->facets.edit().sharpEdgesLineweight = lineweight;
    g->facets.edit().sharpEdgesColor = color.packed();
  }
}

HxSkVisualStyleId HxSkEntity::getVisualStyle() const
{
  return record().visualStyle == kNullHandle ? HxSkVisualStyleId() : makeId<HxSkVisualStyleId>(record().visualStyle);
}

void HxSkEntity::setVisualStyle(const HxSkVisualStyleId& style)
{
  assertWriteEnabled();
  // A null id clears the style: it is stored as kNullHandle, which getVisualStyle turns back into
  // a null id.
  record().visualStyle = style.isNull() ? kNullHandle : handleIn(style, data());
}

void HxSkEntity::setVisibility(bool visible)
{
  assertWriteEnabled();
  record().visible = visible;
}

// The common end of the append methods that build a record. checkedGeometry runs while the
// arguments are evaluated, so a record it refuses never reaches addGeometry. Type and measures
// must therefore be complete before this call.
HxSkGeometryDataId HxSkEntity::appendGeometry(GeometryRecord&& geometry)
{
  assertWriteEnabled();
  record(); // an erased entity fails before anything is added
  return makeId<HxSkGeometryDataId>(data().store.addGeometry(handle(), checkedGeometry(std::move(geometry))));
}

HxSkGeometryDataId HxSkEntity::appendPrepared(HxSkPreparedGeometry&& geometry)
{
  assertWriteEnabled();
  record(); // an erased entity fails before anything is taken
  // Refused before m_record is followed below.
  if (geometry.isEmpty())
    fail(eHxSkInvalidInput);
  return makeId<HxSkGeometryDataId>(data().store.addPackedGeometry(handle(), std::move(geometry.m_record->node)));
}

HxSkGeometryDataId HxSkEntity::appendShell(const std::vector<HxGePoint3d>& vertices,
                                           const std::vector<std::int32_t>& faces)
{
  return appendGeometry(makeShell(vertices, faces));
}

// Built as a shell and then retyped. The number of levels follows from the vertex count, and the
// current level starts equal to that number.
HxSkGeometryDataId HxSkEntity::appendProgressiveMesh(const std::vector<HxGePoint3d>& vertices,
                                                     const std::vector<std::int32_t>& faces)
{
  GeometryRecord g = makeShell(vertices, faces);
  g.type = GeometryType::ProgressiveMesh;
  g.shape.edit().progressive.levels = HxSkProgressiveMeshData::levelsFor(vertices.size());
  g.shape.edit().progressive.level = g.shape->progressive.levels;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendMesh(std::uint32_t rows, std::uint32_t columns,
                                          const std::vector<HxGePoint3d>& vertices)
{
  return appendGeometry(makeMesh(rows, columns, vertices));
}

HxSkGeometryDataId HxSkEntity::appendPolyline(const std::vector<HxGePoint3d>& points)
{
  return appendGeometry(makePolyline(points));
}

HxSkGeometryDataId HxSkEntity::appendPolygon(const std::vector<HxGePoint3d>& points)
{
  GeometryRecord g = makePolyline(points);
  g.type = GeometryType::Polygon;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendCircle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal)
{
  return appendGeometry(makeCircle(center, normal, radius));
}

namespace {

// A geometry of the type defined by its points alone; the caller adds the rest.
GeometryRecord definedBy(GeometryType type, const std::vector<HxGePoint3d>& points)
{
  // The type is replaced straight after makePolyline, so appendGeometry gets the final type and
  // not a polyline. Callers fill in the remaining fields between the two calls.
  GeometryRecord g = makePolyline(points);
  g.type = type;
  return g;
}

} // namespace

HxSkGeometryDataId HxSkEntity::appendCircleArc(const HxGePoint3d& start, const HxGePoint3d& middle,
                                               const HxGePoint3d& end)
{
  return appendGeometry(definedBy(GeometryType::CircularArc, {start, middle, end}));
}

HxSkGeometryDataId HxSkEntity::appendCircleWedge(const HxGePoint3d& start, const HxGePoint3d& middle,
                                                 const HxGePoint3d& end)
{
  return appendGeometry(definedBy(GeometryType::CircleWedge, {start, middle, end}));
}

HxSkGeometryDataId HxSkEntity::appendEllipse(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                             const HxGePoint3d& minorPoint)
{
  return appendGeometry(definedBy(GeometryType::Ellipse, {center, majorPoint, minorPoint}));
}

// The two parameters are kept as given, neither ordered nor wrapped. They share arcStart and
// arcEnd with appendNurbs, where the same fields hold a knot range, so their meaning depends on
// the type.
HxSkGeometryDataId HxSkEntity::appendEllipticArc(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                                 const HxGePoint3d& minorPoint, double start, double end)
{
  GeometryRecord g = definedBy(GeometryType::EllipticArc, {center, majorPoint, minorPoint});
  g.shape.edit().arcStart = start;
  g.shape.edit().arcEnd = end;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendSphere(const HxGePoint3d& center, double radius)
{
  GeometryRecord g = definedBy(GeometryType::Sphere, {center});
  // The orientation starts out as these two vectors, +Z and +X. To turn the sphere afterwards use
  // transformBy, which moves the normals along with the center. The box below starts the same way.
  g.normals = {Vec3{0, 0, 1}, Vec3{1, 0, 0}};
  g.shape.edit().radius = radius;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendBox(const HxGePoint3d& center, double length, double width, double height)
{
  GeometryRecord g = definedBy(GeometryType::Box, {center});
  g.normals = {Vec3{0, 0, 1}, Vec3{1, 0, 0}};
  g.shape.edit().length = length;
  g.shape.edit().width = width;
  g.shape.edit().height = height;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendText(const HxString& string, const HxGePoint3d& position, double size)
{
  GeometryRecord g = definedBy(GeometryType::Text, {position, position});
  g.normals = {Vec3{0, 0, 1}};
  g.text.edit().string = toWide(string);
  g.text.edit().size = size;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendInfiniteLine(const HxGePoint3d& first, const HxGePoint3d& second, int lineType)
{
  // Tested before the cast to a byte, which would make 256 look like 0.
  if (lineType != 0 && lineType != 1)
    fail(eHxSkInvalidInput);
  GeometryRecord g = definedBy(GeometryType::InfiniteLine, {first, second});
  g.shape.edit().lineType = static_cast<std::uint8_t>(lineType);
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendPointCloud(const std::vector<HxGePoint3d>& points,
                                                const std::vector<HxSkRGBColor>& colors)
{
  return appendGeometry(makePointCloud(points, colors));
}

HxSkGeometryDataId HxSkEntity::appendGrid(const HxGePoint3d& origin, const HxGePoint3d& firstAxis,
                                          const HxGePoint3d& secondAxis, std::int32_t firstCount,
                                          std::int32_t secondCount, std::int32_t type, std::int32_t style)
{
  HxGePoint3d first = firstAxis;
  HxGePoint3d second = secondAxis;
  // May rewrite both axes, which is why it works on local copies: the parameters are const
  // references. makeGrid must get the resolved points, not the ones passed in.
  resolveGridAxes(data().store, first, second);
  return appendGeometry(makeGrid(origin, first, second, firstCount, secondCount, type, style));
}

// Gives the entity's direct geometries in list order. Members of a sub-entity do not appear, since
// grouping takes them off this list; only the id of the group does.
std::vector<HxSkGeometryDataId> HxSkEntity::getGeometryDataList() const
{
  std::vector<HxSkGeometryDataId> ids;
  for (Handle h : record().geometries)
    ids.push_back(makeId<HxSkGeometryDataId>(h));
  return ids;
}

// The tube is turned into vertices and faces at once and stored as an ordinary shell. The path,
// the radii and the segment count are not kept, so the result cannot be edited as a tube later.
HxSkGeometryDataId HxSkEntity::appendTube(const std::vector<HxGePoint3d>& points, const std::vector<double>& radii,
                                          int capping, int segments)
{
  lumiste::TubeShell tube;
  if (!lumiste::makeTubeShell(points, radii, capping, segments, tube))
    fail(eHxSkInvalidInput);
  return appendShell(tube.vertices, tube.faces);
}

// A tube of two points with one radius, so this overload yields a shell too. The overload that
// takes vectors of points and radii stores a geometry of type Cylinder instead.
HxSkGeometryDataId HxSkEntity::appendCylinder(const HxGePoint3d& from, const HxGePoint3d& to, double radius,
                                              int capping, int segments)
{
  return appendTube({from, to}, {radius, radius}, capping, segments);
}

namespace {

// Brings sizes that are stored as numbers in line with points already moved: under a scale of 2 a
// radius of 1.5 becomes 3 and a text size of 0.25 becomes 0.5.
void scaleMeasures(GeometryRecord& g, double scale)
{
  changePart(g.shape, [scale](ShapeParams& shape) {
    shape.radius *= scale;
    shape.length *= scale;
    shape.width *= scale;
    shape.height *= scale;
    shape.thickness *= scale;
  });
  changePart(g.text, [scale](TextParams& text) { text.size *= scale; });
}

void transformRecord(GeometryRecord& g, const HxGeMatrix3d& transform)
{
  g.points.transform([&](const Vec3& p) { return toVec3(transform.transformPoint(toGe(p))); });
  for (Vec3& n : g.normals) {
    const HxGeVector3d moved = transform.transformVector(HxGeVector3d(n.x, n.y, n.z));
    // A vector that the transform flattens to zero length is stored as it is, having no direction
    // to normalize. For a sphere under a scale of 2, (0, 0, 1) is moved to (0, 0, 2) and comes
    // back as (0, 0, 1), while the radius takes the scale.
    const HxGeVector3d unit = moved.isZeroLength() ? moved : moved.normal();
    n = Vec3{unit.x, unit.y, unit.z};
  }
  scaleMeasures(g, transform.scale());
}

// A sub-entity's geometries move with it.
void transformGeometries(DatabaseData& db, const std::vector<Handle>& list, const HxGeMatrix3d& transform)
{
  for (Handle h : list) {
    GeometryRecord* g = db.store.geometries.find(h);
    if (!g)
      continue;
    transformRecord(*g, transform);
    // The members are copied out before the change is noted and the recursion starts, so the walk
    // does not hang on the record. Another type gives an empty list, which ends the recursion; a
    // sub-entity inside a sub-entity is followed down in the same way.
    const std::vector<Handle> inner =
        g->type == GeometryType::SubEntity ? g->shape->subGeometries : std::vector<Handle>();
    db.noteChange(h);
    transformGeometries(db, inner, transform);
  }
}

} // namespace

void HxSkEntity::transformBy(const HxGeMatrix3d& transform)
{
  assertWriteEnabled();
  // A copy of the handle list, so the walk does not iterate over the record's own vector while
  // changes are being noted.
  const std::vector<Handle> list = record().geometries;
  transformGeometries(data(), list, transform);
}

// The source is looked up in the whole store, so it may belong to another entity of the same
// database. An unknown handle raises eHxSkInvalidObjectId before anything is added.
HxSkGeometryDataId HxSkEntity::appendCopyOf(const HxSkGeometryDataId& source, const HxGeMatrix3d& transform)
{
  assertWriteEnabled();
  const GeometryRecord* found = data().store.geometries.find(handleIn(source, data()));
  if (!found)
    fail(eHxSkInvalidObjectId);
  // From here on the work is done on this copy. The calls below add geometries to the store, so
  // the pointer found is not used again.
  GeometryRecord copy = *found;
  // The copy must not go on naming the source's entity; appendGeometry passes this entity's handle
  // as the new owner.
  copy.entity = kNullHandle;
  if (copy.type != GeometryType::SubEntity) {
    transformRecord(copy, transform);
    return appendGeometry(std::move(copy));
  }
  // The copies of what the sub-entity holds are made first, then grouped as the source is.
  std::vector<Handle> inner;
  // The transform reaches the members through these calls, and the group's own record is not
  // transformed. Each call leaves exactly one new handle on this entity's list, since a nested
  // group takes its own members off again.
  for (Handle h : copy.shape->subGeometries)
    inner.push_back(appendCopyOf(makeId<HxSkGeometryDataId>(h), transform).getHandle());
  // Until this line the copied shape still names the source's members. Left so, two groups would
  // share the same geometries.
  copy.shape.edit().subGeometries = inner;
  const HxSkGeometryDataId group = appendGeometry(std::move(copy));
  std::vector<Handle>& list = record().geometries;
  // The member copies were listed as direct geometries when they were appended. Copying a group of
  // two onto a list [5] gives [5, 6, 7], then [5, 6, 7, 8] with the group, and [5, 8] after this
  // loop.
  for (Handle h : inner)
    list.erase(std::find(list.begin(), list.end(), h));
  return group;
}

void HxSkEntity::removeGeometryData(const HxSkGeometryDataId& geometry)
{
  assertWriteEnabled();
  const Handle h = handleIn(geometry, data());
  const std::vector<Handle>& list = record().geometries;
  // Only a direct geometry of this entity can be removed here. A geometry of another entity, or
  // one that lies inside a sub-entity, is not on the list and raises eHxSkInvalidObjectId.
  if (std::find(list.begin(), list.end(), h) == list.end())
    fail(eHxSkInvalidObjectId);
  data().store.removeGeometry(h);
}

HxGeExtents3d HxSkEntity::getExtents() const
{
  return data().withBlockBoxes([&](BlockReach& blocks) { return entityExtentsOf(record(), data().store, blocks); });
}

HxGeExtents3d HxSkEntity::getExtents(const HxGeMatrix3d& placing) const
{
  return data().withBlockBoxes(
      [&](BlockReach& blocks) { return entityExtentsOf(record(), data().store, blocks, placing); });
}

namespace {

void checkApp(const DatabaseData& db, HxSkRegAppId appId)
{
  // Application ids count from 1, and 0 stands for no application. With three registered names 1,
  // 2 and 3 pass, while 0 and 4 are refused.
  if (appId == 0 || appId > db.store.registeredApps.size())
    fail(eHxSkInvalidInput);
}

} // namespace

void HxSkEntity::setUserData(HxSkRegAppId appId, const HxSkByteUserData& userData)
{
  assertWriteEnabled();
  checkApp(data(), appId);
  setUserDataEntry(record().userData, appId, userData.getBytes());
}

// When the entity has no entry for the application, the answer is false and userData is left as
// the caller had it. The id is not checked against the registered ones; an unknown one simply
// finds nothing.
bool HxSkEntity::getUserData(HxSkRegAppId appId, HxSkByteUserData& userData) const
{
  const UserDataEntry* entry = findUserDataEntry(record().userData, appId);
  if (entry)
    userData.setBytes(entry->bytes);
  return entry != nullptr;
}

// Removing data that is not there is no error: remove_if then returns the end, and an empty range
// is erased.
void HxSkEntity::removeUserData(HxSkRegAppId appId)
{
  assertWriteEnabled();
  UserDataList& entries = record().userData;
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [appId](const UserDataEntry& e) { return e.appId == appId; }),
      entries.end());
}

// Keeps the axis points and the radii as parameters of a Cylinder geometry; no facets are made
// here, unlike in the overload that takes two points and one radius.
HxSkGeometryDataId HxSkEntity::appendCylinder(const std::vector<HxGePoint3d>& points, const std::vector<double>& radii,
                                              int caps)
{
  if (caps < 0 || caps > 3)
    fail(eHxSkInvalidInput);
  GeometryRecord g = definedBy(GeometryType::Cylinder, points);
  g.shape.edit().values = radii;
  g.shape.edit().caps = std::uint8_t(caps);
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendNurbs(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints,
                                           const std::vector<double>& weights, const std::vector<double>& knots)
{
  GeometryRecord g = definedBy(GeometryType::Nurbs, controlPoints);
  g.shape.edit().degree = degree;
  // The field values holds weights here but radii for a Cylinder, so code reading it has to look
  // at the type first.
  g.shape.edit().values = weights;
  g.shape.edit().knots = knots;
  // The curve's range is taken from the ends of the knot vector: knots 0, 0, 1, 2, 2 give 0 to 2.
  // Without knots it is 0 to 1, and the test also keeps front and back from being called on an
  // empty vector.
  g.shape.edit().arcStart = knots.empty() ? 0.0 : knots.front();
  g.shape.edit().arcEnd = knots.empty() ? 1.0 : knots.back();
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendColoredShape(const std::vector<HxGePoint3d>& vertices,
                                                  const std::vector<std::int32_t>& faces,
                                                  const std::vector<HxSkRGBColor>& colors)
{
  return appendGeometry(makeColoredShape(vertices, faces, colors));
}

// Stored like a shell, with the same vertices and faces, and told apart by its type and the facet
// resolution kept beside them.
HxSkGeometryDataId HxSkEntity::appendBrep(const std::vector<HxGePoint3d>& vertices,
                                          const std::vector<std::int32_t>& faces, double facetResolution)
{
  GeometryRecord g = makeShell(vertices, faces);
  g.type = GeometryType::Brep;
  g.shape.edit().facetResolution = facetResolution;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendRcsPointCloud(const std::vector<HxGePoint3d>& points, double voxelSize)
{
  GeometryRecord g = definedBy(GeometryType::RcsPointCloud, points);
  g.shape.edit().voxelSize = voxelSize;
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendSubInsert(const HxSkBlockId& block)
{
  if (block.isNull())
    fail(eHxSkInvalidInput);
  GeometryRecord g;
  g.type = GeometryType::SubInsert;
  g.shape.edit().block = handleIn(block, data());
  // Called for its check alone: the result is dropped, but a handle without a block record fails
  // here, before the placement test uses it.
  requireRecord(data().store.blocks, g.shape->block);
  // Keeps blocks from containing themselves. If this entity lies in block A and block B already
  // places A, inserting B here would close a ring, and following the inserts would never end.
  if (placesContainer(data().store, g.shape->block, record().owner))
    fail(eHxSkInvalidInput);
  return appendGeometry(std::move(g));
}

HxSkGeometryDataId HxSkEntity::appendRasterImage(const HxSkRasterImageId& image, const HxGePoint3d& origin,
                                                 const HxGeVector3d& width, const HxGeVector3d& height)
{
  if (image.isNull())
    fail(eHxSkInvalidInput);
  GeometryRecord g = definedBy(GeometryType::RasterImage, {origin});
  g.normals = {Vec3{width.x, width.y, width.z}, Vec3{height.x, height.y, height.z}};
  g.raster.edit().image = handleIn(image, data());
  // As with blocks, only the check matters: the image record must exist before a geometry that
  // refers to it is added.
  requireRecord(data().store.rasterImages, g.raster->image);
  return appendGeometry(std::move(g));
}

HxSkMapperDef HxSkEntity::getMapper() const
{
  return toMapperDef(record().mapper.get());
}

void HxSkEntity::setMapper(const HxSkMapperDef& mapper)
{
  assertWriteEnabled();
  record().mapper = toMapperValue(mapper);
}

HxSkGeometryDataId HxSkEntity::appendSubEntity(const std::vector<HxSkGeometryDataId>& geometries)
{
  assertWriteEnabled();
  std::vector<Handle>& own = record().geometries;
  std::vector<Handle> moved;
  for (const HxSkGeometryDataId& id : geometries) {
    const Handle h = handleIn(id, data());
    // Each geometry must be a direct one of this entity and be named once. A repeated handle would
    // be gone from the list when it is erased the second time, and erasing at the end is
    // undefined. These checks come before the first change, so refused input leaves the list
    // untouched.
    if (std::find(own.begin(), own.end(), h) == own.end() || std::find(moved.begin(), moved.end(), h) != moved.end())
      fail(eHxSkInvalidInput);
    moved.push_back(h);
  }
  if (moved.empty())
    fail(eHxSkInvalidInput);
  // Finds the earliest grouped geometry in list order, whatever order the caller used. It is kept
  // as an index, since appending below may move the vector's storage and invalidate the iterator.
  const auto first = std::find_first_of(own.begin(), own.end(), moved.begin(), moved.end());
  const std::size_t place = std::size_t(first - own.begin());
  GeometryRecord group;
  group.type = GeometryType::SubEntity;
  const HxSkGeometryDataId created = appendGeometry(std::move(group));
  // The new item goes where the first grouped geometry was; the grouped ones leave the list.
  std::vector<Handle>& list = record().geometries;
  // Takes off the group's handle, which was added at the end, so it can go in at its place. The
  // index still fits after the erasing, as nothing before it is grouped: with [5, 7, 8, 9] and 9,
  // 7 grouped as 12, place is 1, the list shrinks to [5, 8] and ends as [5, 12, 8].
  list.pop_back();
  for (Handle h : moved)
    list.erase(std::find(list.begin(), list.end(), h));
  list.insert(list.begin() + std::ptrdiff_t(place), created.getHandle());
  // The members keep the order in which the caller named them, 9 then 7 in that example, not their
  // former order in the list.
  data().store.geometries.find(created.getHandle())->shape.edit().subGeometries = moved;
  return created;
}
