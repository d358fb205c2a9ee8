#include "params/import/PointCloudOptions.h"

#include "lumiste/params/HxSkRcsImportParams.h"
#include "params/options/HxSkUIGeneralOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

QStringList PointCloudOptions::selectabilityItems()
{
  return {QStringLiteral("Entity"), QStringLiteral("Geometries"), QStringLiteral("Points")};
}

uint8_t PointCloudOptions::load(unsigned defaultFlag) const
{
  const ImportSettings settings(group);
  const HxSkRcsImportParams defaults;
  const uint8_t size = uint8_t(settings.value("pointsize", int(defaults.getPointSize())).toInt());
  if (params->getPointSize() != size)
    params->setPointSize(size);
  // 1 to 3 select their entry, larger sizes "3", and 0 no entry.
  pointSize->setCurrentIndex(size == 0 ? -1 : std::min<int>(size, 3) - 1);
  const uint8_t flag = settings.flagWord(defaultFlag);
  const bool asRcs = flagBit(flag, 1), tree = flagBit(flag, 2);
  if (params->getImportAsRcsPointCloud() != asRcs)
    params->setImportAsRcsPointCloud(asRcs);
  importAsRcs->setChecked(asRcs);
  if (params->getUseSpatialTreeForSelection() != tree)
    params->setUseSpatialTreeForSelection(tree);
  spatialTree->setChecked(tree);
  HxSkUIGeneralOptions general;
  general.loadFromRegister(suffix, false);
  const int index = selectability->findText(general.m_selectability);
  if (index >= 0)
    selectability->setCurrentIndex(index);
  dontShow->setChecked(flagBit(flag, 0));
  return flag;
}

uint32_t PointCloudOptions::loadColor(uint32_t defaultColor) const
{
  const uint32_t color = ImportSettings(group).color("default_color", defaultColor);
  if (params->getDefaultColor() != color)
    params->setDefaultColor(color);
  return color;
}

uint8_t PointCloudOptions::apply(uint8_t flag, uint32_t color) const
{
  const ImportSettings settings(group);
  bool changed = false;
  const bool asRcs = importAsRcs->isChecked();
  if (asRcs != params->getImportAsRcsPointCloud()) {
    params->setImportAsRcsPointCloud(asRcs);
    setFlagBit(flag, 1, asRcs);
    changed = true;
  }
  // A spatial tree only serves clouds that are not imported as RCS point clouds.
  if (spatialTree->isChecked() != params->getUseSpatialTreeForSelection()) {
    params->setUseSpatialTreeForSelection(spatialTree->isChecked() && !asRcs);
    setFlagBit(flag, 2, spatialTree->isChecked());
    changed = true;
  }
  if (dontShow->isChecked() != flagBit(flag, 0)) {
    setFlagBit(flag, 0, dontShow->isChecked());
    changed = true;
  }
  if (changed)
    settings.setFlagWord(flag);

  HxSkUIGeneralOptions general;
  general.loadFromRegister(suffix, false);
  if (selectability->currentText() != general.m_selectability && !asRcs) {
    general.m_selectability = selectability->currentText();
    general.writeInRegister(suffix);
  }
  if (params->getDefaultColor() != color) {
    params->setDefaultColor(color);
    settings.setColor("default_color", color);
  }
  const int size = pointSize->currentIndex() + 1;
  if (pointSize->currentIndex() >= 0 && params->getPointSize() != size) {
    params->setPointSize(uint8_t(size));
    settings.setValue("pointsize", size);
  }
  return flag;
}

void PointCloudOptions::updateEnabling(int importAsRcsState) const
{
  const bool enabled = importAsRcsState != Qt::Checked;
  spatialTree->setEnabled(enabled);
  selectability->setEnabled(enabled);
  selectabilityLabel->setEnabled(enabled);
}
