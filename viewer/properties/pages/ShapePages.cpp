// Pages of NURBS curves, coloured shapes, B-reps and RCS point clouds.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "lumiste/HxSkFacetedData.h"
#include "lumiste/HxSkNurbsData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <cmath>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <limits>

#include <cmath>

namespace {

using Properties = HxSkUILumisteObjectProperties;

} // namespace

// The order of the steps matters here: weights and knots pass through the one member
// m_doubleValues, which holds the knots once the page is filled, so the weights button relies on
// nurbsWeight to fetch its own list again. The control points stay in m_vertexList, and their
// button needs no loader. A null curve adds no rows.
void HxSkUILumisteObjectProperties::fillNurbsInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                  HxSkSmartPtr<HxSkNurbsData> curve)
{
  if (!curve)
    return;
  numberRow(tree, parent, tr("Degree:"), curve->getDegree(), &Properties::nurbsDegree);
  m_vertexList = curve->getControlPoints();
  textRow(tree, parent, tr("Number of points:"), PropertyText::count(m_vertexList.size()));
  connect(addBtnToTree(tree, parent, QStringLiteral("Points"), QStringLiteral("...")), &QPushButton::clicked, this,
          &Properties::showPoints);
  // The list of doubles holds the weights, then the knots; each button loads its own first.
  m_doubleValues = curve->getWeights();
  // The empty test must run while m_doubleValues still holds the weights. The name is set on the
  // returned button because the weights and knots buttons share the slot showDoubleValues.
  arrayRow(tree, parent, QStringLiteral("Weights"), m_doubleValues.empty(), &Properties::showDoubleValues,
           &Properties::nurbsWeight)
      ->setProperty("name", QStringLiteral("Weight"));
  m_doubleValues = curve->getKnots();
  arrayRow(tree, parent, QStringLiteral("Knots"), m_doubleValues.empty(), &Properties::showDoubleValues,
           &Properties::nurbsKnot)
      ->setProperty("name", QStringLiteral("Knot"));
  double start = 0, end = 0;
  // Both numbers come back through the arguments, so this call has to precede the two rows that
  // show them.
  curve->getStartEnd(start, end);
  numberRow(tree, parent, tr("Start:"), start, &Properties::nurbsStart);
  numberRow(tree, parent, tr("End:"), end, &Properties::nurbsEnd);
  bool filled = false;
  // One call yields the thickness and, through its argument, the fill flag that the checkbox below
  // starts from.
  const double thickness = curve->getThickness(filled);
  numberRow(tree, parent, tr("Thickness:"), thickness, &Properties::nurbsThickness);
  connect(addToTree(tree, parent, tr("Filled:"), filled), &QCheckBox::stateChanged, this, &Properties::nurbsFilled);
}

// Vertices and faces are loaded into the members while the page is filled, so the buttons for
// points and faces open their lists without a loading slot.
void HxSkUILumisteObjectProperties::fillPlaneColoredAreInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                            HxSkSmartPtr<HxSkColoredShapeData> shape)
{
  if (!shape)
    return;
  const std::uint32_t vertices = shape->getVerticesCount();
  textRow(tree, parent, tr("Number of vertices:"), PropertyText::count(vertices));
  shape->getVerticesAndFaces(m_vertexList, m_faceList);
  textRow(tree, parent, tr("Number of faces:"), PropertyText::count(m_faceList.size()));
  arrayRow(tree, parent, QStringLiteral("Points"), false, &Properties::showPoints);
  arrayRow(tree, parent, QStringLiteral("Faces"), false, &Properties::showFaces);
  std::vector<HxSkRGBColor> colors = shape->getVertexColors();
  // The emptiness is noted before the move, because the vector's contents can't be relied on once
  // it is handed to keepVertexColors.
  const bool noColors = colors.empty();
  keepVertexColors(std::move(colors), vertices);
  arrayRow(tree, parent, QStringLiteral("Points colors"), noColors, &Properties::showVertexColors);
}

void HxSkUILumisteObjectProperties::fillBrepInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                 HxSkSmartPtr<HxSkBrepData> brep)
{
  if (!brep)
    return;
  numberRow(tree, parent, tr("Facet res:"), brep->getFacetRes(), &Properties::brepFacetRes);
  const bool caching = brep->getCachingEnabled();
  connect(addToTree(tree, parent, tr("Enable caching:"), caching), &QCheckBox::stateChanged, this,
          &Properties::brepCachingEnabled);
  // Statistics make sense while caching is on, so the button starts out disabled when the B-rep
  // has caching off.
  QPushButton* statistic = addBtnToTree(tree, parent, tr("Show cache statistic"), QStringLiteral("..."), !caching);
  statistic->setEnabled(caching);
  connect(statistic, &QPushButton::clicked, this, &Properties::brepShowStatistic);
}

void HxSkUILumisteObjectProperties::fillRcsPointCloudInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          HxSkSmartPtr<HxSkRcsPointCloudData> cloud)
{
  if (!cloud)
    return;
  textRow(tree, parent, tr("Number of drawn points:"), QStringLiteral("%1").arg(cloud->getDrawnPointsCount()));
  textRow(tree, parent, tr("Number of visible voxels:"), QStringLiteral("%1").arg(cloud->getVisibleVoxelsCount()));
  connectApply(addToTree(tree, parent, tr("Point size:"), QStringLiteral("%1").arg(cloud->getPointSize())),
               &Properties::rcsPointCloudPointSize);
}

// Runs for the weights button to put the weights back into the shared list of doubles. If the
// geometry doesn't open as a NURBS curve, the list keeps what it held.
void HxSkUILumisteObjectProperties::nurbsWeight()
{
  if (const auto curve = m_geometryId.openAsNurbs())
    m_doubleValues = curve->getWeights();
}

// Counterpart of nurbsWeight: without it the knots button would show the weights after the weights
// button had been used.
void HxSkUILumisteObjectProperties::nurbsKnot()
{
  if (const auto curve = m_geometryId.openAsNurbs())
    m_doubleValues = curve->getKnots();
}

void HxSkUILumisteObjectProperties::nurbsDegree()
{
  // A new degree keeps the points and weights; knots that no longer fit become uniform ones.
  editGeometryAs<HxSkNurbsData>(&HxSkGeometryDataId::openAsNurbs, [](HxSkNurbsData& curve, const HxSkQPushButton* b) {
    const double degree = b->getValue();
    // Entries such as 0 or 2.5 are refused, and so is NaN, which is unequal to its own floor. The
    // cast stands last so that it never sees a negative or fractional number.
    if (degree < 1 || degree != std::floor(degree) || std::uint32_t(degree) == curve.getDegree())
      return false;
    // The call to set takes the whole definition at once, so whatever the edit doesn't change is
    // read from the curve first and passed back.
    const std::vector<HxGePoint3d> points = curve.getControlPoints();
    std::vector<double> knots = curve.getKnots();
    // A knot list needs points + degree + 1 entries. With 5 points and degree 3 that is 9;
    // changing to degree 2 calls for 8, so the 9 old knots are dropped. An empty list simply stays
    // empty.
    if (!knots.empty() && knots.size() != points.size() + std::size_t(degree) + 1)
      knots.clear();
    double start = 0, end = 0;
    curve.getStartEnd(start, end);
    curve.set(std::uint32_t(degree), points, curve.getWeights(), knots, start, end);
    return true;
  });
}

// Start and end are written as a pair, so the present end is read and passed back unchanged.
// Returning false reports that the entered start is the one already set.
void HxSkUILumisteObjectProperties::nurbsStart()
{
  editGeometryAs<HxSkNurbsData>(&HxSkGeometryDataId::openAsNurbs, [](HxSkNurbsData& curve, const HxSkQPushButton* b) {
    double start = 0, end = 0;
    curve.getStartEnd(start, end);
    if (b->getValue() == start)
      return false;
    curve.setStartEnd(b->getValue(), end);
    return true;
  });
}

// Mirror of nurbsStart: here the start is the value carried over.
void HxSkUILumisteObjectProperties::nurbsEnd()
{
  editGeometryAs<HxSkNurbsData>(&HxSkGeometryDataId::openAsNurbs, [](HxSkNurbsData& curve, const HxSkQPushButton* b) {
    double start = 0, end = 0;
    curve.getStartEnd(start, end);
    if (b->getValue() == end)
      return false;
    curve.setStartEnd(start, b->getValue());
    return true;
  });
}

void HxSkUILumisteObjectProperties::nurbsThickness()
{
  editGeometryAs<HxSkNurbsData>(&HxSkGeometryDataId::openAsNurbs, [](HxSkNurbsData& curve, const HxSkQPushButton* b) {
    bool filled = false;
    // The comparison also fills in the flag, which setThickness needs below; dropping this call
    // would turn the fill off.
    if (curve.getThickness(filled) == b->getValue())
      return false;
    curve.setThickness(b->getValue(), filled);
    return true;
  });
}

// Thickness and fill share one setter, so the thickness is read back and written again with the
// new state. The edit takes its value from the checkbox and ignores the button parameter, and the
// call passes false as its last argument.
void HxSkUILumisteObjectProperties::nurbsFilled(int state)
{
  editGeometryAs<HxSkNurbsData>(
      &HxSkGeometryDataId::openAsNurbs,
      [state](HxSkNurbsData& curve, const HxSkQPushButton*) {
        bool filled = false;
        curve.setThickness(curve.getThickness(filled), state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::brepFacetRes()
{
  editGeometryAs<HxSkBrepData>(&HxSkGeometryDataId::openAsBrep, [](HxSkBrepData& brep, const HxSkQPushButton* b) {
    // The difference is measured against 1e-10, so rounding in the entered text doesn't count as a
    // change.
    if (std::fabs(brep.getFacetRes() - b->getValue()) <= 1e-10)
      return false;
    brep.setFacetRes(b->getValue());
    return true;
  });
}

// Writes the state without comparing it with the old one, so the edit reports a change each time
// it runs.
void HxSkUILumisteObjectProperties::brepCachingEnabled(int state)
{
  editGeometryAs<HxSkBrepData>(
      &HxSkGeometryDataId::openAsBrep,
      [state](HxSkBrepData& brep, const HxSkQPushButton*) {
        brep.setCachingEnabled(state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::brepShowStatistic()
{
  const auto brep = m_geometryId.openAsBrep();
  if (!brep)
    return;
  // Caching is asked for again at this point, since it may have been switched off after the page
  // was filled with the button enabled.
  const QString text = brep->getCachingEnabled()
                           ? tr("Cached facets: %1\nCached vertices: %2")
                                 .arg(brep->getFacetsCount())
                                 .arg(brep->getFacetVertices().size())
                           : tr("Brep has no cache");
  QMessageBox::information(this, tr("Cache statistic"), text);
}

void HxSkUILumisteObjectProperties::rcsPointCloudPointSize()
{
  // Any whole number the cloud's size can hold: the SDK judges the size itself.
  HxSkQPushButton* button =
      acceptedSender(true, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!button)
    return;
  // The button was already fetched and checked above with its own limits, so the edit uses the
  // captured one, ignores its parameter, and the call passes false at the end.
  editGeometryAs<HxSkRcsPointCloudData>(
      &HxSkGeometryDataId::openAsRcsPointCloud,
      [button](HxSkRcsPointCloudData& cloud, const HxSkQPushButton*) {
        if (cloud.getPointSize() == button->getInt())
          return false;
        cloud.setPointSize(std::int32_t(button->getInt()));
        return true;
      },
      false);
}
