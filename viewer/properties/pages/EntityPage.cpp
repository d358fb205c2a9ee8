// The entity page: an entity's colour, linetype, layer, material, visibility and regeneration,
// and what it holds.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "app/HxSkUIColorComboBox.h"
#include "app/HxSkUIDynamicComboBox.h"
#include "app/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

void HxSkUILumisteObjectProperties::fillEntityInfo(QTreeWidget* tree)
{
  if (m_entityId.isNull())
    return;
  if (m_entityId.getType() == kHxSkCamera || m_entityId.getType() == kHxSkLight) {
    emit enableObjectNativePropertiesSg(false);
    m_entityId.getType() == kHxSkCamera ? fillCameraInfo(tree) : fillLightInfo(tree);
    return;
  }
  if (m_entityId.getType() == kHxSkInsert) {
    emit enableObjectNativePropertiesSg(false);
    fillInsertInfo(tree, nullptr);
    return;
  }
  if (m_entityId.getType() != kHxSkEntity)
    return;
  const HxSkSmartPtr<HxSkEntity> entity = m_entityId.openObject();
  if (!entity)
    return;
  emit enableObjectNativePropertiesSg(false);

  const HxSkColorDef color = entity->getColor();
  QTreeWidgetItem* colorRow = createChild(tree, nullptr, QStringLiteral("Color"),
                                          color.getType() == HxSkColorDef::kDefault, true);
  connect(addToTreeColorCb(tree, colorRow, color, false), qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged),
          this, &HxSkUILumisteObjectProperties::entityColor);

  const HxSkLinetypeId linetype = entity->getLinetype();
  tree->setItemWidget(createChild(tree, nullptr, tr("Linetype:"), linetype.isNull(), true), 1,
                      createLineEdit(linetype.isNull() ? QString() : toQString(linetype.openObject()->getName()), true));

  m_layerId = entity->getLayer();
  const QString layer = m_layerId.isNull() ? QString() : toQString(m_layerId.openObject()->getName());
  QTreeWidgetItem* layerRow = createChild(tree, nullptr, QStringLiteral("Layer"), m_layerId.isNull(), true);
  QComboBox* layerBox = createCombobox({}, layer, false, HxSkUIDynamicComboBox::Layers);
  tree->setItemWidget(layerRow, 1, layerBox);
  connect(layerBox, qOverload<const QString&>(&QComboBox::activated), this,
          &HxSkUILumisteObjectProperties::entityLayer);

  m_materialId = entity->getMaterial();
  const QString material = m_materialId.isNull() ? QString() : toQString(m_materialId.openObject()->getName());
  QTreeWidgetItem* materialRow = createChild(tree, nullptr, QStringLiteral("Material:"), m_materialId.isNull(), true);
  QComboBox* materialBox = createCombobox({}, material, false, HxSkUIDynamicComboBox::Materials);
  tree->setItemWidget(materialRow, 1, materialBox);
  connect(materialBox, qOverload<const QString&>(&QComboBox::activated), this,
          &HxSkUILumisteObjectProperties::entityMaterial);

  const HxSkMapperDef mapper = entity->getMapper();
  const bool noMapper = mapper.getType() == HxSkMapperDef::kDefault;
  fillMaterialMapInfo(tree, createChild(tree, nullptr, QStringLiteral("Mapper"), noMapper, !noMapper), mapper);

  connect(addToTree(tree, nullptr, QStringLiteral("Visibility"), entity->getVisibility()), &QCheckBox::stateChanged,
          this, &HxSkUILumisteObjectProperties::entityVisibility);
  connect(addToTree(tree, nullptr, tr("Auto regen:"), entity->getAutoRegen()), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::entityAutoRegen);

  std::size_t geometries = 0, subEntities = 0;
  for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList())
    ++(geometry.getType() == HxSkGeometryData::kSubEntity ? subEntities : geometries);
  QTreeWidgetItem* misc = createMiscNode(tree, nullptr);
  textRow(tree, misc, tr("Num of geometries:"), QStringLiteral("%1").arg(geometries));
  textRow(tree, misc, tr("Num of subentities:"), QStringLiteral("%1").arg(subEntities));
}

void HxSkUILumisteObjectProperties::entityColor(const HxSkColorDef& color)
{
  writeChanged(m_entityId, &HxSkEntity::getColor, qOverload<const HxSkColorDef&>(&HxSkEntity::setColor), color);
}

void HxSkUILumisteObjectProperties::entityLayer(const QString& name)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    const HxSkLayerId layer = name.isEmpty() ? HxSkLayerId() : m_databaseId.openObject()->findLayer(toHxString(name));
    if (!name.isEmpty() && layer.isNull())
      return;
    m_entityId.openObject(HxSk::kForWrite)->setLayer(layer);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::entityMaterial(const QString& name)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    const HxSkMaterialId material =
        name.isEmpty() ? HxSkMaterialId() : m_databaseId.openObject()->findMaterial(toHxString(name));
    if (!name.isEmpty() && material.isNull())
      return;
    m_entityId.openObject(HxSk::kForWrite)->setMaterial(material);
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::entityVisibility(int state)
{
  writeAlways(m_entityId, &HxSkEntity::setVisibility, state == Qt::Checked);
}

void HxSkUILumisteObjectProperties::entityAutoRegen(int state)
{
  writeAlways(m_entityId, &HxSkEntity::setAutoRegen, state == Qt::Checked);
}

namespace {

const QStringList kAutoTransforms = {"None", "Object", "Model"};
const QStringList kProjections = {"Planar", "Box", "Cylinder", "Sphere"};

} // namespace

void HxSkUILumisteObjectProperties::fillMaterialMapInfo(QTreeWidget* tree, QTreeWidgetItem* item,
                                                        const HxSkMapperDef& mapper)
{
  // Any automatic transform but by object or by model shows as "None".
  const int autoTransform = mapper.autoTransform() == HxSkMapperDef::kModel    ? 2
                            : mapper.autoTransform() == HxSkMapperDef::kObject ? 1
                                                                               : 0;
  connect(addToTree(tree, item, QStringLiteral("Auto transform:"), kAutoTransforms, autoTransform),
          qOverload<const QString&>(&QComboBox::activated), this, &HxSkUILumisteObjectProperties::entityMapperAutoTr);
  connect(addToTree(tree, item, QStringLiteral("Projection:"), kProjections, int(mapper.projection())),
          qOverload<const QString&>(&QComboBox::activated), this,
          &HxSkUILumisteObjectProperties::entityMapperProjection);
  fillMatrixInfo(tree, createChild(tree, item, QStringLiteral("Transform"), false, true), mapper.transform());
}

void HxSkUILumisteObjectProperties::editEntityMapper(const std::function<bool(HxSkMapperDef&)>& edit)
{
  if (m_entityId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkEntity> entity = m_entityId.openObject(HxSk::kForWrite);
    HxSkMapperDef mapper = entity->getMapper();
    if (!edit(mapper))
      return;
    entity->setMapper(mapper);
    entity.release();
    emit updateViewer();
  });
}

void HxSkUILumisteObjectProperties::entityMapperAutoTr(const QString& text)
{
  const auto value = text == QLatin1String("None")     ? HxSkMapperDef::kNone
                     : text == QLatin1String("Object") ? HxSkMapperDef::kObject
                                                       : HxSkMapperDef::kModel;
  editEntityMapper([value](HxSkMapperDef& mapper) {
    if (mapper.autoTransform() == value)
      return false;
    mapper.setAutoTransform(value);
    return true;
  });
}

void HxSkUILumisteObjectProperties::entityMapperProjection(const QString& text)
{
  const int index = kProjections.indexOf(text);
  const auto value = HxSkMapperDef::Projection(index < 0 ? HxSkMapperDef::kSphere : index);
  editEntityMapper([value](HxSkMapperDef& mapper) {
    if (mapper.projection() == value)
      return false;
    mapper.setProjection(value);
    return true;
  });
}
