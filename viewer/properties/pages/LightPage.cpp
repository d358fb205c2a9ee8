// The light page: a light entity's colour, kind, cone, intensity, attenuation, placement and
// shadows.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "lumiste/HxSkLightEntity.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// The order carries meaning: an entry's index plus one is the light's type number, used both when
// the page is filled and in lightType.
const char* const kLightTypes[] = {"DistantLight", "PointLight", "SpotLight"};
// The index of the chosen entry is what lightAtType stores, so reordering these texts would change
// what a choice means.
const char* const kAttenuationTypes[] = {"None", "InverseLinear", "InverseSquare"};
// Entry i has to read 64 shifted left by i, because lightShadowMapSize computes the size from the
// index and never parses the text.
const char* const kShadowMapSizes[] = {"64", "128", "256", "512", "1024", "2048", "4096"};
// The index itself is stored as the softness, from 0 for "None" to 3 for "7x7".
const char* const kSoftnesses[] = {"None", "3x3", "5x5", "7x7"};

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count kept beside it.
template <std::size_t N>
QStringList entries(const char* const (&texts)[N])
{
  QStringList list;
  for (const char* text : texts)
    list << QLatin1String(text);
  return list;
}

// The entry of a map size: its own when listed, the ends beyond the list, else "256".
int shadowMapSizeEntry(unsigned size)
{
  if (size < 64)
    return 0;
  if (size > 4096)
    return 6;
  // The listed sizes are the powers of two from 64 to 4096. For 512 the match is i = 3; 300
  // matches none and falls through to entry 2. The light keeps its 300 until the user picks an
  // entry.
  for (int i = 0; i <= 6; ++i)
    if (size == 64u << i)
      return i;
  return 2;
}

} // namespace

// Each group of settings is read as one value and then spread over rows, while the slots work the
// other way: read the group, change one member, write the group back.
void HxSkUILumisteObjectProperties::fillLightInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (m_entityId.isNull())
    return;
  const auto light = m_entityId.openObjectAsLight();
  const HxSkColorDef color = light->getColor();
  QTreeWidgetItem* colorRow =
      createChild(tree, parent, QStringLiteral("Color"), color.getType() == HxSkColorDef::kDefault, true);
  connect(addToTreeColorCb(tree, colorRow, color, false),
          qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this, &Properties::lightColor);
  const int type = int(light->getLightType());
  // Type numbers 1 to 3 become entries 0 to 2; a number outside that range shows the first entry.
  connect(addToTree(tree, parent, QStringLiteral("Type:"), entries(kLightTypes), type >= 1 && type <= 3 ? type - 1 : 0),
          &QComboBox::textActivated, this, &Properties::lightType);
  numberRow(tree, parent, tr("Falloff angle:"), light->getFalloff(), &Properties::lightFallAng);
  numberRow(tree, parent, tr("Hotspot angle:"), light->getHotspot(), &Properties::lightHotspotAng);
  numberRow(tree, parent, tr("Intensity:"), light->getIntensity(), &Properties::lightIntens);

  const HxSkLightAttenuation attenuation = light->getLightAttenuation();
  QTreeWidgetItem* fading = createChild(tree, parent, QStringLiteral("Light attenuation"), false, true);
  modeRow(tree, fading, QStringLiteral("Attenuation type:"), entries(kAttenuationTypes),
          attenuation.getAttenuationType(), &Properties::lightAtType);
  connect(addToTree(tree, fading, QStringLiteral("Use limits:"), attenuation.getUseLimits()), &QCheckBox::stateChanged,
          this, &Properties::lightUseLim);
  numberRow(tree, fading, QStringLiteral("Start limit:"), attenuation.getStartLimit(), &Properties::lightStartLim);
  numberRow(tree, fading, QStringLiteral("End limit:"), attenuation.getEndLimit(), &Properties::lightEndLim);

  connectApply(addToTree(tree, parent, QStringLiteral("Light direction"), light->getLightDirection()),
               &Properties::lightDirection);
  connectApply(addToTree(tree, parent, QStringLiteral("Position"), light->getPosition()), &Properties::lightPosition);
  connectApply(addToTree(tree, parent, QStringLiteral("Target location"), light->getTargetLocation()),
               &Properties::lightLocation);

  const HxSkShadowParameters shadows = light->getShadowParameters();
  QTreeWidgetItem* shadowGroup = createChild(tree, parent, QStringLiteral("Light shadow parameters"), false, true);
  // These three connections name their signal and slot as text, which Qt resolves at run time.
  // Renaming a shadow slot or changing its parameter would still compile here, but the connection
  // would fail.
  connect(addToTree(tree, shadowGroup, QStringLiteral("Shadows on:"), shadows.getShadowsOn()),
          SIGNAL(stateChanged(int)), this, SLOT(lightShadowOn(int)));
  connect(addToTree(tree, shadowGroup, QStringLiteral("Shadow map size:"), entries(kShadowMapSizes),
                    shadowMapSizeEntry(shadows.getShadowMapSize())),
          SIGNAL(activated(int)), this, SLOT(lightShadowMapSize(int)));
  // A softness above 3 shows the last entry, so 5 appears as "7x7"; std::min<int> is spelled out
  // because the two arguments differ in type.
  connect(addToTree(tree, shadowGroup, QStringLiteral("Shadow map softness:"), entries(kSoftnesses),
                    std::min<int>(shadows.getShadowMapSoftness(), 3)),
          SIGNAL(activated(int)), this, SLOT(lightShadowMapSoft(int)));
}

// For the slots that take numbers from an apply button. It finds the button, then binds it into an
// edit that needs only the light, so opening, writing and repainting stay in editLightSetting.
void HxSkUILumisteObjectProperties::editLight(const std::function<bool(HxSkLightEntity&, const HxSkQPushButton&)>& edit)
{
  HxSkQPushButton* button = acceptedSender();
  if (m_entityId.isNull() || !button)
    return;
  editLightSetting([&](HxSkLightEntity& light) { return edit(light, *button); });
}

// Opens the light for writing, runs the edit and asks for a repaint only if the edit returns true.
// The light is let go before updateViewer is emitted.
void HxSkUILumisteObjectProperties::editLightSetting(const std::function<bool(HxSkLightEntity&)>& edit)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    auto light = m_entityId.openObjectAsLight(HxSk::kForWrite);
    if (!edit(*light))
      return;
    light.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::lightColor(const HxSkColorDef& color)
{
  editLightSetting([&](HxSkLightEntity& l) {
    if (l.getColor() == color)
      return false;
    l.setColor(color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightType(const QString& text)
{
  // Turns the entry's text back into its number: "DistantLight" is 1, "PointLight" is 2, and any
  // other text is taken as 3.
  const int type = text == QLatin1String(kLightTypes[0]) ? 1 : text == QLatin1String(kLightTypes[1]) ? 2 : 3;
  editLightSetting([type](HxSkLightEntity& l) {
    l.setLightType(type);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightFallAng()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    if (b.getValue() == l.getFalloff())
      return false;
    // One setter takes both angles, so the one not being edited is read from the light and passed
    // back. With a hotspot of 30 and a falloff of 45, entering 50 here sets 30 and 50.
    l.setHotspotAndFalloff(l.getHotspot(), b.getValue());
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightHotspotAng()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    if (b.getValue() == l.getHotspot())
      return false;
    // The mirror of lightFallAng: the falloff is the angle passed back unchanged, and the hotspot
    // comes first in the argument order.
    l.setHotspotAndFalloff(b.getValue(), l.getFalloff());
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightIntens()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    if (b.getValue() == l.getIntensity())
      return false;
    l.setIntensity(b.getValue());
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightAtType(int index)
{
  editLightSetting([index](HxSkLightEntity& l) {
    // The attenuation is changed in a local value and reaches the light only through
    // setLightAttenuation. Leaving out that last call would lose the edit.
    HxSkLightAttenuation attenuation = l.getLightAttenuation();
    attenuation.setAttenuationType(index);
    l.setLightAttenuation(attenuation);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightUseLim(int state)
{
  editLightSetting([state](HxSkLightEntity& l) {
    HxSkLightAttenuation attenuation = l.getLightAttenuation();
    attenuation.setUseLimits(state == Qt::Checked);
    l.setLightAttenuation(attenuation);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightStartLim()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    HxSkLightAttenuation attenuation = l.getLightAttenuation();
    if (b.getValue() == attenuation.getStartLimit())
      return false;
    // The two limits are set together, so the end limit goes back as it was read; lightEndLim does
    // the same with the start limit.
    attenuation.setLimits(b.getValue(), attenuation.getEndLimit());
    l.setLightAttenuation(attenuation);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightEndLim()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    HxSkLightAttenuation attenuation = l.getLightAttenuation();
    if (b.getValue() == attenuation.getEndLimit())
      return false;
    attenuation.setLimits(attenuation.getStartLimit(), b.getValue());
    l.setLightAttenuation(attenuation);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightDirection()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    if (b.getVector() == l.getLightDirection())
      return false;
    l.setLightDirection(b.getVector());
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightPosition()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    if (b.getPoint().isEqualTo(l.getPosition()))
      return false;
    l.setPosition(b.getPoint());
    return true;
  });
}

// Edits the target location, the point of the "Target location" row; the light's own position
// belongs to lightPosition.
void HxSkUILumisteObjectProperties::lightLocation()
{
  editLight([](HxSkLightEntity& l, const HxSkQPushButton& b) {
    if (b.getPoint().isEqualTo(l.getTargetLocation()))
      return false;
    l.setTargetLocation(b.getPoint());
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightShadowOn(int state)
{
  editLightSetting([state](HxSkLightEntity& l) {
    // The whole set of shadow parameters is read first so that the map size and softness survive a
    // change of the switch.
    HxSkShadowParameters shadows = l.getShadowParameters();
    shadows.setShadowsOn(state == Qt::Checked);
    l.setShadowParameters(shadows);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightShadowMapSize(int index)
{
  // Index 3 gives 64 << 3 = 512, and the last index, 6, gives 4096, which fits in 16 bits. An
  // index outside the list falls back to 256, the same fallback as in shadowMapSizeEntry.
  const std::uint16_t size = index >= 0 && index <= 6 ? std::uint16_t(64 << index) : 256;
  editLightSetting([size](HxSkLightEntity& l) {
    HxSkShadowParameters shadows = l.getShadowParameters();
    // Picking the entry that matches the stored size changes nothing. If the light held 300 and
    // the box showed "256", picking "256" does write, since the sizes differ.
    if (shadows.getShadowMapSize() == size)
      return false;
    shadows.setShadowMapSize(size);
    l.setShadowParameters(shadows);
    return true;
  });
}

void HxSkUILumisteObjectProperties::lightShadowMapSoft(int index)
{
  editLightSetting([index](HxSkLightEntity& l) {
    HxSkShadowParameters shadows = l.getShadowParameters();
    // A negative index, which Qt uses for no entry, becomes 0 before the cast, where -1 would have
    // turned into 255.
    shadows.setShadowMapSoftness(std::uint8_t(std::max(index, 0)));
    l.setShadowParameters(shadows);
    return true;
  });
}
