// The insert page: the block an insert places and how, then its colour, layer, linetype and
// visibility with the layer and linetype pages under their rows.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "properties/ReferenceNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

namespace {

using Properties = HxSkUILumisteObjectProperties;

} // namespace

// Builds the rows from one opened insert and ties each editable one to the slot that writes that
// property back. A null id, or an entity that does not open as an insert, adds nothing to the
// tree.
void HxSkUILumisteObjectProperties::fillInsertInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (m_entityId.isNull())
    return;
  const HxSkSmartPtr<HxSkInsert> insert = m_entityId.openObjectAsInsert();
  if (!insert)
    return;
  textRow(tree, parent, QStringLiteral("Name:"), toQString(insert->getName()));
  textRow(tree, parent, QStringLiteral("Block:"), toQString(insert->getBlock().openObject()->getName()));
  connectApply(addToTree(tree, parent, QStringLiteral("Normal"), insert->getNormal()), &Properties::insertNormal);
  connectApply(addToTree(tree, parent, QStringLiteral("Position"), insert->getPosition()), &Properties::insertPosition);
  numberRow(tree, parent, QStringLiteral("Rotation:"), insert->getRotation(), &Properties::insertRotation);
  const HxGeScale3d scale = insert->getScaleFactors();
  // addCoordinateRows hands back a single widget for the three factors, so one apply sends X, Y
  // and Z together to insertScaleFact.
  QWidget* scaleRow = nullptr;
  addCoordinateRows(tree, parent, QStringLiteral("Scale factor"), {scale.x, scale.y, scale.z}, true, false, &scaleRow,
                    {QStringLiteral("X scale:"), QStringLiteral("Y scale:"), QStringLiteral("Z scale:")});
  connectApply(scaleRow, &Properties::insertScaleFact);
  const HxGeMatrix3d transform = insert->getBlockTransform();
  // An identity transform gets a grey title. This row has no slot, as the matrix is only shown
  // here.
  fillMatrixInfo(tree, createChild(tree, parent, QStringLiteral("Block transform"), transform.isIdentity(), true),
                 transform);

  QTreeWidgetItem* secondary = createGeneralNode(tree, QStringLiteral("Secondary properties"));
  const HxSkColorDef color = insert->getColor();
  QTreeWidgetItem* colorRow =
      createChild(tree, secondary, QStringLiteral("Color"), color.getType() == HxSkColorDef::kDefault, true);
  // The connection is made once the box already holds the insert's colour, so filling the page
  // does not call insertColor. qOverload picks the colorChanged that carries a colour definition.
  connect(addToTreeColorCb(tree, colorRow, color, false),
          qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this, &Properties::insertColor);

  const HxSkLineWeightDef lineweight = insert->getLineWeight();
  connectApply(addToTree(tree, secondary, tr("Lineweight:"), QString::number(lineweight.getValue()), false,
                         lineweight.getType() == HxSkLineWeightDef::kDefault),
               &Properties::insertLineweight);

  QComboBox* layerBox = nullptr;
  // The id is kept in the member because fillLayerInfo and the layer slots work on m_layerId, not
  // on the insert. It has to be set before fillLayerInfo is called, and an edit under "Layer
  // parameters" changes the layer itself, not just this insert.
  m_layerId = insert->getLayer();
  if (m_layerId.isNull()) {
    // An insert with no layer still gets a box, with an empty list and a grey row, and no
    // parameters node since there is no layer to describe. Both branches set layerBox, which the
    // connect below relies on.
    layerBox = addToTree(tree, secondary, QStringLiteral("Layer:"), QStringList(), 0, false, true);
  } else {
    layerBox = createCombobox({}, toQString(m_layerId.openObject()->getName()), false, HxSkUIDynamicComboBox::Layers);
    tree->setItemWidget(createChild(tree, secondary, QStringLiteral("Layer:"), false, true), 1, layerBox);
    fillLayerInfo(tree, createChild(tree, secondary, QStringLiteral("Layer parameters"), false, true));
  }
  connect(layerBox, &QComboBox::textActivated, this, &Properties::insertLayer);
  QComboBox* linetypeBox = nullptr;
  // Same arrangement as for the layer: the member has to hold the id before the linetype page is
  // filled below.
  m_linetypeId = insert->getLinetype();
  if (m_linetypeId.isNull()) {
    linetypeBox = addToTree(tree, secondary, QStringLiteral("Linetype:"), QStringList(), 0, false, true);
  } else {
    HxSkLinetypeDef linetype = insert->getLinetypeDef();
    linetypeBox = getLinetypeCb(linetype);
    tree->setItemWidget(createChild(tree, secondary, QStringLiteral("Linetype:"), false, true), 1, linetypeBox);
    fillLinetypeInfo(tree, createChild(tree, secondary, QStringLiteral("Linetype parameters"), false, true));
  }
  connect(linetypeBox, &QComboBox::textActivated, this, &Properties::insertLinetype);
  // stateChanged fires on any change of the box, also one made by code, so it is connected after
  // the box has its first value.
  connect(addToTree(tree, secondary, tr("Visibility:"), insert->getVisibility()), &QCheckBox::stateChanged, this,
          &Properties::insertVisibility);
}

// The common path of the insert slots: find the button when one is needed, open the insert for
// writing, let edit compare and set, then ask for a repaint. An edit returns false to say that
// nothing changed, and then no updateViewer is sent.
void HxSkUILumisteObjectProperties::editInsert(const std::function<bool(HxSkInsert&, const HxSkQPushButton*)>& edit,
                                               bool needsNumbers)
{
  // With needsNumbers false the button stays null, so an edit passed that way must not touch its
  // second argument.
  HxSkQPushButton* button = needsNumbers ? acceptedSender() : nullptr;
  if (m_entityId.isNull() || (needsNumbers && !button))
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkInsert> insert = m_entityId.openObjectAsInsert(HxSk::kForWrite);
    if (!insert || !edit(*insert, button))
      return;
    // The insert is let go before the signal goes out, so slots that run directly from
    // updateViewer do not find it still held here for writing.
    insert.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::insertNormal()
{
  // needsNumbers is left to its default here and in the next three slots. Their edits dereference
  // the button with no test of their own, so they depend on that default asking for one.
  editInsert([](HxSkInsert& insert, const HxSkQPushButton* b) {
    if (b->getVector() == insert.getNormal())
      return false;
    insert.setNormal(b->getVector());
    return true;
  });
}

void HxSkUILumisteObjectProperties::insertPosition()
{
  editInsert([](HxSkInsert& insert, const HxSkQPushButton* b) {
    if (b->getPoint().isEqualTo(insert.getPosition()))
      return false;
    insert.setPosition(b->getPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::insertRotation()
{
  editInsert([](HxSkInsert& insert, const HxSkQPushButton* b) {
    if (b->getValue() == insert.getRotation())
      return false;
    insert.setRotation(b->getValue());
    return true;
  });
}

void HxSkUILumisteObjectProperties::insertScaleFact()
{
  editInsert([](HxSkInsert& insert, const HxSkQPushButton* b) {
    // All three factors come from the one button, so changing only Y still writes X and Z, with
    // the values their fields hold.
    const HxGeScale3d scale(b->getX(), b->getY(), b->getZ());
    if (scale == insert.getScaleFactors())
      return false;
    insert.setScaleFactors(scale);
    return true;
  });
}

void HxSkUILumisteObjectProperties::insertColor(const HxSkColorDef& color)
{
  // The colour is captured by reference, which holds only while editInsert runs the edit before
  // this slot returns.
  editInsert(
      [&color](HxSkInsert& insert, const HxSkQPushButton*) {
        if (insert.getColor() == color)
          return false;
        insert.setColor(color);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::insertVisibility(int state)
{
  editInsert(
      [state](HxSkInsert& insert, const HxSkQPushButton*) {
        // Only Qt::Checked shows the insert; unchecked and partially checked both hide it. There
        // is no comparison, so each change of the box is written.
        insert.setVisibility(state == Qt::Checked);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::insertLineweight()
{
  // The button is fetched here and not by editInsert because the weight needs its own limits. The
  // limits 0 to 255 are what make the cast to one byte below lossless: 256 would become 0.
  HxSkQPushButton* button = acceptedSender(true, 0, 255);
  if (!button)
    return;
  const HxSkLineWeightDef lineweight(std::uint8_t(button->getInt()));
  editInsert(
      [&lineweight](HxSkInsert& insert, const HxSkQPushButton*) {
        if (insert.getLineWeight() == lineweight)
          return false;
        insert.setLineWeight(lineweight);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::insertLayer(const QString& name)
{
  // The name is looked up in the database, so without one there is nothing to choose from.
  if (m_databaseId.isNull())
    return;
  editInsert(
      [&](HxSkInsert& insert, const HxSkQPushButton*) {
        // An empty name stands for no layer and gives a null id without a search.
        const HxSkLayerId layer =
            name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
        // A null id has two meanings here, and the name tells them apart. A name that no layer has
        // is refused and the insert keeps its layer, while an empty name goes on and clears the
        // layer, unless it is already null.
        if ((!name.isEmpty() && layer.isNull()) || insert.getLayer() == layer)
          return false;
        insert.setLayer(layer);
        return true;
      },
      false);
}

void HxSkUILumisteObjectProperties::insertLinetype(const QString& name)
{
  if (m_databaseId.isNull())
    return;
  editInsert(
      [&](HxSkInsert& insert, const HxSkQPushButton*) {
        // An empty optional means the name gave no linetype, which leaves the insert unchanged. It
        // has to be tested before the value is read for the comparison.
        const std::optional<HxSkLinetypeDef> linetype = ReferenceNames::linetypeNamed(name, m_databaseId);
        if (!linetype || insert.getLinetypeDef() == *linetype)
          return false;
        insert.setLinetype(*linetype);
        return true;
      },
      false);
}
