// The light page: a light entity's colour, kind, cone, intensity and placement.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "app/HxSkUIColorComboBox.h"
#include "lumiste/HxSkLightEntity.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const char* const kLightTypes[] = {"DistantLight", "PointLight", "SpotLight"};

} // namespace

void HxSkUILumisteObjectProperties::fillLightInfo(QTreeWidget* tree)
{
  const auto light = m_entityId.openObjectAsLight();
  const HxSkColorDef color = light->getColor();
  QTreeWidgetItem* colorRow = createChild(tree, nullptr, QStringLiteral("Color"),
                                          color.getType() == HxSkColorDef::kDefault, true);
  connect(addToTreeColorCb(tree, colorRow, color, false), qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged),
          this, &HxSkUILumisteObjectProperties::entityColor);
  QStringList types;
  for (const char* type : kLightTypes)
    types << QLatin1String(type);
  connect(addToTree(tree, nullptr, QStringLiteral("Type:"), types, int(light->getLightType()) - 1),
          qOverload<const QString&>(&QComboBox::activated), this, &HxSkUILumisteObjectProperties::lightType);
  connectApply(addToTree(tree, nullptr, QStringLiteral("Falloff angle:"), PropertyText::number(light->getFalloff())),
       &HxSkUILumisteObjectProperties::lightFallAng);
  connectApply(addToTree(tree, nullptr, QStringLiteral("Hotspot angle:"), PropertyText::number(light->getHotspot())),
       &HxSkUILumisteObjectProperties::lightHotspotAng);
  connectApply(addToTree(tree, nullptr, QStringLiteral("Intensity:"), PropertyText::number(light->getIntensity())),
       &HxSkUILumisteObjectProperties::lightIntens);
  connectApply(addToTree(tree, nullptr, QStringLiteral("Light direction"), light->getLightDirection()),
       &HxSkUILumisteObjectProperties::lightDirection);
  connectApply(addToTree(tree, nullptr, QStringLiteral("Position"), light->getPosition()),
       &HxSkUILumisteObjectProperties::lightPosition);
  connectApply(addToTree(tree, nullptr, QStringLiteral("Target location"), light->getTargetLocation()),
       &HxSkUILumisteObjectProperties::lightLocation);
}

void HxSkUILumisteObjectProperties::editLight(const std::function<void(HxSkLightEntity&, const HxSkQPushButton&)>& edit)
{
  HxSkQPushButton* button = acceptedSender();
  if (m_entityId.isNull() || !button)
    return;
  runEdit([&] {
    auto light = m_entityId.openObjectAsLight(HxSk::kForWrite);
    edit(*light, *button);
    light.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::lightType(const QString& text)
{
  if (m_entityId.isNull())
    return;
  const int type = text == QLatin1String(kLightTypes[0]) ? 1 : text == QLatin1String(kLightTypes[1]) ? 2 : 3;
  runEdit([&] {
    m_entityId.openObjectAsLight(HxSk::kForWrite)->setLightType(type);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::lightFallAng()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) { l.setHotspotAndFalloff(l.getHotspot(), b.getValue()); });
}

void HxSkUILumisteObjectProperties::lightHotspotAng()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) { l.setHotspotAndFalloff(b.getValue(), l.getFalloff()); });
}

void HxSkUILumisteObjectProperties::lightIntens()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) { l.setIntensity(b.getValue()); });
}

void HxSkUILumisteObjectProperties::lightDirection()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) { l.setLightDirection(b.getVector()); });
}

void HxSkUILumisteObjectProperties::lightPosition()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) { l.setPosition(b.getPoint()); });
}

void HxSkUILumisteObjectProperties::lightLocation()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) { l.setTargetLocation(b.getPoint()); });
}
