// The geometry page: the page of the geometry's type followed by the rows all geometry shares.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "app/HxSkUIColorComboBox.h"
#include "app/StringConversion.h"
#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkFacetedData.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkNurbsData.h"
#include "lumiste/HxSkRasterImage.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkSolidData.h"
#include "lumiste/HxSkTextData.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

void HxSkUILumisteObjectProperties::fillGeometryInfo(QTreeWidget* tree)
{
  const int type = m_geometryId.getType();
  if (type == HxSkGeometryData::kUndefined)
    return;
  emit geomNativeSg(m_geometryId);
  switch (type) {
  case HxSkGeometryData::kSubEntity:
    // A sub-entity shows its own rows, and no common group.
    fillSubEntityInfo(tree);
    return;
  case HxSkGeometryData::kPolyline: fillPointRows(tree, m_geometryId.openAsPolyline()->getPoints()); break;
  case HxSkGeometryData::kCircle: fillCircleInfo(tree); break;
  case HxSkGeometryData::kCircleWedge: fillCircWedgeInfo(tree, m_geometryId.openAsCircleWedge()); break;
  case HxSkGeometryData::kCircularArc: fillCircArcInfo(tree, m_geometryId.openAsCircleArc()); break;
  case HxSkGeometryData::kEllipse: fillEllipseInfo(tree, m_geometryId.openAsEllipse()); break;
  case HxSkGeometryData::kEllipticArc: fillEllipArcInfo(tree, m_geometryId.openAsEllipticArc()); break;
  case HxSkGeometryData::kSphere: fillSphereInfo(tree, nullptr, m_geometryId.openAsSphere()); break;
  case HxSkGeometryData::kBox: fillBoxInfo(tree, nullptr, m_geometryId.openAsBox()); break;
  case HxSkGeometryData::kText: fillTextInfo(tree, nullptr, m_geometryId.openAsText()); break;
  case HxSkGeometryData::kInfiniteLine: fillInfiniteLineInfo(tree, m_geometryId.openAsInfiniteLine()); break;
  case HxSkGeometryData::kPolygon: {
    const auto polygon = m_geometryId.openAsPolygon();
    fillPointRows(tree, polygon->getPoints());
    connect(addToTree(tree, createMiscNode(tree, nullptr), tr("Filled:"), polygon->getFilled()),
            &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::polygonFilled);
    break;
  }
  case HxSkGeometryData::kShell: fillShellInfo(tree, nullptr, m_geometryId.openAsShell()); break;
  case HxSkGeometryData::kMesh: fillMeshInfo(tree, nullptr, m_geometryId.openAsMesh()); break;
  case HxSkGeometryData::kPointCloud: fillPointCloudInfo(tree); break;
  case HxSkGeometryData::kGrid: fillGridInfo(tree, nullptr, m_geometryId.openAsGrid()); break;
  case HxSkGeometryData::kCylinder: fillCylinderInfo(tree, nullptr, m_geometryId.openAsCylinder()); break;
  case HxSkGeometryData::kSubInsert: fillInsertDataInfo(tree, nullptr, m_geometryId.openAsInsert()); break;
  case HxSkGeometryData::kNurbs: fillNurbsInfo(tree, nullptr, m_geometryId.openAsNurbs()); break;
  case HxSkGeometryData::kRasterImage: fillRasterImgDataInfo(tree, nullptr, m_geometryId.openAsRasterImage()); break;
  case HxSkGeometryData::kColoredShape:
    fillPlaneColoredAreInfo(tree, nullptr, m_geometryId.openAsColoredShape());
    break;
  case HxSkGeometryData::kBrep: fillBrepInfo(tree, nullptr, m_geometryId.openAsBrep()); break;
  case HxSkGeometryData::kRcsPointCloud:
    fillRcsPointCloudInfo(tree, nullptr, m_geometryId.openAsRcsPointCloud());
    break;
  case HxSkGeometryData::kProgressiveMesh: fillProgressiveMeshInfo(tree); break;
  default: break;
  }
  fillGeomCommonProperties(tree, m_geometryId.openObject());
}

void HxSkUILumisteObjectProperties::fillSubEntityInfo(QTreeWidget* tree)
{
  const auto subEntity = m_geometryId.openAsSubEntity();
  const HxSkColorDef color = subEntity->getColor();
  QTreeWidgetItem* colorRow =
      createChild(tree, nullptr, QStringLiteral("Color"), color.getType() == HxSkColorDef::kDefault, true);
  connect(addToTreeColorCb(tree, colorRow, color, false),
          qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::geomColor);
  fillGeometryCountRows(tree, subEntity->getGeometryDataList());
}

void HxSkUILumisteObjectProperties::fillGeometryCountRows(QTreeWidget* tree,
                                                          const std::vector<HxSkGeometryDataId>& geometries)
{
  std::size_t subEntities = 0;
  for (const HxSkGeometryDataId& geometry : geometries)
    subEntities += geometry.getType() == HxSkGeometryData::kSubEntity;
  QTreeWidgetItem* misc = createMiscNode(tree, nullptr);
  textRow(tree, misc, tr("Num of geometries:"), PropertyText::count(geometries.size() - subEntities));
  textRow(tree, misc, tr("Num of subentities:"), PropertyText::count(subEntities));
}

void HxSkUILumisteObjectProperties::fillPointRows(QTreeWidget* tree, std::vector<HxGePoint3d> points)
{
  textRow(tree, nullptr, tr("Number of points:"), PropertyText::count(points.size()));
  m_vertexList = std::move(points);
  connect(addBtnToTree(tree, nullptr, QStringLiteral("Points"), QStringLiteral("...")), &QPushButton::clicked, this,
          &HxSkUILumisteObjectProperties::showPoints);
}

void HxSkUILumisteObjectProperties::fillGeomCommonProperties(QTreeWidget* tree,
                                                             const HxSkSmartPtr<HxSkGeometryData>& geometry)
{
  if (!geometry)
    return;
  QTreeWidgetItem* common = createGeneralNode(tree, QStringLiteral("Common properties"));
  const HxSkColorDef color = geometry->getColor();
  QTreeWidgetItem* colorRow =
      createChild(tree, common, QStringLiteral("Color"), color.getType() == HxSkColorDef::kDefault, true);
  connect(addToTreeColorCb(tree, colorRow, color, false),
          qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::geomColor);

  // Layer and linetype rows hold only the current name.
  const auto nameRow = [&](const QString& label, const QString& name, bool none,
                           void (HxSkUILumisteObjectProperties::*slot)(const QString&)) {
    QComboBox* box = createCombobox({}, name, false);
    tree->setItemWidget(createChild(tree, common, label, none, true), 1, box);
    connect(box, qOverload<const QString&>(&QComboBox::activated), this, slot);
  };
  const HxSkLayerId layer = geometry->getLayer();
  nameRow(QStringLiteral("Layer:"), layer.isNull() ? QString() : toQString(layer.openObject()->getName()),
          layer.isNull(), &HxSkUILumisteObjectProperties::geomLayer);
  const HxSkLinetypeId linetype = geometry->getLinetype();
  nameRow(QStringLiteral("Linetype:"), linetype.isNull() ? QString() : toQString(linetype.openObject()->getName()),
          linetype.isNull(), &HxSkUILumisteObjectProperties::geomLinetype);

  const HxSkLineWeightDef lineweight = geometry->getLineWeight();
  connectApply(addToTree(tree, common, tr("Lineweight:"), QStringLiteral("%1").arg(lineweight.getValue()), false,
                         lineweight.getType() == HxSkLineWeightDef::kDefault),
               &HxSkUILumisteObjectProperties::geomLineweight);
  numberRow(tree, common, tr("Transparency:"), geometry->getTransparency(),
            &HxSkUILumisteObjectProperties::geomTransparency);
  const HxSkGeometryData::Visibility visibility = geometry->getVisibility();
  // Shown unless hidden of its own; grey while it follows its entity.
  connect(addToTree(tree, common, tr("Visibility:"), visibility != HxSkGeometryData::kInvisible, false,
                    visibility == HxSkGeometryData::kInheritVisibility),
          &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::geomVisibility);
  const HxGeMatrix3d matrix = geometry->getModelingMatrix();
  fillMatrixInfo(tree, createChild(tree, common, QStringLiteral("Modeling matrix"), matrix.isIdentity(), true), matrix);
  numberRow(tree, common, tr("Linetype scale:"), geometry->getLinetypeScale(),
            &HxSkUILumisteObjectProperties::geomLinetypeScale);
  modeRow(tree, common, tr("Target display mode:"), {"EveryWhere", "Wireframe", "Render"},
          geometry->getTargetDisplayMode(), &HxSkUILumisteObjectProperties::geomDispMode);
}

void HxSkUILumisteObjectProperties::editGeometry(const std::function<bool(HxSkGeometryData&)>& edit)
{
  if (m_geometryId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkGeometryData> geometry = m_geometryId.openObject(HxSk::kForWrite);
    if (!edit(*geometry))
      return;
    geometry.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::geomLayer(const QString& name)
{
  editGeometry([&](HxSkGeometryData& geometry) {
    const HxSkLayerId layer = name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
    if (geometry.getLayer() == layer || (!name.isEmpty() && layer.isNull()))
      return false;
    geometry.setLayer(layer);
    return true;
  });
}

void HxSkUILumisteObjectProperties::geomLinetype(const QString& name)
{
  editGeometry([&](HxSkGeometryData& geometry) {
    const HxSkLinetypeId linetype =
        name.isEmpty() ? HxSkLinetypeId() : m_databaseId.openObject()->findLinetype(toHxString(name));
    if (geometry.getLinetype() == linetype || (!name.isEmpty() && linetype.isNull()))
      return false;
    geometry.setLinetype(linetype);
    return true;
  });
}

void HxSkUILumisteObjectProperties::geomLineweight()
{
  if (HxSkQPushButton* button = acceptedSender(true, 0, 255))
    editGeometry([button](HxSkGeometryData& geometry) {
      const HxSkLineWeightDef lineweight(std::uint8_t(button->getInt()));
      if (geometry.getLineWeight() == lineweight)
        return false;
      geometry.setLineWeight(lineweight);
      return true;
    });
}

void HxSkUILumisteObjectProperties::geomTransparency()
{
  if (HxSkQPushButton* button = acceptedSender(false, 0, 1))
    editGeometry([button](HxSkGeometryData& geometry) {
      if (geometry.getTransparency() == button->getValue())
        return false;
      geometry.setTransparency(button->getValue());
      return true;
    });
}

void HxSkUILumisteObjectProperties::geomVisibility(int state)
{
  editGeometry([state](HxSkGeometryData& geometry) {
    geometry.setVisibility(state == Qt::Checked ? HxSkGeometryData::kVisible : HxSkGeometryData::kInvisible);
    return true;
  });
}

void HxSkUILumisteObjectProperties::geomLinetypeScale()
{
  if (HxSkQPushButton* button = acceptedSender())
    editGeometry([button](HxSkGeometryData& geometry) {
      if (geometry.getLinetypeScale() == button->getValue())
        return false;
      geometry.setLinetypeScale(button->getValue());
      return true;
    });
}

void HxSkUILumisteObjectProperties::geomDispMode(int mode)
{
  editGeometry([mode](HxSkGeometryData& geometry) {
    if (geometry.getTargetDisplayMode() == mode)
      return false;
    geometry.setTargetDisplayMode(mode);
    return true;
  });
}

void HxSkUILumisteObjectProperties::fillCircleInfo(QTreeWidget* tree)
{
  const auto circle = m_geometryId.openAsCircle();
  connectApply(addToTree(tree, nullptr, QStringLiteral("Center"), circle->getCenter()),
               &HxSkUILumisteObjectProperties::circCenter);
  numberRow(tree, nullptr, tr("Radius:"), circle->getRadius(), &HxSkUILumisteObjectProperties::circRadius);
  connectApply(addToTree(tree, createMiscNode(tree, nullptr), QStringLiteral("Normal"), circle->getNormal()),
               &HxSkUILumisteObjectProperties::circNormal);
}

void HxSkUILumisteObjectProperties::fillPointCloudInfo(QTreeWidget* tree)
{
  const auto cloud = m_geometryId.openAsPointCloud();
  const std::uint32_t points = cloud->getPointsCount();
  textRow(tree, nullptr, tr("Number of points:"), PropertyText::count(points));
  connectApply(addToTree(tree, nullptr, tr("Point size:"), QStringLiteral("%1").arg(cloud->getPointSize())),
               &HxSkUILumisteObjectProperties::pointCloudPointSize);
  m_vertexList = cloud->getPoints();
  arrayRow(tree, nullptr, QStringLiteral("Points"), false, &HxSkUILumisteObjectProperties::showPoints);
  std::vector<HxSkRGBColor> colors = cloud->getColors();
  const bool noColors = colors.empty();
  keepVertexColors(std::move(colors), points);
  arrayRow(tree, nullptr, QStringLiteral("Points colors"), noColors, &HxSkUILumisteObjectProperties::showVertexColors);
  m_normals = cloud->getNormals();
  const bool noNormals = m_normals.empty();
  if (noNormals)
    m_normals.resize(points);
  arrayRow(tree, nullptr, QStringLiteral("Points normals"), noNormals,
           &HxSkUILumisteObjectProperties::showVertexNormals);
}

void HxSkUILumisteObjectProperties::geomColor(const HxSkColorDef& color)
{
  editGeometry([&color](HxSkGeometryData& geometry) {
    if (geometry.getColor() == color)
      return false;
    geometry.setColor(color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::polygonFilled(int state)
{
  if (m_geometryId.isNull())
    return;
  runEdit([&] {
    m_geometryId.openAsPolygon(HxSk::kForWrite)->setFilled(state == Qt::Checked);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::editCircle(const std::function<void(HxSkCircleData&, const HxSkQPushButton&)>& edit)
{
  HxSkQPushButton* button = acceptedSender();
  if (m_geometryId.isNull() || !button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkCircleData> circle = m_geometryId.openAsCircle(HxSk::kForWrite);
    edit(*circle, *button);
    circle.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::circCenter()
{
  editCircle([](HxSkCircleData& c, const HxSkQPushButton& b) { c.set(b.getPoint(), c.getNormal(), c.getRadius()); });
}

void HxSkUILumisteObjectProperties::circRadius()
{
  editCircle([](HxSkCircleData& c, const HxSkQPushButton& b) { c.set(c.getCenter(), c.getNormal(), b.getValue()); });
}

void HxSkUILumisteObjectProperties::circNormal()
{
  editCircle([](HxSkCircleData& c, const HxSkQPushButton& b) { c.set(c.getCenter(), b.getVector(), c.getRadius()); });
}

void HxSkUILumisteObjectProperties::pointCloudPointSize()
{
  HxSkQPushButton* button = acceptedSender(true, 0, 255);
  if (m_geometryId.isNull() || !button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkPointCloudData> cloud = m_geometryId.openAsPointCloud(HxSk::kForWrite);
    const auto size = std::uint8_t(button->getInt());
    if (cloud->getPointSize() == size)
      return;
    cloud->setPointSize(size);
    cloud.release();
    emit updateViewer();
  });
}
