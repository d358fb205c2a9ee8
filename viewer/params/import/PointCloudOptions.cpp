/*
 * Moves the shared point-cloud options between the settings, an import parameter object and a
 * dialog's controls. addControls makes the widgets, load and loadColor fill them and the object
 * from the settings, and apply carries the user's edits back. The caller keeps the flag word that
 * load returns and passes it to apply, so bits not handled here survive. In that word bit 0 is the
 * "don't show" mark, bit 1 the RCS import and bit 2 the spatial tree.
 */
#include "params/import/PointCloudOptions.h"

#include "lumiste/params/HxSkRcsImportParams.h"
#include "params/import/HxSkUIImportParameters.h"
#include "params/options/HxSkUIGeneralOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PointCloudOptions::Controls PointCloudOptions::addControls(QWidget* owner, QVBoxLayout* layout)
{
  Controls c;
  c.pointSize = new QComboBox(owner);
  // Entry index plus one is the size; load and apply both count on this.
  c.pointSize->addItems({"1", "2", "3"});
  c.importAsRcs = new QCheckBox(QObject::tr("Import as RCS point cloud"), owner);
  c.spatialTree = new QCheckBox(QObject::tr("Use spatial tree for selection"), owner);
  c.selectabilityLabel = new QLabel(QObject::tr("Selectability:"), owner);
  c.selectability = new QComboBox(owner);
  c.selectability->addItems(selectabilityItems());
  layout->addLayout(labelledRow(new QLabel(QObject::tr("Point size:"), owner), c.pointSize));
  layout->addWidget(c.importAsRcs);
  layout->addWidget(c.spatialTree);
  layout->addLayout(labelledRow(c.selectabilityLabel, c.selectability));
  return c;
}

QStringList PointCloudOptions::selectabilityItems()
{
  // Left untranslated because these texts are themselves the stored values that load looks up and
  // apply compares.
  return {QStringLiteral("Entity"), QStringLiteral("Geometries"), QStringLiteral("Points")};
}

uint8_t PointCloudOptions::load(const HxSkRcsImportParams& defaults) const
{
  const ImportSettings settings(group);
  // The defaults are packed like the stored word: RCS import on and spatial tree off give 2.
  const unsigned defaultFlag = (defaults.getImportAsRcsPointCloud() ? 2u : 0u) |
                               (defaults.getUseSpatialTreeForSelection() ? 4u : 0u);
  const uint8_t size = uint8_t(settings.value("pointsize", int(defaults.getPointSize())).toInt());
  if (params->getPointSize() != size)
    params->setPointSize(size);
  // 1 to 3 select their entry, larger sizes "3", and 0 no entry.
  controls.pointSize->setCurrentIndex(size == 0 ? -1 : std::min<int>(size, 3) - 1);
  const uint8_t flag = settings.flagWord(defaultFlag);
  const bool asRcs = flagBit(flag, 1), tree = flagBit(flag, 2);
  if (params->getImportAsRcsPointCloud() != asRcs)
    params->setImportAsRcsPointCloud(asRcs);
  controls.importAsRcs->setChecked(asRcs);
  if (params->getUseSpatialTreeForSelection() != tree)
    params->setUseSpatialTreeForSelection(tree);
  controls.spatialTree->setChecked(tree);
  HxSkUIGeneralOptions general;
  general.loadFromRegister(suffix, false);
  // A stored text that is not in the list gives -1, and the combo then keeps its current entry.
  const int index = controls.selectability->findText(general.m_selectability);
  if (index >= 0)
    controls.selectability->setCurrentIndex(index);
  dontShow->setChecked(flagBit(flag, 0));
  return flag;
}

uint32_t PointCloudOptions::loadColor(uint32_t defaultColor) const
{
  // Run this before apply, which stores a colour only when it differs from the one in the
  // parameter object.
  const uint32_t color = ImportSettings(group).color("default_color", defaultColor);
  if (params->getDefaultColor() != color)
    params->setDefaultColor(color);
  return color;
}

uint8_t PointCloudOptions::apply(uint8_t flag, uint32_t color) const
{
  const ImportSettings settings(group);
  bool changed = false;
  const bool asRcs = controls.importAsRcs->isChecked();
  if (asRcs != params->getImportAsRcsPointCloud()) {
    params->setImportAsRcsPointCloud(asRcs);
    setFlagBit(flag, 1, asRcs);
    changed = true;
  }
  // A spatial tree only serves clouds that are not imported as RCS point clouds.
  if (controls.spatialTree->isChecked() != params->getUseSpatialTreeForSelection()) {
    // The object and the word can differ here. With both boxes newly checked and a word of 0, the
    // word becomes 6 while the object gets no spatial tree.
    params->setUseSpatialTreeForSelection(controls.spatialTree->isChecked() && !asRcs);
    setFlagBit(flag, 2, controls.spatialTree->isChecked());
    changed = true;
  }
  if (dontShow->isChecked() != flagBit(flag, 0)) {
    setFlagBit(flag, 0, dontShow->isChecked());
    changed = true;
  }
  if (changed)
    settings.setFlagWord(flag);

  HxSkUIGeneralOptions general;
  // The set is read again so that only m_selectability differs when it is written back. With RCS
  // import on nothing is written, as the combo is then disabled.
  general.loadFromRegister(suffix, false);
  if (controls.selectability->currentText() != general.m_selectability && !asRcs) {
    general.m_selectability = controls.selectability->currentText();
    general.writeInRegister(suffix);
  }
  if (params->getDefaultColor() != color) {
    params->setDefaultColor(color);
    settings.setColor("default_color", color);
  }
  // Index 0 is size 1. With no entry selected (index -1, as after a stored 0) the size is left
  // alone.
  const int size = controls.pointSize->currentIndex() + 1;
  if (controls.pointSize->currentIndex() >= 0 && params->getPointSize() != size) {
    params->setPointSize(uint8_t(size));
    settings.setValue("pointsize", size);
  }
  return flag;
}

void PointCloudOptions::updateEnabling(int importAsRcsState) const
{
  // The point size is not switched, as it applies to both kinds of import.
  const bool enabled = importAsRcsState != Qt::Checked;
  controls.spatialTree->setEnabled(enabled);
  controls.selectability->setEnabled(enabled);
  controls.selectabilityLabel->setEnabled(enabled);
}
