// Pages of spheres, cylinders, boxes and sub-inserts.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkSolidData.h"
#include "properties/HxSkQPushButton.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// An edit of a number from the sending apply button, written when it differs.
template <class T>
auto changeNumber(double (T::*get)() const, void (T::*set)(double))
{
  return [get, set](T& solid, const HxSkQPushButton* button) {
    if (button->getValue() == (solid.*get)())
      return false;
    (solid.*set)(button->getValue());
    return true;
  };
}

// An edit of a direction from the sending apply button, written when it differs.
auto changeBoxVector(HxGeVector3d (HxSkBoxData::*get)() const, void (HxSkBoxData::*set)(const HxGeVector3d&))
{
  return [get, set](HxSkBoxData& box, const HxSkQPushButton* button) {
    if (button->getVector() == (box.*get)())
      return false;
    (box.*set)(button->getVector());
    return true;
  };
}

// An edit of one vector of a sphere's basis, the other kept.
auto changeSphereBasis(bool axis)
{
  return [axis](HxSkSphereData& sphere, const HxSkQPushButton* button) {
    HxGeVector3d vectors[2];
    sphere.getBasis(vectors[0], vectors[1]);
    // A reference into the array, so the assignment below changes what setBasis receives. With
    // axis false it stands for vectors[1], and vectors[0] is passed on untouched.
    HxGeVector3d& changed = vectors[axis ? 0 : 1];
    if (button->getVector() == changed)
      return false;
    changed = button->getVector();
    sphere.setBasis(vectors[0], vectors[1]);
    return true;
  };
}

} // namespace

void HxSkUILumisteObjectProperties::fillSphereInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                   HxSkSmartPtr<HxSkSphereData> sphere)
{
  if (!sphere)
    return;
  HxGeVector3d axis, primeMeridian;
  // Fills both vectors in one call, ahead of the two rows that show them.
  sphere->getBasis(axis, primeMeridian);
  connectApply(addToTree(tree, parent, QStringLiteral("Center"), sphere->getCenter()), &Properties::sphereCenter);
  numberRow(tree, parent, tr("Radius:"), sphere->getRadius(), &Properties::sphereRadius);
  connectApply(addToTree(tree, parent, QStringLiteral("Axis"), axis), &Properties::sphereAxis);
  connectApply(addToTree(tree, parent, QStringLiteral("Prime meridian"), primeMeridian),
               &Properties::spherePrimeMeridian);
}

// Points and radii are copied into the shared lists while the page is filled. The radii are the
// only list of doubles here, so their button needs no loading slot, unlike the weights and knots
// of a curve.
void HxSkUILumisteObjectProperties::fillCylinderInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                     HxSkSmartPtr<HxSkCylinderData> cylinder)
{
  if (!cylinder)
    return;
  m_vertexList = cylinder->getPoints();
  connect(addBtnToTree(tree, parent, QStringLiteral("Points"), QStringLiteral("...")), &QPushButton::clicked, this,
          &Properties::showPoints);
  m_doubleValues = cylinder->getRadii();
  QPushButton* radii = addBtnToTree(tree, parent, QStringLiteral("Radiuses"), QStringLiteral("..."));
  // Set on the button because showDoubleValues is shared by lists of different kinds.
  radii->setProperty("name", QStringLiteral("Radius"));
  connect(radii, &QPushButton::clicked, this, &Properties::showDoubleValues);
  // The position of a label is its mode number: with None as 0, Second is 2 and Both is 3.
  // Reordering the labels would change what cylinderCaps stores.
  modeRow(tree, parent, tr("Caps:"), {"None", "First", "Second", "Both"}, cylinder->getCaps(), &Properties::cylinderCaps);
}

// Shows the name of the block the insert refers to, as plain text with no slot to edit it.
void HxSkUILumisteObjectProperties::fillInsertDataInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                       HxSkSmartPtr<HxSkInsertData> insert)
{
  if (!insert)
    return;
  textRow(tree, parent, QStringLiteral("Block:"), toQString(insert->getBlock().openObject()->getName()));
}

// Each row here has its own apply slot, so a change to one value is written without touching the
// others.
void HxSkUILumisteObjectProperties::fillBoxInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                HxSkSmartPtr<HxSkBoxData> box)
{
  if (!box)
    return;
  connectApply(addToTree(tree, parent, QStringLiteral("Center point"), box->getCenterPoint()),
               &Properties::boxCenterPoint);
  numberRow(tree, parent, tr("Length:"), box->getLength(), &Properties::boxLength);
  numberRow(tree, parent, tr("Width:"), box->getWidth(), &Properties::boxWidth);
  numberRow(tree, parent, tr("Height:"), box->getHeight(), &Properties::boxHeight);
  connectApply(addToTree(tree, parent, tr("Base normal"), box->getBaseNormal()), &Properties::boxBaseNormal);
  connectApply(addToTree(tree, parent, tr("Length direction"), box->getLengthDirection()),
               &Properties::boxLengthDirection);
}

void HxSkUILumisteObjectProperties::sphereCenter()
{
  editGeometryAs<HxSkSphereData>(&HxSkGeometryDataId::openAsSphere, [](HxSkSphereData& s, const HxSkQPushButton* b) {
    // Points are compared through their own isEqualTo, where the number and vector edits use ==.
    if (b->getPoint().isEqualTo(s.getCenter()))
      return false;
    s.setCenter(b->getPoint());
    return true;
  });
}

// Hands the edit built by changeNumber to editGeometryAs, which is told how to open the geometry
// by the member pointer in its first argument.
void HxSkUILumisteObjectProperties::sphereRadius()
{
  editGeometryAs<HxSkSphereData>(&HxSkGeometryDataId::openAsSphere,
                                 changeNumber(&HxSkSphereData::getRadius, &HxSkSphereData::setRadius));
}

// Differs from spherePrimeMeridian in the flag alone, which selects the vector to replace.
void HxSkUILumisteObjectProperties::sphereAxis()
{
  editGeometryAs<HxSkSphereData>(&HxSkGeometryDataId::openAsSphere, changeSphereBasis(true));
}

void HxSkUILumisteObjectProperties::spherePrimeMeridian()
{
  editGeometryAs<HxSkSphereData>(&HxSkGeometryDataId::openAsSphere, changeSphereBasis(false));
}

// Does for the box what sphereCenter does for the sphere: a point equal to the present one is
// reported as no change.
void HxSkUILumisteObjectProperties::boxCenterPoint()
{
  editGeometryAs<HxSkBoxData>(&HxSkGeometryDataId::openAsBox, [](HxSkBoxData& box, const HxSkQPushButton* b) {
    if (b->getPoint().isEqualTo(box.getCenterPoint()))
      return false;
    box.setCenterPoint(b->getPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::boxLength()
{
  editGeometryAs<HxSkBoxData>(&HxSkGeometryDataId::openAsBox,
                              changeNumber(&HxSkBoxData::getLength, &HxSkBoxData::setLength));
}

void HxSkUILumisteObjectProperties::boxWidth()
{
  editGeometryAs<HxSkBoxData>(&HxSkGeometryDataId::openAsBox, changeNumber(&HxSkBoxData::getWidth, &HxSkBoxData::setWidth));
}

void HxSkUILumisteObjectProperties::boxHeight()
{
  editGeometryAs<HxSkBoxData>(&HxSkGeometryDataId::openAsBox,
                              changeNumber(&HxSkBoxData::getHeight, &HxSkBoxData::setHeight));
}

// The getter and setter must name the same property; a mixed pair would compile, yet compare one
// vector and write another.
void HxSkUILumisteObjectProperties::boxBaseNormal()
{
  editGeometryAs<HxSkBoxData>(&HxSkGeometryDataId::openAsBox,
                              changeBoxVector(&HxSkBoxData::getBaseNormal, &HxSkBoxData::setBaseNormal));
}

void HxSkUILumisteObjectProperties::boxLengthDirection()
{
  editGeometryAs<HxSkBoxData>(&HxSkGeometryDataId::openAsBox,
                              changeBoxVector(&HxSkBoxData::getLengthDirection, &HxSkBoxData::setLengthDirection));
}

// The mode arrives as the slot's argument and not from an apply button, so the edit captures it
// and ignores its button parameter, and the call passes false at the end. Choosing the present
// mode writes nothing.
void HxSkUILumisteObjectProperties::cylinderCaps(int caps)
{
  editGeometryAs<HxSkCylinderData>(
      &HxSkGeometryDataId::openAsCylinder,
      [caps](HxSkCylinderData& cylinder, const HxSkQPushButton*) {
        if (cylinder.getCaps() == caps)
          return false;
        cylinder.setCaps(caps);
        return true;
      },
      false);
}
