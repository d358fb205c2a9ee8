// The read-only summary of one geometry that the node and native properties panels show:
// its own appearance, then what its type holds, as property controls.
#include "properties/HxSkUIBaseObjectProperties.h"

#include "common/StringConversion.h"
#include "controls/HxSkUINonCOMPropertyValueControls.h"
#include "controls/HxSkUIPropertyDefControls.h"
#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkFacetedData.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkNurbsData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkShellData.h"
#include "properties/PropertyText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace {

using LineEdit = HxSkUINonCOMPropertyLineEditControl;
using CheckBox = HxSkUINonCOMPropertyCheckBoxControl;
using PointControl = HxSkUINonCOMPropertyPointVectorControl;

HxString name(const char* text)
{
  return toHxString(QString::fromLatin1(text));
}

// A list of points: its count, and its points in a table on demand.
HxSkUINonCOMPropertyControl* pointsControl(const char* label, const std::vector<HxGePoint3d>& points)
{
  return new HxSkUIPointsArrayControl(points, name(label), nullptr);
}

HxSkUINonCOMPropertyControl* countControl(const char* label, std::size_t count)
{
  return new LineEdit(QString::number(count), name(label), QStringLiteral("Int32"), nullptr);
}

HxSkUINonCOMPropertyControl* numberControl(const char* label, double value)
{
  return new LineEdit(PropertyText::number(value), name(label), QStringLiteral("double"), nullptr);
}

HxSkUINonCOMPropertyControl* flagControl(const char* label, bool value)
{
  return new CheckBox(HxSkEntityId(), value, name(label), QStringLiteral("bool"), nullptr);
}

} // namespace

void HxSkUIBaseObjectProperties::addControlToTree(QTreeWidgetItem* parent, HxSkUINonCOMPropertyControl* control,
                                                  bool expanded)
{
  QTreeWidgetItem* under = parent;
  if (!control->getPropertyName().isEmpty()) {
    under = new QTreeWidgetItem(QStringList{control->getPropertyName()});
    parent->addChild(under);
    under->setExpanded(expanded);
    under->setToolTip(1, control->getPropertyType());
    m_tree->setItemWidget(under, 1, control);
    m_placedControls.append(control);
    connect(control, &QObject::destroyed, this, [this, control] { m_placedControls.removeOne(control); });
  }
  for (HxSkUINonCOMPropertyControl* child : control->getChildrenControls())
    addControlToTree(under, child, expanded);
}

bool HxSkUIBaseObjectProperties::fillProperties(const HxSkGeometryDataId& geometry)
{
  QSize size(-1, -1);
  const bool ready = actionsBeforeFilling(size);
  if (!ready || geometry.isNull() || !m_tree)
    return ready;
  QTreeWidgetItem* common = createChild(m_tree, nullptr, QStringLiteral("Lumiste properties"), true);
  makeItemTextBold(common, 0);
  addCommonGeomInfo(geometry, common);
  if (common->childCount() == 0)
    delete common;
  QTreeWidgetItem* general = createChild(m_tree, nullptr, QStringLiteral("General"), true);
  makeItemTextBold(general, 0);
  switch (geometry.getType()) {
  case HxSkGeometryData::kPolyline: addPolylineInfo(geometry, general); break;
  case HxSkGeometryData::kCircularArc: addCircleArcInfo(geometry, general); break;
  case HxSkGeometryData::kShell: addShellInfo(geometry, general); break;
  case HxSkGeometryData::kNurbs: addNurbsInfo(geometry, general); break;
  case HxSkGeometryData::kPointCloud: addPointCloudInfo(geometry, general); break;
  case HxSkGeometryData::kBrep: addBrepInfo(geometry, general); break;
  default: break;
  }
  actionsAfterFilling(size);
  return true;
}

void HxSkUIBaseObjectProperties::addCommonGeomInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const HxSkSmartPtr<HxSkGeometryData> g = geometry.openObject();
  // Only what the geometry sets for itself.
  const HxSkColorDef color = g->getColor();
  if (color.getType() != HxSkColorDef::kDefault)
    addControlToTree(group,
                     new HxSkUINonCOMPropertyCmEntityColorControl(HxSkEntityId(), color, name("Color"),
                                                                  QStringLiteral("HxSkColorDef"), nullptr),
                     true);
  if (const HxSkLayerDef layer = g->getLayerDef(); layer.getType() == HxSkLayerDef::kLayer)
    addControlToTree(group, new HxSkUIPropertyLayerControl(layer, nullptr), true);
  const HxSkLineWeightDef lineweight = g->getLineWeight();
  if (lineweight.getType() != HxSkLineWeightDef::kDefault && lineweight.getValue() != 0)
    addControlToTree(group, new HxSkUIPropertyLineWeightControl(lineweight, nullptr), true);
  // A see-through geometry says how much; an opaque one has nothing to tell.
  if (const double transparency = g->getTransparency(); std::fabs(transparency) > 1e-10)
    addControlToTree(group,
                     new HxSkUINonCOMPropertyHxCmTransparencyControl(HxSkEntityId(), HxSkTransparencyDef(transparency),
                                                                     name("Transparency"),
                                                                     QStringLiteral("HxSkTransparencyDef"), nullptr),
                     true);
  if (const HxSkMaterialDef material = g->getMaterialDef(); material.getType() != HxSkMaterialDef::kDefault)
    addControlToTree(group, new HxSkUIPropertyMaterialControl(material, nullptr), true);
  if (g->getVisibility() != HxSkGeometryData::kInheritVisibility)
    addControlToTree(group, new HxSkUIPropertyVisibilityControl(g->getVisibility(), nullptr), true);
  if (const HxGeMatrix3d matrix = g->getModelingMatrix(); !matrix.isIdentity())
    fillMatrixInfo(m_tree, createChild(m_tree, group, QStringLiteral("Modeling matrix"), true), matrix);
}

void HxSkUIBaseObjectProperties::fillMatrixInfo(QTreeWidget* tree, QTreeWidgetItem* item, const HxGeMatrix3d& matrix)
{
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const bool identity = matrix.isIdentity();
  if (identity) {
    auto* text = new QLineEdit(QStringLiteral("Identity"), holder);
    text->setObjectName(QStringLiteral("TreeQLineEdit"));
    text->setReadOnly(true);
    text->setStyleSheet(QStringLiteral("background-color: white;"));
    enlargeFont(text);
    row->addWidget(text);
  }
  auto* show = new QPushButton(QStringLiteral("..."), holder);
  show->setObjectName(QStringLiteral("TreeQPushBtn"));
  show->setStyleSheet(QStringLiteral("QPushButton{background-color: rgb(255, 255, 255);} QPushButton::pressed { "
                                     "background-color: rgb(230, 230, 230)}"));
  // The button keeps its own copy of the entries, so it never outlives the matrix it shows.
  QVariantList entries;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      entries << matrix(r, c);
  show->setProperty("matrix", entries);
  if (identity)
    show->setFixedWidth(20);
  if (metaObject()->indexOfSlot("showMatrix()") >= 0)
    connect(show, SIGNAL(clicked()), this, SLOT(showMatrix()));
  row->addWidget(show);
  holder->adjustSize();
  tree->setItemWidget(item, 1, holder);
}

void HxSkUIBaseObjectProperties::addPolylineInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const auto polyline = geometry.openAsPolyline();
  if (!polyline)
    return;
  const std::vector<HxGePoint3d> points = polyline->getPoints();
  if (points.size() == 2) {
    addControlToTree(group, new PointControl(points[0], name("Start"), QStringLiteral("HxGePoint3d"), nullptr), true);
    addControlToTree(group, new PointControl(points[1], name("End"), QStringLiteral("HxGePoint3d"), nullptr), true);
  } else
    addControlToTree(group, pointsControl("Points", points), false);
  if (const HxGeVector3d normal = polyline->getNormal(); !normal.isEqualTo(HxGeVector3d::kIdentity))
    addControlToTree(group, new PointControl(normal, name("Normal"), QStringLiteral("HxGeVector3d"), nullptr), true);
  bool filled = false;
  if (const double thickness = polyline->getThickness(filled); std::fabs(thickness) > 1e-6) {
    addControlToTree(group, numberControl("Thickness", thickness), true);
    addControlToTree(group, flagControl("Filled", filled), true);
  }
}

void HxSkUIBaseObjectProperties::addCircleArcInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const auto arc = geometry.openAsCircleArc();
  if (!arc)
    return;
  addControlToTree(group, new PointControl(arc->getStart(), name("Start"), QStringLiteral("HxGePoint3d"), nullptr),
                   true);
  addControlToTree(group, new PointControl(arc->getMiddle(), name("Middle"), QStringLiteral("HxGePoint3d"), nullptr),
                   true);
  addControlToTree(group, new PointControl(arc->getEnd(), name("End"), QStringLiteral("HxGePoint3d"), nullptr), true);
  addControlToTree(group, flagControl("Filled", arc->getFilled()), true);
  if (std::fabs(arc->getThickness()) > 1e-6)
    addControlToTree(group, numberControl("Thickness", arc->getThickness()), true);
}

void HxSkUIBaseObjectProperties::addShellInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const auto shell = geometry.openAsShell();
  if (!shell)
    return;
  addControlToTree(group, countControl("Faces", shell->getFacesCount()), true);
  addControlToTree(group, pointsControl("Vertices", shell->getVertices()), false);
  // Each attribute the shell keeps for its faces or vertices is named by a checked box.
  const std::pair<const char*, bool> attributes[] = {
      {"Face normals", !shell->getFaceNormals().empty()},
      {"Face materials", !shell->getFaceMaterials().empty()},
      {"Faces colors", !shell->getFaceColors().empty()},
      {"Texture coordinates", !shell->getMapperCoordinates().empty()},
      {"Vertex normals", !shell->getVertexNormals().empty()},
      {"Vertex colors", !shell->getVertexColors().empty()},
  };
  for (const auto& [label, kept] : attributes)
    if (kept)
      addControlToTree(group, flagControl(label, true), true);
}

void HxSkUIBaseObjectProperties::addNurbsInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const auto curve = geometry.openAsNurbs();
  if (!curve)
    return;
  double start = 0, end = 0;
  curve->getStartEnd(start, end);
  addControlToTree(group, countControl("Degree", curve->getDegree()), true);
  addControlToTree(group, pointsControl("Control points", curve->getControlPoints()), false);
  addControlToTree(group, countControl("Weights", curve->getWeights().size()), true);
  addControlToTree(group, countControl("Knots", curve->getKnots().size()), true);
  addControlToTree(group, numberControl("Start", start), true);
  addControlToTree(group, numberControl("End", end), true);
}

void HxSkUIBaseObjectProperties::addPointCloudInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const auto cloud = geometry.openAsPointCloud();
  if (!cloud)
    return;
  addControlToTree(group, pointsControl("Points", cloud->getPoints()), false);
  addControlToTree(group, countControl("Point size", cloud->getPointSize()), true);
  if (!cloud->getNormals().empty())
    addControlToTree(group, flagControl("Point normals", true), true);
  if (!cloud->getColors().empty())
    addControlToTree(group, flagControl("Point colors", true), true);
}

void HxSkUIBaseObjectProperties::addBrepInfo(const HxSkGeometryDataId& geometry, QTreeWidgetItem* group)
{
  const auto brep = geometry.openAsBrep();
  if (!brep)
    return;
  addControlToTree(group, flagControl("Caching", brep->getCachingEnabled()), true);
  addControlToTree(group, numberControl("Facet resolution", brep->getFacetRes()), true);
  addControlToTree(
      group, countControl("Objects", brep->getGeometryStatistic().getCount(HxSkGeometryStatistic::kEntities)), true);
  addControlToTree(group, new LineEdit(QStringLiteral("Entity"), name("Type"), QStringLiteral("HxString"), nullptr),
                   true);
}
