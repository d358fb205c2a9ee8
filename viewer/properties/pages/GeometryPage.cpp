// The geometry page: the page of the geometry's type followed by the rows all geometry shares.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/StringConversion.h"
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
#include "properties/ReferenceNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The curves whose colour row opens the colours of their edges and faces: the circles,
// arcs, ellipses and polygons, which can be filled.
bool hasPartColors(int type)
{
  // The test leans on the order of the enumerators: kCircle and kPolygon are the ends of one
  // range, both included. A type placed between them would also get the "..." button that
  // fillGeomCommonProperties sets beside the colour box.
  return type >= HxSkGeometryData::kCircle && type <= HxSkGeometryData::kPolygon;
}

} // namespace

// Works on the geometry in m_geometryId, which has to be set before the call. The type picks both
// the opener and the fill method, so the two named on one line must agree. The rows of the type go
// under the parent given, while the common rows come last and go into a group of their own made
// from the tree.
void HxSkUILumisteObjectProperties::fillGeometryInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const int type = m_geometryId.getType();
  // An undefined type ends here, with the tree untouched and no signal sent.
  if (type == HxSkGeometryData::kUndefined)
    return;
  // Sent before the rows are made, and for sub-entities too, which leave the method inside the
  // switch.
  emit geomNativeSg(m_geometryId);
  switch (type) {
  case HxSkGeometryData::kSubEntity:
    // A sub-entity shows the entity page, and no common group.
    fillEntityInfo(tree, parent, true);
    return;
  case HxSkGeometryData::kPolyline: fillPolylineInfo(tree, parent, m_geometryId.openAsPolyline()); break;
  case HxSkGeometryData::kCircle: fillCircleInfo(tree, parent, m_geometryId.openAsCircle()); break;
  case HxSkGeometryData::kCircleWedge: fillCircWedgeInfo(tree, parent, m_geometryId.openAsCircleWedge()); break;
  case HxSkGeometryData::kCircularArc: fillCircArcInfo(tree, parent, m_geometryId.openAsCircleArc()); break;
  case HxSkGeometryData::kEllipse: fillEllipseInfo(tree, parent, m_geometryId.openAsEllipse()); break;
  case HxSkGeometryData::kEllipticArc: fillEllipArcInfo(tree, parent, m_geometryId.openAsEllipticArc()); break;
  case HxSkGeometryData::kSphere: fillSphereInfo(tree, parent, m_geometryId.openAsSphere()); break;
  case HxSkGeometryData::kBox: fillBoxInfo(tree, parent, m_geometryId.openAsBox()); break;
  case HxSkGeometryData::kText: fillTextInfo(tree, parent, m_geometryId.openAsText()); break;
  case HxSkGeometryData::kInfiniteLine: fillInfiniteLineInfo(tree, parent, m_geometryId.openAsInfiniteLine()); break;
  case HxSkGeometryData::kPolygon: fillPolygonInfo(tree, parent, m_geometryId.openAsPolygon()); break;
  case HxSkGeometryData::kShell: fillShellInfo(tree, parent, m_geometryId.openAsShell()); break;
  case HxSkGeometryData::kMesh: fillMeshInfo(tree, parent, m_geometryId.openAsMesh()); break;
  case HxSkGeometryData::kPointCloud: fillPointCloudInfo(tree, parent, m_geometryId.openAsPointCloud()); break;
  case HxSkGeometryData::kGrid: fillGridInfo(tree, parent, m_geometryId.openAsGrid()); break;
  case HxSkGeometryData::kCylinder: fillCylinderInfo(tree, parent, m_geometryId.openAsCylinder()); break;
  case HxSkGeometryData::kSubInsert: fillInsertDataInfo(tree, parent, m_geometryId.openAsInsert()); break;
  case HxSkGeometryData::kNurbs: fillNurbsInfo(tree, parent, m_geometryId.openAsNurbs()); break;
  case HxSkGeometryData::kRasterImage: fillRasterImgDataInfo(tree, parent, m_geometryId.openAsRasterImage()); break;
  case HxSkGeometryData::kColoredShape: fillPlaneColoredAreInfo(tree, parent, m_geometryId.openAsColoredShape()); break;
  case HxSkGeometryData::kBrep: fillBrepInfo(tree, parent, m_geometryId.openAsBrep()); break;
  case HxSkGeometryData::kRcsPointCloud: fillRcsPointCloudInfo(tree, parent, m_geometryId.openAsRcsPointCloud()); break;
  case HxSkGeometryData::kProgressiveMesh:
    fillProgressiveMeshInfo(tree, parent, m_geometryId.openAsProgressiveMesh());
    break;
  // A type without a page of its own still gets the common group below.
  default: break;
  }
  // Opened again as the base class, because the common rows use nothing that belongs to one type.
  fillGeomCommonProperties(tree, m_geometryId.openObject());
}

// Splits the list in two by type, so that the two rows add up to its size: five ids of which two
// are sub-entities show 3 geometries and 2 subentities. An empty list shows two zeros.
void HxSkUILumisteObjectProperties::fillGeometryCountRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          const std::vector<HxSkGeometryDataId>& geometries)
{
  std::size_t subEntities = 0;
  // The comparison adds 1 for a sub-entity and 0 otherwise, so the sum cannot exceed the size it
  // is later subtracted from.
  for (const HxSkGeometryDataId& geometry : geometries)
    subEntities += geometry.getType() == HxSkGeometryData::kSubEntity;
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  textRow(tree, misc, tr("Num of geometries:"), PropertyText::count(geometries.size() - subEntities));
  textRow(tree, misc, tr("Num of subentities:"), PropertyText::count(subEntities));
}

// Takes the points by value, since they outlive the call: they are kept in m_vertexList for the
// button's slot, showPoints. That member is shared with fillPointCloudInfo, and the page filled
// last decides what it holds.
void HxSkUILumisteObjectProperties::fillPointRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                  std::vector<HxGePoint3d> points)
{
  // The count is read before the move below, after which the size of points can no longer be
  // relied on.
  textRow(tree, parent, tr("Number of points:"), PropertyText::count(points.size()));
  m_vertexList = std::move(points);
  connect(addBtnToTree(tree, parent, QStringLiteral("Points"), QStringLiteral("...")), &QPushButton::clicked, this,
          &HxSkUILumisteObjectProperties::showPoints);
}

// True when neither the edges nor the faces have a colour of their own; one of them set is enough
// for false. A null id also gives false, and is tested first because the geometry is opened right
// after.
bool HxSkUILumisteObjectProperties::geomColorsIsDefaut() const
{
  if (m_geometryId.isNull())
    return false;
  const HxSkSmartPtr<HxSkGeometryData> geometry = m_geometryId.openObject();
  return geometry->getColor(HxSkGeometryData::kEdges).getType() == HxSkColorDef::kDefault &&
         geometry->getColor(HxSkGeometryData::kFaces).getType() == HxSkColorDef::kDefault;
}

// Works in two steps. The first reads the colours and runs the dialog, the second writes what was
// chosen through editGeometry. The read pointer lives as long as the first lambda, so the write
// has to wait until that lambda has ended; opening for write inside it would meet the geometry
// still open for reading.
void HxSkUILumisteObjectProperties::showGeomColors()
{
  if (m_geometryId.isNull())
    return;
  const std::pair<HxSkGeometryData::Part, const char*> partLabels[] = {{HxSkGeometryData::kAllParts, "All:"},
                                                                       {HxSkGeometryData::kEdges, "Edges:"},
                                                                       {HxSkGeometryData::kFaces, "Faces:"}};
  std::vector<std::pair<HxSkGeometryData::Part, HxSkUIColorComboBox*>> boxes;
  // Carries the result from the first step to the second. It stays empty when the dialog is
  // cancelled, and that is what ends the method before the write.
  std::vector<std::pair<HxSkGeometryData::Part, HxSkColorDef>> chosen;
  runEdit([&] {
    const HxSkSmartPtr<HxSkGeometryData> geometry = m_geometryId.openObject();
    auto* grid = new QGridLayout();
    for (const auto& [part, label] : partLabels) {
      const HxSkColorDef color = geometry->getColor(part);
      partLabel(*grid, QLatin1String(label), color.getType() == HxSkColorDef::kDefault);
      HxSkUIColorComboBox* box = createColorComboBox(color, false);
      // The box goes into the last row, beside the label, which relies on partLabel having just
      // put its label there.
      grid->addWidget(box, grid->rowCount() - 1, 1);
      boxes.emplace_back(part, box);
    }
    auto* content = new QVBoxLayout();
    content->addLayout(grid);
    // Owned here, so that the boxes can be read once the dialog is accepted.
    const std::unique_ptr<QDialog> dialog(createDialog(tr("Geometry color"), 260, 180, content));
    if (dialog->exec() != QDialog::Accepted)
      return;
    // The colours are copied out as values here, because the dialog ends with this lambda and the
    // pointers in boxes are not to be used after it.
    for (const auto& [part, box] : boxes)
      chosen.emplace_back(part, box->currentColor());
  });
  if (chosen.empty())
    return;
  // The parts are written in the order of partLabels: the whole first, then edges and faces, so
  // the more specific choices are set last. The three are written without comparing them with the
  // old colours, so accepting the dialog repaints even when nothing was changed.
  editGeometry([&chosen](HxSkGeometryData& geometry) {
    for (const auto& [part, color] : chosen)
      geometry.setColor(color, part);
    return true;
  });
}

// Builds the rows and ties them to the geom slots, which open the geometry again by m_geometryId;
// the pointer passed in serves for reading the values alone. The editors get their value before
// they are connected, so filling the page does not set off an edit.
void HxSkUILumisteObjectProperties::fillGeomCommonProperties(QTreeWidget* tree,
                                                             const HxSkSmartPtr<HxSkGeometryData>& geometry)
{
  if (!geometry)
    return;
  QTreeWidgetItem* common = createGeneralNode(tree, QStringLiteral("Common properties"));
  // The label is grey while edges and faces take the colour of the whole.
  QTreeWidgetItem* colorRow = createChild(tree, common, QStringLiteral("Color"), geomColorsIsDefaut(), true);
  HxSkUIColorComboBox* colorBox = createColorComboBox(geometry->getColor(), false);
  connect(colorBox, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::geomColor);
  // A tree cell holds a single item widget, so the box and the button are first put together in
  // one layout; without the button the box goes into column 1 by itself.
  if (hasPartColors(geometry->getType())) {
    QPushButton* parts = createButton(QStringLiteral("..."));
    connect(parts, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::showGeomColors);
    createCommonWidget(tree, colorRow, createLayoutWithWidgets(colorBox, parts));
  } else {
    tree->setItemWidget(colorRow, 1, colorBox);
  }

  // Layer and linetype rows hold only the current name.
  const auto nameRow = [&](const QString& label, const QString& name, bool none,
                           void (HxSkUILumisteObjectProperties::*slot)(const QString&)) {
    QComboBox* box = createCombobox({}, name, false);
    tree->setItemWidget(createChild(tree, common, label, none, true), 1, box);
    // textActivated is sent when the user makes a choice and not when code sets the text, so
    // showing a name does not call the slot.
    connect(box, &QComboBox::textActivated, this, slot);
  };
  const HxSkLayerId layer = geometry->getLayer();
  // The layer slots act on the layer of what is shown, none when it has none.
  m_layerId = layer;
  // A null id is not opened but shown as an empty name. geomLayer reads an empty name back as no
  // layer, so the two must be changed together.
  nameRow(QStringLiteral("Layer:"), layer.isNull() ? QString() : toQString(layer.openObject()->getName()),
          layer.isNull(), &HxSkUILumisteObjectProperties::geomLayer);
  HxSkLinetypeDef linetype = geometry->getLinetypeDef();
  QComboBox* linetypeBox = getLinetypeCb(linetype);
  QTreeWidgetItem* linetypeRow =
      createChild(tree, common, QStringLiteral("Linetype:"), linetype.getType() == HxSkLinetypeDef::kDefault, true);
  // Without a box the row stays with its label alone, and there is nothing to connect.
  if (linetypeBox) {
    tree->setItemWidget(linetypeRow, 1, linetypeBox);
    connect(linetypeBox, &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::geomLinetype);
  }

  const HxSkLineWeightDef lineweight = geometry->getLineWeight();
  connectApply(addToTree(tree, common, tr("Lineweight:"), QStringLiteral("%1").arg(lineweight.getValue()), false,
                         lineweight.getType() == HxSkLineWeightDef::kDefault),
               &HxSkUILumisteObjectProperties::geomLineweight);
  numberRow(tree, common, tr("Transparency:"), geometry->getTransparency(),
            &HxSkUILumisteObjectProperties::geomTransparency);
  const HxSkGeometryData::Visibility visibility = geometry->getVisibility();
  // Shown unless hidden of its own; grey while it follows its entity.
  connect(addToTree(tree, common, tr("Visibility:"), getBoolFromVisibilityDef(visibility), false,
                    visibility == HxSkGeometryData::kInheritVisibility),
          &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::geomVisibility);
  const HxGeMatrix3d matrix = geometry->getModelingMatrix();
  fillMatrixInfo(tree, createChild(tree, common, QStringLiteral("Modeling matrix"), matrix.isIdentity(), true), matrix);
  numberRow(tree, common, tr("Linetype scale:"), geometry->getLinetypeScale(),
            &HxSkUILumisteObjectProperties::geomLinetypeScale);
  // The order of the names is the numbering of the modes: the index of the chosen entry reaches
  // geomDispMode and is written as it is, so choosing "Wireframe" writes 1. A name inserted in the
  // middle would shift the ones after it.
  modeRow(tree, common, tr("Target display mode:"), {"EveryWhere", "Wireframe", "Render"},
          geometry->getTargetDisplayMode(), &HxSkUILumisteObjectProperties::geomDispMode);
}

// The way the geom slots write. The edit gets the geometry open for writing and tells by its
// result whether it changed something; false ends the work without a repaint. The reference it
// receives is good for the length of the call and must not be kept.
void HxSkUILumisteObjectProperties::editGeometry(const std::function<bool(HxSkGeometryData&)>& edit)
{
  if (m_geometryId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkGeometryData> geometry = m_geometryId.openObject(HxSk::kForWrite);
    if (!edit(*geometry))
      return;
    // The write ends before the signal goes out, so that a redraw started by it does not find the
    // geometry still open for writing.
    geometry.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::geomLayer(const QString& name)
{
  editGeometry([&](HxSkGeometryData& geometry) {
    // An empty name stands for no layer and is not looked up.
    const HxSkLayerId layer = name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
    // Two cases change nothing: the layer is already set, or the name was given but not found. A
    // name such as "Walls" that the database lacks gives a null id and leaves the old layer in
    // place, whereas an empty name goes on and clears it.
    if (geometry.getLayer() == layer || (!name.isEmpty() && layer.isNull()))
      return false;
    geometry.setLayer(layer);
    return true;
  });
}

void HxSkUILumisteObjectProperties::geomLinetype(const QString& name)
{
  editGeometry([&](HxSkGeometryData& geometry) {
    // No value means that the name was not resolved; the linetype then stays as it is.
    const std::optional<HxSkLinetypeDef> linetype = ReferenceNames::linetypeNamed(name, m_databaseId);
    if (!linetype || geometry.getLinetypeDef() == *linetype)
      return false;
    geometry.setLinetype(*linetype);
    return true;
  });
}

void HxSkUILumisteObjectProperties::geomLineweight()
{
  // The limits 0 to 255 are those of the byte the number is cast to below, so an accepted value is
  // not cut. Without an accepted button the geometry is not opened at all.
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
  // A fraction from 0 to 1 is read with getValue, unlike the lineweight, which asks for a whole
  // number and reads it with getInt.
  if (HxSkQPushButton* button = acceptedSender(false, 0, 1))
    editGeometry([button](HxSkGeometryData& geometry) {
      if (geometry.getTransparency() == button->getValue())
        return false;
      geometry.setTransparency(button->getValue());
      return true;
    });
}

// The box has two states and the property three. A geometry that follows its entity shows a grey
// label with the box ticked; unticking writes kInvisible and ticking again writes kVisible, so
// this row does not lead back to kInheritVisibility.
void HxSkUILumisteObjectProperties::geomVisibility(int state)
{
  editGeometry([state](HxSkGeometryData& geometry) {
    geometry.setVisibility(state == Qt::Checked ? HxSkGeometryData::kVisible : HxSkGeometryData::kInvisible);
    return true;
  });
}

void HxSkUILumisteObjectProperties::geomLinetypeScale()
{
  // No limits are passed here, unlike for the lineweight and the transparency.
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

// Besides the rows, this loads the points, colours and normals into members, where the slots
// behind the "Points" buttons find them. Those members are therefore replaced each time a point
// cloud is shown.
void HxSkUILumisteObjectProperties::fillPointCloudInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                       HxSkSmartPtr<HxSkPointCloudData> cloud)
{
  if (!cloud)
    return;
  const std::uint32_t points = cloud->getPointsCount();
  textRow(tree, parent, tr("Number of points:"), PropertyText::count(points));
  connectApply(addToTree(tree, parent, tr("Point size:"), QStringLiteral("%1").arg(cloud->getPointSize())),
               &HxSkUILumisteObjectProperties::pointCloudPointSize);
  m_vertexList = cloud->getPoints();
  arrayRow(tree, parent, QStringLiteral("Points"), false, &HxSkUILumisteObjectProperties::showPoints);
  std::vector<HxSkRGBColor> colors = cloud->getColors();
  // Noted before the colours are moved away on the next line, after which the vector no longer
  // tells.
  const bool noColors = colors.empty();
  keepVertexColors(std::move(colors), points);
  arrayRow(tree, parent, QStringLiteral("Points colors"), noColors, &HxSkUILumisteObjectProperties::showVertexColors);
  m_normals = cloud->getNormals();
  // Noted before the resize, which would hide that the cloud has no normals. For a cloud of 4
  // points without normals the row gets true, and m_normals then holds 4 default vectors, one for
  // each point.
  const bool noNormals = m_normals.empty();
  if (noNormals)
    m_normals.resize(points);
  arrayRow(tree, parent, QStringLiteral("Points normals"), noNormals,
           &HxSkUILumisteObjectProperties::showVertexNormals);
  connect(addToTree(tree, parent, tr("Use spatial tree for selection:"), cloud->getUseSpatialTreeForSelection()),
          &QCheckBox::stateChanged, this, &HxSkUILumisteObjectProperties::pointCloudUseSpatialTreeForSelection);
}

// Goes round editGeometry because that would send updateViewer after a change. The pointer opened
// for writing is a temporary and ends with the statement.
void HxSkUILumisteObjectProperties::pointCloudUseSpatialTreeForSelection(int state)
{
  // Picks find the same points either way: nothing to repaint.
  if (!m_geometryId.isNull())
    runEdit(
        [&] { m_geometryId.openAsPointCloud(HxSk::kForWrite)->setUseSpatialTreeForSelection(state == Qt::Checked); });
}

void HxSkUILumisteObjectProperties::geomColor(const HxSkColorDef& color)
{
  editGeometry([&color](HxSkGeometryData& geometry) {
    // Compares and sets the colour of the whole; separate colours of edges and faces are chosen in
    // showGeomColors.
    if (geometry.getColor() == color)
      return false;
    geometry.setColor(color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::pointCloudPointSize()
{
  // A size the point cloud's byte cannot hold is refused here; the SDK judges the rest.
  HxSkQPushButton* button = acceptedSender(true, 0, 255);
  if (m_geometryId.isNull() || !button)
    return;
  // The same steps as in editGeometry, written out because the size belongs to the point cloud
  // type and not to the base class: an equal size ends without a repaint, and the write is
  // released before the signal.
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
