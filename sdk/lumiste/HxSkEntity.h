#pragma once

#include "lumiste/HxSkByteUserData.h"
#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkLayerDef.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkLinetypeDef.h"
#include "lumiste/HxSkMaterialDef.h"
#include "lumiste/HxSkTextStyleDef.h"
#include "lumiste/HxSkRGBColor.h"
#include "lumiste/HxSkSelectabilityDef.h"
#include "lumiste/HxSkTransparencyDef.h"
#include "lumiste/HxSkMapperDef.h"
#include "lumiste/HxSkObject.h"
#include "lumiste/HxSkPreparedGeometry.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"

#include <vector>

namespace lumiste {
struct EntityRecord;
struct GeometryRecord;
struct PartLook;
} // namespace lumiste

// An entity: a named, coloured, layered holder of geometry data, owned by a model or block.
class HxSkEntity : public HxSkObject
{
public:
  HxSkEntity(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkEntityId getId() const;
  HxString getName() const;
  void setName(const HxString& name);
  HxSkColorDef getColor() const;
  void setColor(const HxSkColorDef& color);
  // With toGeometry set, the entity's geometry gives up colours of its own and shows the
  // entity's colour too.
  void setColor(const HxSkColorDef& color, bool toGeometry);
  HxSkLayerId getLayer() const;
  // A null id clears the layer; an id of another database raises HxSkError(eHxSkInvalidObjectId).
  void setLayer(const HxSkLayerId& layer);
  HxSkMaterialId getMaterial() const;
  void setMaterial(const HxSkMaterialId& material);
  HxSkLinetypeId getLinetype() const;
  void setLinetype(const HxSkLinetypeId& linetype);
  // The references with their kinds; the id accessors above give the id of a reference that
  // names a record and null for any other kind. A predefined linetype past
  // HxSkLinetypeDef::kLongDash2ShortDash raises HxSkError(eHxSkInvalidInput).
  HxSkLayerDef getLayerDef() const;
  void setLayer(const HxSkLayerDef& layer);
  HxSkMaterialDef getMaterialDef() const;
  void setMaterial(const HxSkMaterialDef& material);
  HxSkLinetypeDef getLinetypeDef() const;
  void setLinetype(const HxSkLinetypeDef& linetype);
  HxSkMapperDef getMapper() const;
  // Values outside the mapper's enumerations raise HxSkError(eHxSkInvalidInput).
  void setMapper(const HxSkMapperDef& mapper);
  bool getVisibility() const;
  void setVisibility(bool visible);
  // The entity's own visual style, drawn over the view's; null for none (a null id clears
  // it). A style of another database raises HxSkError(eHxSkInvalidObjectId).
  HxSkVisualStyleId getVisualStyle() const;
  void setVisualStyle(const HxSkVisualStyleId& style);
  // An entity regenerated with every change of the view, as a grid that follows the camera.
  bool getAutoRegen() const;
  void setAutoRegen(bool autoRegen);

  // Appearance kept with the entity; its geometry's own values come first. A transparency
  // outside 0 to 1, a linetype scale that is not finite or positive, a display mode past 2
  // raise HxSkError(eHxSkInvalidInput); a style of another database
  // HxSkError(eHxSkInvalidObjectId).
  HxSkLineWeightDef getLineWeight() const;
  void setLineWeight(const HxSkLineWeightDef& lineweight);
  HxSkTransparencyDef getTransparency() const;
  void setTransparency(const HxSkTransparencyDef& transparency);
  HxSkTextStyleId getTextStyle() const;
  void setTextStyle(const HxSkTextStyleId& style);
  HxSkTextStyleDef getTextStyleDef() const;
  void setTextStyle(const HxSkTextStyleDef& style);
  HxGeMatrix3d getModelingMatrix() const;
  void setModelingMatrix(const HxGeMatrix3d& matrix);
  double getLinetypeScale() const;
  void setLinetypeScale(double scale);
  // The render modes the entity is meant for: 0 every mode, 1 wireframe ones, 2 rendered ones.
  int getTargetDisplayMode() const;
  void setTargetDisplayMode(int mode);
  HxSkSelectabilityDef getSelectability() const;
  void setSelectability(const HxSkSelectabilityDef& selectability);
  // Whether cutting planes cut the entity.
  bool getSectionable() const;
  void setSectionable(bool sectionable);
  // Whether the entity's closed shells are a body of matter (a wall, a slab), whose cuts a
  // section closes with caps; a room's volume, an opening or an annotation is not, and is
  // cut open. An entity begins as a solid body.
  bool getSolidBody() const;
  void setSolidBody(bool solid);
  void getShadowParameters(bool& castShadows, bool& receiveShadows) const;
  void setShadowParameters(bool castShadows, bool receiveShadows);
  // The normals and sharp edges of the entity's shells and meshes, in sub-entities too: shown
  // when any of them shows them; setting them sets every one.
  bool getShowShellNormals() const;
  void setShowShellNormals(bool shown, double length, const HxSkRGBColor& color);
  bool getShowShellSharpEdges() const;
  void setShowShellSharpEdges(bool shown, std::uint8_t lineweight, const HxSkRGBColor& color);

  // The parts of the entity's geometry that keep appearance of their own. The values of
  // kAllParts are the entity's own (the accessors above); the other parts' values are kept
  // and saved beside them. A part that is not one of these raises
  // HxSkError(eHxSkInvalidInput); values are checked as above.
  enum Part
  {
    kAllParts = 1,
    kPolylines = 2,
    kEdges = 4,
    kFaces = 8,
    kVertices = 16,
    kTexts = 32
  };
  HxSkColorDef getColor(Part part) const;
  void setColor(const HxSkColorDef& color, Part part);
  HxSkLineWeightDef getLineWeight(Part part) const;
  void setLineWeight(const HxSkLineWeightDef& lineweight, Part part);
  HxSkLinetypeId getLinetype(Part part) const;
  void setLinetype(const HxSkLinetypeId& linetype, Part part);
  HxSkLinetypeDef getLinetypeDef(Part part) const;
  void setLinetype(const HxSkLinetypeDef& linetype, Part part);
  HxSkTransparencyDef getTransparency(Part part) const;
  void setTransparency(const HxSkTransparencyDef& transparency, Part part);
  HxSkLayerId getLayer(Part part) const;
  void setLayer(const HxSkLayerId& layer, Part part);
  HxSkLayerDef getLayerDef(Part part) const;
  void setLayer(const HxSkLayerDef& layer, Part part);
  bool getVisibility(Part part) const;
  void setVisibility(bool visible, Part part);
  double getLinetypeScale(Part part) const;
  void setLinetypeScale(double scale, Part part);

  // Geometry. Inconsistent data (a face index past the points, a mesh whose rows by columns
  // do not match its points, colours not one per point) raises HxSkError(eHxSkInvalidInput).
  HxSkGeometryDataId appendShell(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces);
  HxSkGeometryDataId appendMesh(std::uint32_t rows, std::uint32_t columns, const std::vector<HxGePoint3d>& vertices);
  HxSkGeometryDataId appendPolyline(const std::vector<HxGePoint3d>& points);
  // Moves a prepared geometry into the entity, leaving it empty; an empty one raises
  // HxSkError(eHxSkInvalidInput). The result is what the call it stands for would give.
  HxSkGeometryDataId appendPrepared(HxSkPreparedGeometry&& geometry);
  HxSkGeometryDataId appendPolygon(const std::vector<HxGePoint3d>& points);
  HxSkGeometryDataId appendCircle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal);
  // Arcs and wedges through three points, ellipses and elliptic arcs (start and end in radians from
  // the major point), rays and lines (HxSkInfiniteLineData::LineType) through two distinct points.
  HxSkGeometryDataId appendCircleArc(const HxGePoint3d& start, const HxGePoint3d& middle, const HxGePoint3d& end);
  HxSkGeometryDataId appendCircleWedge(const HxGePoint3d& start, const HxGePoint3d& middle, const HxGePoint3d& end);
  HxSkGeometryDataId appendEllipse(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                   const HxGePoint3d& minorPoint);
  HxSkGeometryDataId appendEllipticArc(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                       const HxGePoint3d& minorPoint, double start, double end);
  // A sphere with its axis along +Z and its prime meridian along +X; a box of the sizes with its
  // base normal +Z and its length along +X. Negative sizes raise HxSkError(eHxSkInvalidInput).
  HxSkGeometryDataId appendSphere(const HxGePoint3d& center, double radius);
  HxSkGeometryDataId appendBox(const HxGePoint3d& center, double length, double width, double height);
  // A text at the position (also its alignment point), facing +Z, in no style.
  HxSkGeometryDataId appendText(const HxString& string, const HxGePoint3d& position, double size);
  HxSkGeometryDataId appendInfiniteLine(const HxGePoint3d& first, const HxGePoint3d& second, int lineType);
  // A tube along the points with a radius per point, as a shell of `segments` sides; capping
  // bit 1 closes the start, bit 2 the end. A cylinder is the tube of one radius between two
  // points. Fewer than two points, radii not one per point, fewer than three segments, a
  // negative radius or a path of zero length raise HxSkError(eHxSkInvalidInput).
  HxSkGeometryDataId appendTube(const std::vector<HxGePoint3d>& points, const std::vector<double>& radii, int capping,
                                int segments);
  HxSkGeometryDataId appendCylinder(const HxGePoint3d& from, const HxGePoint3d& to, double radius, int capping,
                                    int segments);
  HxSkGeometryDataId appendPointCloud(const std::vector<HxGePoint3d>& points,
                                      const std::vector<HxSkRGBColor>& colors = {});
  // A cylinder through the points with one radius per point (HxSkCylinderData::Capping).
  HxSkGeometryDataId appendCylinder(const std::vector<HxGePoint3d>& points, const std::vector<double>& radii, int caps);
  // A NURBS curve over its whole knot range (HxSkNurbsData::set tells what it takes); no knots
  // stand for uniform clamped ones, running from 0 to 1.
  HxSkGeometryDataId appendNurbs(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints,
                                 const std::vector<double>& weights, const std::vector<double>& knots);
  HxSkGeometryDataId appendColoredShape(const std::vector<HxGePoint3d>& vertices,
                                        const std::vector<std::int32_t>& faces,
                                        const std::vector<HxSkRGBColor>& colors);
  // A B-rep given by its faceted shell (faces as for appendShell) at a positive resolution.
  HxSkGeometryDataId appendBrep(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces,
                                double facetResolution);
  // A scanned point cloud grouped in voxels of a positive size.
  HxSkGeometryDataId appendRcsPointCloud(const std::vector<HxGePoint3d>& points, double voxelSize);
  // A sub-insert of the block; a block that places this entity's model or block raises
  // HxSkError(eHxSkInvalidInput).
  HxSkGeometryDataId appendSubInsert(const HxSkBlockId& block);
  // The image placed with its lower left corner at the origin, one pixel `width` wide and
  // `height` high.
  HxSkGeometryDataId appendRasterImage(const HxSkRasterImageId& image, const HxGePoint3d& origin,
                                       const HxGeVector3d& width, const HxGeVector3d& height);
  // A grid (HxSkGridData::setParams tells the axes' meaning); the style is 0 for lines and
  // 1 for crosses.
  HxSkGeometryDataId appendGrid(const HxGePoint3d& origin, const HxGePoint3d& firstAxis, const HxGePoint3d& secondAxis,
                                std::int32_t firstCount, std::int32_t secondCount, std::int32_t type,
                                std::int32_t style);
  // A progressive mesh of a shell (faces as for appendShell), shown whole, with the levels of
  // detail HxSkProgressiveMeshData::levelsFor gives.
  HxSkGeometryDataId appendProgressiveMesh(const std::vector<HxGePoint3d>& vertices,
                                           const std::vector<std::int32_t>& faces);
  // Moves geometries of the entity's own list into a new sub-entity at the place of the first
  // of them; a geometry not in the list, or none, raises HxSkError(eHxSkInvalidInput).
  HxSkGeometryDataId appendSubEntity(const std::vector<HxSkGeometryDataId>& geometries);
  // The entity's own list; the geometries of its sub-entities are listed by them.
  std::vector<HxSkGeometryDataId> getGeometryDataList() const;
  void removeGeometryData(const HxSkGeometryDataId& geometry);
  // Moves the entity's geometry by the transformation: points and directions, and sizes
  // (radii, box and text sizes) by its scale.
  void transformBy(const HxGeMatrix3d& transform);
  // Appends a copy of a geometry of the same database moved by the transformation; a
  // sub-entity comes with copies of everything it holds, however deep.
  HxSkGeometryDataId appendCopyOf(const HxSkGeometryDataId& source, const HxGeMatrix3d& transform = HxGeMatrix3d());
  // The box around all of the entity's geometry, in sub-entities too, and what it places;
  // invalid extents when it has none. Placed by a transform, the box of what it draws placed
  // there (a circle under an uneven scale reaches as far as its ellipse does, not as its
  // box's corners do).
  HxGeExtents3d getExtents() const;
  HxGeExtents3d getExtents(const HxGeMatrix3d& placing) const;

  // User data under a registered application id (HxSkDatabase::registerApp). An id that
  // is not registered raises HxSkError(eHxSkInvalidInput).
  void setUserData(HxSkRegAppId appId, const HxSkByteUserData& data);
  // False when the entity holds no data under the id.
  bool getUserData(HxSkRegAppId appId, HxSkByteUserData& data) const;
  void removeUserData(HxSkRegAppId appId);

protected:
  lumiste::EntityRecord& record() const;
  // The values of a part other than kAllParts.
  const lumiste::PartLook& partLook(Part part) const;
  lumiste::PartLook& editPartLook(Part part);
  // Every shell and mesh of the entity, in sub-entities too.
  std::vector<lumiste::GeometryRecord*> facetedGeometries() const;

private:
  HxSkGeometryDataId appendGeometry(lumiste::GeometryRecord&& geometry);
};
