#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkLayerDef.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkLinetypeDef.h"
#include "lumiste/HxSkMaterialDef.h"
#include "lumiste/HxSkObject.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"

#include <vector>

namespace lumiste {
struct GeometryRecord;
}

// Geometry data of an entity. The typed classes below add what each type holds.
class HxSkGeometryData : public HxSkObject
{
public:
  // Geometry types as the SDK numbers them.
  enum GeometryTypes
  {
    kUndefined = 0,
    kPolyline = 1,
    kCircle = 2,
    kCircleWedge = 3,
    kCircularArc = 4,
    kEllipse = 5,
    kEllipticArc = 6,
    kPolygon = 7,
    kText = 8,
    kShell = 9,
    kSphere = 10,
    kCylinder = 11,
    kSubInsert = 12,
    kSubEntity = 13,
    kNurbs = 14,
    kRasterImage = 15,
    kInfiniteLine = 16,
    kMesh = 17,
    kPointCloud = 18,
    kGrid = 19,
    kColoredShape = 20,
    kBox = 21,
    kBrep = 22,
    kRcsPointCloud = 23,
    kProgressiveMesh = 24
  };

  // Kinds of snap points: the geometry's vertices, the middles of its edges, its point nearest
  // to a pick, the centres of its faces (or a circle's), and the nearest point of an edge.
  enum SnapMode
  {
    kSnapVertex = 0,
    kSnapMidpoint = 1,
    kSnapNearest = 2,
    kSnapCenter = 3,
    kSnapEdge = 4
  };

  HxSkGeometryData(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkGeometryDataId getId() const;
  GeometryTypes getType() const;
  HxSkEntityId getOwnerEntity() const;
  HxSkColorDef getColor() const;
  void setColor(const HxSkColorDef& color);
  // The parts of a geometry that keep a colour of their own, numbered as an entity's parts.
  // The colour of kAllParts is the geometry's colour above; a part that is not one of these
  // raises HxSkError(eHxSkInvalidInput).
  enum Part
  {
    kAllParts = 1,
    kEdges = 4,
    kFaces = 8
  };
  HxSkColorDef getColor(Part part) const;
  void setColor(const HxSkColorDef& color, Part part);
  // The box around what it draws, and what it draws placed by a transform.
  HxGeExtents3d getExtents() const;
  HxGeExtents3d getExtents(const HxGeMatrix3d& placing) const;
  // A hidden geometry (its own visibility kInvisible) is neither drawn nor picked, while its
  // entity stays shown; showing it again makes it kVisible.
  bool isVisible() const;
  void setVisibility(bool visible);
  // 0 opaque to 1 clear (of a polygon, its fill); other values raise
  // HxSkError(eHxSkInvalidInput).
  double getTransparency() const;
  void setTransparency(double transparency);
  // Appearance of its own. A null layer or linetype leaves it to the entity's; an id of
  // another database raises HxSkError(eHxSkInvalidObjectId).
  HxSkLayerId getLayer() const;
  void setLayer(const HxSkLayerId& layer);
  HxSkLinetypeId getLinetype() const;
  void setLinetype(const HxSkLinetypeId& linetype);
  // The references with their kinds (HxSkEntity::getLinetypeDef tells the id accessors' part).
  HxSkLayerDef getLayerDef() const;
  void setLayer(const HxSkLayerDef& layer);
  HxSkLinetypeDef getLinetypeDef() const;
  void setLinetype(const HxSkLinetypeDef& linetype);
  // A material of its own, as an entity's: null (the default) leaves it to the entity's; a
  // material of another database raises HxSkError(eHxSkInvalidObjectId).
  HxSkMaterialId getMaterial() const;
  void setMaterial(const HxSkMaterialId& material);
  HxSkMaterialDef getMaterialDef() const;
  void setMaterial(const HxSkMaterialDef& material);
  HxSkLineWeightDef getLineWeight() const;
  void setLineWeight(const HxSkLineWeightDef& lineweight);
  enum Visibility
  {
    kInheritVisibility = 0,
    kVisible = 1,
    kInvisible = 2
  };
  Visibility getVisibility() const;
  void setVisibility(Visibility visibility);
  HxGeMatrix3d getModelingMatrix() const;
  void setModelingMatrix(const HxGeMatrix3d& matrix);
  // A scale that is not finite raises HxSkError(eHxSkInvalidInput).
  double getLinetypeScale() const;
  void setLinetypeScale(double scale);
  // The render modes the geometry is meant for: every mode, wireframe ones, rendered ones.
  enum TargetDisplayMode
  {
    kEveryWhere = 0,
    kWireframe = 1,
    kRender = 2
  };
  TargetDisplayMode getTargetDisplayMode() const;
  void setTargetDisplayMode(int mode);
  // The snap modes the geometry gives points of, in mode order.
  std::vector<SnapMode> getSnapModes() const;
  // Its points of one mode within `radius` (world units) of the pick point, nearest first; a
  // nearest-point or edge mode gives at most one.
  std::vector<HxGePoint3d> getSnapPoints(SnapMode mode, const HxGePoint3d& pick, double radius) const;

protected:
  lumiste::GeometryRecord& record() const;
  // A change of geometry is a change of its entity.
  void noteChange() const override;
  // Replaces the record's payload after checking it; raises HxSkError(eHxSkInvalidInput).
  void replace(lumiste::GeometryRecord&& geometry);
  std::vector<HxGePoint3d> points() const;
};
