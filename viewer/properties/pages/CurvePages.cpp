// Pages of the curves: polylines, circles, circle wedges and arcs, ellipses, elliptic arcs,
// polygons and infinite lines.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkPolylineData.h"
#include "properties/HxSkQPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// Moves a defining point to the button's point unless it is there already.
template <class T, class Owner>
bool movePoint(T& curve, HxGePoint3d (Owner::*get)() const, void (Owner::*set)(const HxGePoint3d&),
               const HxSkQPushButton* button)
{
  // T is the curve being edited, and Owner is the class that declares the accessors. They are
  // deduced separately so that a getter and setter of a base class such as HxSkThreePointArcData
  // can serve arcs and wedges alike.
  const HxGePoint3d point = button->getPoint();
  if (point.isEqualTo((curve.*get)()))
    return false;
  (curve.*set)(point);
  // The result tells the caller whether the curve was written: true after a change, false when the
  // point was already there.
  return true;
}

// Writes the button's number unless it is the present value.
template <class T, class Owner>
bool changeNumber(T& curve, double (Owner::*get)() const, void (Owner::*set)(double), const HxSkQPushButton* button)
{
  // The comparison is exact, without a tolerance: 2.0 against 2.0 is left alone, while 2.0 against
  // 2.0000001 is written.
  const double value = button->getValue();
  if (value == (curve.*get)())
    return false;
  (curve.*set)(value);
  return true;
}

// The edit of a curve's fill from a check box's state.
auto fillWith(int state)
{
  // The state is reduced to a bool and captured by value, so the returned lambda does not depend
  // on the slot's argument. It takes the base HxSkThickCurveData, which lets one lambda serve
  // arcs, wedges, ellipses and elliptic arcs. The button is ignored, as the check box state
  // already holds the new value.
  return [filled = state == Qt::Checked](HxSkThickCurveData& curve, const HxSkQPushButton*) {
    curve.setFilled(filled);
    return true;
  };
}

} // namespace

// A null polyline, for instance when the geometry is of another kind, adds no rows. The points are
// listed without a slot of this page, while thickness, fill and normal can be edited.
void HxSkUILumisteObjectProperties::fillPolylineInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                     HxSkSmartPtr<HxSkPolylineData> polyline)
{
  if (!polyline)
    return;
  fillPointRows(tree, parent, polyline->getPoints());
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  bool filled = false;
  // One call yields both values: the thickness as the result and the fill through the reference.
  // It must come before the "Filled:" row, which would otherwise show the initial false.
  const double thickness = polyline->getThickness(filled);
  numberRow(tree, misc, tr("Thickness:"), thickness, &Properties::polylineThickness);
  connect(addToTree(tree, misc, tr("Filled:"), filled), &QCheckBox::stateChanged, this, &Properties::polylineFilled);
  connectApply(addToTree(tree, misc, tr("Normal"), polyline->getNormal()), &Properties::polylineNormal);
}

// Centre and radius sit directly under the parent, the remaining properties under the misc node.
// Centre, normal and radius are written together by HxSkCircleData::set, so their three slots each
// pass the other two through unchanged.
void HxSkUILumisteObjectProperties::fillCircleInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                   HxSkSmartPtr<HxSkCircleData> circle)
{
  if (!circle)
    return;
  connectApply(addToTree(tree, parent, QStringLiteral("Center"), circle->getCenter()), &Properties::circCenter);
  numberRow(tree, parent, tr("Radius:"), circle->getRadius(), &Properties::circRadius);
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  connectApply(addToTree(tree, misc, tr("Normal"), circle->getNormal()), &Properties::circNormal);
  numberRow(tree, misc, tr("Thickness:"), circle->getThickness(), &Properties::circleThickness);
  connect(addToTree(tree, misc, tr("Filled:"), circle->getFilled()), &QCheckBox::stateChanged, this,
          &Properties::circFilled);
}

// Polygons have no thickness or normal row here; what can be edited are the two flags, each with
// its own check box slot.
void HxSkUILumisteObjectProperties::fillPolygonInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                    HxSkSmartPtr<HxSkPolygonData> polygon)
{
  if (!polygon)
    return;
  fillPointRows(tree, parent, polygon->getPoints());
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  connect(addToTree(tree, misc, tr("Filled:"), polygon->getFilled()), &QCheckBox::stateChanged, this,
          &Properties::polygonFilled);
  connect(addToTree(tree, misc, tr("Use inverse normal:"), polygon->getUseInverseNormal()), &QCheckBox::stateChanged,
          this, &Properties::polygonInversedNormal);
}

// Shared by the curves whose data derives from HxSkThickCurveData. The slots come as parameters
// because each kind opens its geometry through a different function of HxSkGeometryDataId.
void HxSkUILumisteObjectProperties::fillThickCurveMisc(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                       const HxSkThickCurveData& curve,
                                                       void (HxSkUILumisteObjectProperties::*thicknessSlot)(),
                                                       void (HxSkUILumisteObjectProperties::*filledSlot)(int))
{
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  numberRow(tree, misc, tr("Thickness:"), curve.getThickness(), thicknessSlot);
  connect(addToTree(tree, misc, tr("Filled:"), curve.getFilled()), &QCheckBox::stateChanged, this, filledSlot);
}

// Arcs and wedges are both defined by three points, so one function builds their rows and rowSlots
// decides which kind the edits reach.
void HxSkUILumisteObjectProperties::fillThreePointArc(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                      const HxSkThreePointArcData& arc,
                                                      const ThreePointArcSlots& rowSlots)
{
  connectApply(addToTree(tree, parent, QStringLiteral("Start"), arc.getStart()), rowSlots.start);
  connectApply(addToTree(tree, parent, QStringLiteral("Middle"), arc.getMiddle()), rowSlots.middle);
  connectApply(addToTree(tree, parent, QStringLiteral("End"), arc.getEnd()), rowSlots.end);
  fillThickCurveMisc(tree, parent, arc, rowSlots.thickness, rowSlots.filled);
}

void HxSkUILumisteObjectProperties::fillCircArcInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                    HxSkSmartPtr<HxSkCircleArcData> arc)
{
  // The slots are matched by position: start, middle, end, thickness, filled. The first four are
  // all functions without arguments, so two of them swapped would still compile and then edit the
  // wrong property.
  if (arc)
    fillThreePointArc(tree, parent, *arc,
                      {&Properties::circArcStart, &Properties::circArcMiddle, &Properties::circArcEnd,
                       &Properties::circArcThickness, &Properties::circArcFilled});
}

void HxSkUILumisteObjectProperties::fillCircWedgeInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                      HxSkSmartPtr<HxSkCircleWedgeData> wedge)
{
  // The same rows as for an arc, but with the wedge slots, which open the geometry as a circle
  // wedge.
  if (wedge)
    fillThreePointArc(tree, parent, *wedge,
                      {&Properties::circWedgeStart, &Properties::circWedgeMiddle, &Properties::circWedgeEnd,
                       &Properties::circWedgeThickness, &Properties::circWedgeFilled});
}

// The axes are given by points, not by lengths, so all three rows are point rows and a new major
// or minor point is entered as coordinates.
void HxSkUILumisteObjectProperties::fillEllipseInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                    HxSkSmartPtr<HxSkEllipseData> ellipse)
{
  if (!ellipse)
    return;
  connectApply(addToTree(tree, parent, QStringLiteral("Center"), ellipse->getCenter()), &Properties::ellipseCenter);
  connectApply(addToTree(tree, parent, QStringLiteral("Major point"), ellipse->getMajorPoint()),
               &Properties::ellipseMajor);
  connectApply(addToTree(tree, parent, QStringLiteral("Minor point"), ellipse->getMinorPoint()),
               &Properties::ellipseMinor);
  fillThickCurveMisc(tree, parent, *ellipse, &Properties::ellipseThickness, &Properties::ellipseFilled);
}

// The elliptic arc repeats the ellipse's rows and adds its two limits. It needs slots of its own,
// as the ellipse slots open the geometry as an ellipse.
void HxSkUILumisteObjectProperties::fillEllipArcInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                     HxSkSmartPtr<HxSkEllipticArcData> arc)
{
  if (!arc)
    return;
  connectApply(addToTree(tree, parent, QStringLiteral("Center"), arc->getCenter()), &Properties::ellipArcCenter);
  connectApply(addToTree(tree, parent, QStringLiteral("Major point"), arc->getMajorPoint()),
               &Properties::ellipArcMajor);
  connectApply(addToTree(tree, parent, QStringLiteral("Minor point"), arc->getMinorPoint()),
               &Properties::ellipArcMinor);
  // Start and end are plain numbers here, unlike those of the circular arc, which are points. They
  // therefore use numberRow and changeNumber.
  numberRow(tree, parent, tr("Start:"), arc->getStart(), &Properties::ellipArcStart);
  numberRow(tree, parent, tr("End:"), arc->getEnd(), &Properties::ellipArcEnd);
  fillThickCurveMisc(tree, parent, *arc, &Properties::ellipArcThickness, &Properties::ellipArcFilled);
}

void HxSkUILumisteObjectProperties::fillInfiniteLineInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                         HxSkSmartPtr<HxSkInfiniteLineData> line)
{
  if (!line)
    return;
  connectApply(addToTree(tree, parent, QStringLiteral("First point"), line->getFirstPoint()),
               &Properties::infLineFirst);
  connectApply(addToTree(tree, parent, QStringLiteral("Second point"), line->getSecondPoint()),
               &Properties::infLineSecond);
  // The line type serves as the index of the entry, so the list must keep the order of the type's
  // values: 0 shows "Ray" and 1 shows "Line". The same index comes back to infLineType and is
  // written as the type.
  QComboBox* type = addToTree(tree, parent, tr("Type of line:"),
                              QStringList{QStringLiteral("Ray"), QStringLiteral("Line")}, int(line->getLineType()));
  // activated has more than one overload in Qt 5, hence the explicit choice of the one that passes
  // the index.
  connect(type, qOverload<int>(&QComboBox::activated), this, &Properties::infLineType);
}

// Polylines.

void HxSkUILumisteObjectProperties::polylineThickness()
{
  // changeNumber does not fit here, because the polyline's accessors handle thickness and fill
  // together.
  editGeometryAs<HxSkPolylineData>(&HxSkGeometryDataId::openAsPolyline, [](auto& line, auto* b) {
    bool filled = false;
    // This call also reads the present fill into filled. The write below needs it, so the
    // comparison cannot be dropped or moved after the write.
    if (b->getValue() == line.getThickness(filled))
      return false;
    // Passing the fill just read keeps it: a filled polyline of thickness 1 set to 3 becomes
    // thickness 3 and stays filled.
    line.setThickness(b->getValue(), filled);
    return true;
  });
}

void HxSkUILumisteObjectProperties::polylineFilled(int state)
{
  // The counterpart of polylineThickness: the thickness is read and written back unchanged while
  // the fill takes the new state. The value read into filled is not used.
  editGeometryAs<HxSkPolylineData>(
      &HxSkGeometryDataId::openAsPolyline,
      [state](auto& line, auto*) {
        bool filled = false;
        const double thickness = line.getThickness(filled);
        // Always reports a change without comparing, since stateChanged is sent only when the
        // box's state has changed.
        line.setThickness(thickness, state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::polylineNormal()
{
  editGeometryAs<HxSkPolylineData>(&HxSkGeometryDataId::openAsPolyline, [](auto& line, auto* b) {
    // Normals are compared with ==, whereas the points in this file go through isEqualTo.
    if (b->getVector() == line.getNormal())
      return false;
    line.setNormal(b->getVector());
    return true;
  });
}

// Circles.

void HxSkUILumisteObjectProperties::circCenter()
{
  // The button holds the whole point, so an edit of one coordinate arrives here as a complete new
  // centre.
  editGeometryAs<HxSkCircleData>(&HxSkGeometryDataId::openAsCircle, [](auto& c, auto* b) {
    if (b->getPoint().isEqualTo(c.getCenter()))
      return false;
    // set replaces centre, normal and radius at once. Normal and radius are read from the circle
    // at this moment, so earlier edits of them are kept.
    c.set(b->getPoint(), c.getNormal(), c.getRadius());
    return true;
  });
}

void HxSkUILumisteObjectProperties::circRadius()
{
  editGeometryAs<HxSkCircleData>(&HxSkGeometryDataId::openAsCircle, [](auto& c, auto* b) {
    // An unchanged number leaves the circle unwritten. The value goes on to set as entered, with
    // no range check in this slot.
    if (b->getValue() == c.getRadius())
      return false;
    c.set(c.getCenter(), c.getNormal(), b->getValue());
    return true;
  });
}

void HxSkUILumisteObjectProperties::circNormal()
{
  editGeometryAs<HxSkCircleData>(&HxSkGeometryDataId::openAsCircle, [](auto& c, auto* b) {
    if (b->getVector() == c.getNormal())
      return false;
    // Only the normal is new; centre and radius are passed back as they are, so the circle turns
    // about its own centre.
    c.set(c.getCenter(), b->getVector(), c.getRadius());
    return true;
  });
}

void HxSkUILumisteObjectProperties::circleThickness()
{
  // Thickness has a setter of its own and is not part of set, so the general helper is enough.
  editGeometryAs<HxSkCircleData>(&HxSkGeometryDataId::openAsCircle, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkCircleData::getThickness, &HxSkCircleData::setThickness, b);
  });
}

void HxSkUILumisteObjectProperties::circFilled(int state)
{
  // The trailing false accompanies the edits in this file that come from a check box or a combo
  // box. Their lambdas ignore the button argument, because the new value is in the captured state
  // or index.
  editGeometryAs<HxSkCircleData>(
      &HxSkGeometryDataId::openAsCircle,
      [state](auto& c, auto*) {
        c.setFilled(state == Qt::Checked);
        return true;
      },
      false);
}

// Polygons.

void HxSkUILumisteObjectProperties::polygonFilled(int state)
{
  // Written out instead of using fillWith, whose lambda accepts only an HxSkThickCurveData.
  editGeometryAs<HxSkPolygonData>(
      &HxSkGeometryDataId::openAsPolygon,
      [state](auto& polygon, auto*) {
        polygon.setFilled(state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::polygonInversedNormal(int state)
{
  editGeometryAs<HxSkPolygonData>(
      &HxSkGeometryDataId::openAsPolygon,
      [state](auto& polygon, auto*) {
        // Stores a flag only; the polygon's points are not reordered here.
        polygon.setUseInverseNormal(state == Qt::Checked);
        return true;
      },
      false);
}

// Circular arcs and wedges.

void HxSkUILumisteObjectProperties::circArcStart()
{
  // The template argument and the open function must name the same kind. The accessors come from
  // the three-point base class, so the wedge slots below differ from these only in that pair.
  editGeometryAs<HxSkCircleArcData>(&HxSkGeometryDataId::openAsCircleArc, [](auto& c, auto* b) {
    return movePoint(c, &HxSkThreePointArcData::getStart, &HxSkThreePointArcData::setStart, b);
  });
}

void HxSkUILumisteObjectProperties::circArcMiddle()
{
  editGeometryAs<HxSkCircleArcData>(&HxSkGeometryDataId::openAsCircleArc, [](auto& c, auto* b) {
    // The middle point is replaced by itself; start and end are not passed along, unlike with the
    // circle, where one call sets everything.
    return movePoint(c, &HxSkThreePointArcData::getMiddle, &HxSkThreePointArcData::setMiddle, b);
  });
}

void HxSkUILumisteObjectProperties::circArcEnd()
{
  editGeometryAs<HxSkCircleArcData>(&HxSkGeometryDataId::openAsCircleArc, [](auto& c, auto* b) {
    return movePoint(c, &HxSkThreePointArcData::getEnd, &HxSkThreePointArcData::setEnd, b);
  });
}

void HxSkUILumisteObjectProperties::circArcThickness()
{
  // Thickness is declared one level further up, in HxSkThickCurveData, and movePoint's sibling
  // changeNumber deduces that class as Owner.
  editGeometryAs<HxSkCircleArcData>(&HxSkGeometryDataId::openAsCircleArc, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkThickCurveData::getThickness, &HxSkThickCurveData::setThickness, b);
  });
}

void HxSkUILumisteObjectProperties::circArcFilled(int state)
{
  // fillWith runs first and turns the state into the lambda that is then applied to the opened
  // arc.
  editGeometryAs<HxSkCircleArcData>(&HxSkGeometryDataId::openAsCircleArc, fillWith(state), false);
}

void HxSkUILumisteObjectProperties::circWedgeStart()
{
  // Opens the geometry as a wedge; the connection was made in fillCircWedgeInfo through the slot
  // set handed to fillThreePointArc.
  editGeometryAs<HxSkCircleWedgeData>(&HxSkGeometryDataId::openAsCircleWedge, [](auto& c, auto* b) {
    return movePoint(c, &HxSkThreePointArcData::getStart, &HxSkThreePointArcData::setStart, b);
  });
}

void HxSkUILumisteObjectProperties::circWedgeMiddle()
{
  editGeometryAs<HxSkCircleWedgeData>(&HxSkGeometryDataId::openAsCircleWedge, [](auto& c, auto* b) {
    return movePoint(c, &HxSkThreePointArcData::getMiddle, &HxSkThreePointArcData::setMiddle, b);
  });
}

void HxSkUILumisteObjectProperties::circWedgeEnd()
{
  editGeometryAs<HxSkCircleWedgeData>(&HxSkGeometryDataId::openAsCircleWedge, [](auto& c, auto* b) {
    return movePoint(c, &HxSkThreePointArcData::getEnd, &HxSkThreePointArcData::setEnd, b);
  });
}

void HxSkUILumisteObjectProperties::circWedgeThickness()
{
  editGeometryAs<HxSkCircleWedgeData>(&HxSkGeometryDataId::openAsCircleWedge, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkThickCurveData::getThickness, &HxSkThickCurveData::setThickness, b);
  });
}

void HxSkUILumisteObjectProperties::circWedgeFilled(int state)
{
  editGeometryAs<HxSkCircleWedgeData>(&HxSkGeometryDataId::openAsCircleWedge, fillWith(state), false);
}

// Ellipses and elliptic arcs.

void HxSkUILumisteObjectProperties::ellipseCenter()
{
  // Writes the centre alone. This slot does not move the major and minor points along with it.
  editGeometryAs<HxSkEllipseData>(&HxSkGeometryDataId::openAsEllipse, [](auto& c, auto* b) {
    return movePoint(c, &HxSkEllipseData::getCenter, &HxSkEllipseData::setCenter, b);
  });
}

void HxSkUILumisteObjectProperties::ellipseMajor()
{
  // Replaces the end point of one axis without adjusting the minor point to the new direction or
  // length in this slot.
  editGeometryAs<HxSkEllipseData>(&HxSkGeometryDataId::openAsEllipse, [](auto& c, auto* b) {
    return movePoint(c, &HxSkEllipseData::getMajorPoint, &HxSkEllipseData::setMajorPoint, b);
  });
}

void HxSkUILumisteObjectProperties::ellipseMinor()
{
  editGeometryAs<HxSkEllipseData>(&HxSkGeometryDataId::openAsEllipse, [](auto& c, auto* b) {
    return movePoint(c, &HxSkEllipseData::getMinorPoint, &HxSkEllipseData::setMinorPoint, b);
  });
}

void HxSkUILumisteObjectProperties::ellipseThickness()
{
  editGeometryAs<HxSkEllipseData>(&HxSkGeometryDataId::openAsEllipse, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkThickCurveData::getThickness, &HxSkThickCurveData::setThickness, b);
  });
}

void HxSkUILumisteObjectProperties::ellipseFilled(int state)
{
  editGeometryAs<HxSkEllipseData>(&HxSkGeometryDataId::openAsEllipse, fillWith(state), false);
}

void HxSkUILumisteObjectProperties::ellipArcCenter()
{
  // The accessors are those of HxSkEllipseData, which the elliptic arc inherits; only the open
  // function and the data type differ from the ellipse slots.
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, [](auto& c, auto* b) {
    return movePoint(c, &HxSkEllipseData::getCenter, &HxSkEllipseData::setCenter, b);
  });
}

void HxSkUILumisteObjectProperties::ellipArcMajor()
{
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, [](auto& c, auto* b) {
    return movePoint(c, &HxSkEllipseData::getMajorPoint, &HxSkEllipseData::setMajorPoint, b);
  });
}

void HxSkUILumisteObjectProperties::ellipArcMinor()
{
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, [](auto& c, auto* b) {
    return movePoint(c, &HxSkEllipseData::getMinorPoint, &HxSkEllipseData::setMinorPoint, b);
  });
}

void HxSkUILumisteObjectProperties::ellipArcStart()
{
  // Start and end are changed one at a time and are not compared with each other here, so neither
  // slot depends on the order in which the user edits them.
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkEllipticArcData::getStart, &HxSkEllipticArcData::setStart, b);
  });
}

void HxSkUILumisteObjectProperties::ellipArcEnd()
{
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkEllipticArcData::getEnd, &HxSkEllipticArcData::setEnd, b);
  });
}

void HxSkUILumisteObjectProperties::ellipArcThickness()
{
  // Thickness reaches the elliptic arc through the same thick-curve accessors as the ellipse's.
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, [](auto& c, auto* b) {
    return changeNumber(c, &HxSkThickCurveData::getThickness, &HxSkThickCurveData::setThickness, b);
  });
}

void HxSkUILumisteObjectProperties::ellipArcFilled(int state)
{
  editGeometryAs<HxSkEllipticArcData>(&HxSkGeometryDataId::openAsEllipticArc, fillWith(state), false);
}

// Infinite lines.

void HxSkUILumisteObjectProperties::infLineFirst()
{
  // A line takes its two points in a single call, so movePoint, which needs a setter for one
  // point, cannot be used.
  editGeometryAs<HxSkInfiniteLineData>(&HxSkGeometryDataId::openAsInfiniteLine, [](auto& line, auto* b) {
    if (b->getPoint().isEqualTo(line.getFirstPoint()))
      return false;
    // The second point is read back and passed on unchanged; infLineSecond mirrors this with the
    // first point.
    line.setPoints(b->getPoint(), line.getSecondPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::infLineSecond()
{
  editGeometryAs<HxSkInfiniteLineData>(&HxSkGeometryDataId::openAsInfiniteLine, [](auto& line, auto* b) {
    if (b->getPoint().isEqualTo(line.getSecondPoint()))
      return false;
    line.setPoints(line.getFirstPoint(), b->getPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::infLineType(int index)
{
  // activated is also sent when the user picks the entry already shown, so the index is compared
  // first and such a choice writes nothing.
  editGeometryAs<HxSkInfiniteLineData>(
      &HxSkGeometryDataId::openAsInfiniteLine,
      [index](auto& line, auto*) {
        if (int(line.getLineType()) == index)
          return false;
        line.setLineType(index);
        return true;
      },
      false);
}
