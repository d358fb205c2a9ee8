// The layer page: a layer's colour, linetype, lineweight, transparency and visibility.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"
#include "properties/ReferenceNames.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <cmath>

namespace {

// The largest value a std::uint8_t can hold, which is what layerLineWeight casts the entered
// number to.
constexpr double kLargestLineWeight = 255;

} // namespace

// Works on m_layerId, so a caller such as fillInsertInfo has to set that member first. The rows go
// under the given parent, which lets the same page stand alone or under another entity's row.
void HxSkUILumisteObjectProperties::fillLayerInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkLayer> layer = m_layerId.openObject();
  if (!layer)
    return;
  tellNativePanelTheSourceOf(m_layerId);
  // This local lambda hides the member function textRow used on the other pages; it fixes the tree
  // and parent and adds an optional grey label.
  const auto textRow = [&](const QString& label, const QString& text, bool grey = false) {
    tree->setItemWidget(createChild(tree, parent, label, grey, true), 1, createLineEdit(text, true));
  };
  textRow(tr("Name:"), toQString(layer->getName()));
  textRow(tr("Decription:"), toQString(layer->getDescription()));

  const HxSkColorDef color = layer->getColor();
  QTreeWidgetItem* colorRow = createChild(tree, parent, tr("Color"), color.getType() == HxSkColorDef::kDefault, true);
  HxSkUIColorComboBox* colorBox = addToTreeColorCb(tree, colorRow, color, false);
  connect(colorBox, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &HxSkUILumisteObjectProperties::layerColor);

  // The layer holds a linetype definition, and the id is taken out of it. A null id gives an empty
  // text and a grey label, and the object is opened only when the id is set.
  const HxSkLinetypeId linetype = layer->getLinetype().getLinetype();
  textRow(tr("Linetype:"), linetype.isNull() ? QString() : toQString(linetype.openObject()->getName()),
          linetype.isNull());

  // The weight is shown as a number even when it is the default; the grey label is what tells the
  // two apart.
  const HxSkLineWeightDef weight = layer->getLineWeight();
  QWidget* weightRow = addToTree(tree, parent, tr("Lineweight:"), QStringLiteral("%1").arg(weight.getValue()), false,
                                 weight.getType() == HxSkLineWeightDef::kDefault);
  connectApply(weightRow, &HxSkUILumisteObjectProperties::layerLineWeight);

  const HxSkTransparencyDef transparency = layer->getTransparency();
  QWidget* transparencyRow = addToTree(tree, parent, tr("Transparency:"), PropertyText::number(transparency.getValue()),
                                       false, transparency.getType() == HxSkTransparencyDef::kDefault);
  connectApply(transparencyRow, &HxSkUILumisteObjectProperties::layerTransparency);

  // The box is created with its value before it is connected, so opening the page does not write
  // the three flags back to the layer.
  const auto checkRow = [&](const QString& label, bool checked, void (HxSkUILumisteObjectProperties::*slot)(int)) {
    connect(addToTree(tree, parent, label, checked), &QCheckBox::stateChanged, this, slot);
  };
  checkRow(tr("Visible:"), layer->isVisible(), &HxSkUILumisteObjectProperties::layerVisibility);
  checkRow(tr("Totally invisible:"), layer->isTotallyInvisible(),
           &HxSkUILumisteObjectProperties::layerTotallyInvisibility);
  // materialRow returns null when it adds no row, and then there is no box to connect.
  if (QComboBox* materialBox = materialRow(tree, parent, layer->getMaterialDef()))
    connect(materialBox, &QComboBox::textActivated, this, &HxSkUILumisteObjectProperties::layerMaterial);
  checkRow(tr("By Block:"), layer->isByBlock(), &HxSkUILumisteObjectProperties::layerIsByBlock);
}

// Gives a box for a default, a named or an inherited material, and null without adding a row for
// the rest. The caller makes the connection, so the row itself is not tied to layers.
QComboBox* HxSkUILumisteObjectProperties::materialRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                      const HxSkMaterialDef& material)
{
  // The materials list is read from the database when the box first opens.
  QString name;
  switch (material.getType()) {
  case HxSkMaterialDef::kDefault:
    // A default material names nothing, so its box starts with an empty list under a grey label.
    return addToTree(tree, parent, QStringLiteral("Material:"), QStringList(), 0, false, true,
                     HxSkUIDynamicComboBox::Materials);
  case HxSkMaterialDef::kMaterial:
    // A definition of the material kind may still hold a null id. Opening it for the name is
    // avoided and no row is added.
    if (material.getMaterial().isNull())
      return nullptr;
    name = toQString(material.getMaterial().openObject()->getName());
    break;
  case HxSkMaterialDef::kInherited:
    // An inherited material has no object to take a name from; the text depends only on whether it
    // comes from the block.
    name = ReferenceNames::inherited(material.getInheritedMaterial() == HxSkMaterialDef::kByBlock);
    break;
  default: return nullptr;
  }
  QComboBox* box = createCombobox({}, name, false, HxSkUIDynamicComboBox::Materials);
  tree->setItemWidget(createChild(tree, parent, QStringLiteral("Material:"), false, true), 1, box);
  return box;
}

// The chosen material is not compared with the present one, so picking the same entry again writes
// it again.
void HxSkUILumisteObjectProperties::layerMaterial(const QString& name)
{
  if (m_layerId.isNull())
    return;
  // A name that no material has sets nothing; the viewer is asked to repaint either way.
  runEdit([&] {
    HxSkSmartPtr<HxSkLayer> layer = m_layerId.openObject(HxSk::kForWrite);
    if (const std::optional<HxSkMaterialDef> material = ReferenceNames::materialNamed(name, m_databaseId))
      layer->setMaterial(*material);
    layer.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::layerColor(const HxSkColorDef& color)
{
  // writeChanged gets the getter besides the setter, so it has the present colour to compare with.
  // The flag slots below pass writeAlways a setter alone.
  writeChanged(m_layerId, &HxSkLayer::getColor, &HxSkLayer::setColor, color);
}

void HxSkUILumisteObjectProperties::layerLineWeight()
{
  if (m_layerId.isNull())
    return;
  // A weight outside 0 to 255 is refused rather than stored cut to its low byte.
  HxSkQPushButton* button = acceptedSender(true, 0, kLargestLineWeight);
  if (!button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkLayer> layer = m_layerId.openObject(HxSk::kForWrite);
    const auto weight = std::uint8_t(button->getInt());
    // Only the number is compared, not the kind of the definition. Entering the number that a
    // default weight already shows therefore leaves the layer on its default. The return leaves
    // just the lambda, with no repaint asked for.
    if (layer->getLineWeight().getValue() == weight)
      return;
    layer->setLineWeight(HxSkLineWeightDef(weight));
    layer.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::layerTransparency()
{
  if (m_layerId.isNull())
    return;
  HxSkQPushButton* button = acceptedSender();
  if (!button)
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkLayer> layer = m_layerId.openObject(HxSk::kForWrite);
    const double value = button->getValue();
    // An exact comparison of the doubles: the smallest difference counts as a change. As with the
    // weight, the kind of the definition plays no part.
    if (layer->getTransparency().getValue() == value)
      return;
    layer->setTransparency(HxSkTransparencyDef(value));
    layer.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::layerVisibility(int state)
{
  // Unchecked and partially checked both count as false, since only Qt::Checked gives true.
  writeAlways(m_layerId, &HxSkLayer::setVisible, state == Qt::Checked);
}

void HxSkUILumisteObjectProperties::layerTotallyInvisibility(int state)
{
  writeAlways(m_layerId, &HxSkLayer::setTotallyInvisible, state == Qt::Checked);
}

// Clearing the flag may cost a full regeneration, setting it does not. For example, going from on
// to off with a view whose device has no block cache regenerates all, while off to on just writes
// the flag and asks for a repaint.
void HxSkUILumisteObjectProperties::layerIsByBlock(int state)
{
  if (m_layerId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkLayer> layer = m_layerId.openObject(HxSk::kForWrite);
    // Read before the setter runs, as the old value is gone afterwards and the regeneration
    // depends on it.
    const bool wasByBlock = layer->isByBlock();
    layer->setByBlock(state == Qt::Checked);
    // Without a block cache the device keeps what blocks drew with the old flag: build it again.
    if (wasByBlock && state != Qt::Checked && m_activeView && !m_activeView->deviceId().isNull())
      if (auto device = m_activeView->deviceId().openObject(HxSk::kForRead)) {
        // Starts as false, so if the option is not filled in, the device is treated as having no
        // cache and the blocks are regenerated.
        bool blocksCache = false;
        device->getOption(HxSkGsDevice::BlocksCache, blocksCache);
        // The device is let go before the regeneration, which works on the view that owns this
        // device id.
        device.release();
        if (!blocksCache)
          m_activeView->runRegenAction(HxSkUIBaseView::kRegenAll);
      }
    layer.release();
    emit updateViewer();
  });
}
