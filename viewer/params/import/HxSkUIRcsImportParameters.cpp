#include "params/import/HxSkUIRcsImportParameters.h"

#include "lumiste/params/HxSkRcsImportParams.h"
#include "params/import/PointCloudOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QHBoxLayout* labelledRow(QLabel* label, QWidget* field)
{
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(field);
  return row;
}

} // namespace

HxSkUIRcsImportParameters::HxSkUIRcsImportParameters(HxSkRcsImportParams& params, bool append,
                                                     QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params)
{
  m_optionsLayout = new QVBoxLayout;
  m_pointSize = new QComboBox(this);
  m_pointSize->addItems({"1", "2", "3"});
  m_importAsRcs = new QCheckBox(tr("Import as RCS point cloud"), this);
  m_spatialTree = new QCheckBox(tr("Use spatial tree for selection"), this);
  m_selectabilityLabel = new QLabel(tr("Selectability:"), this);
  m_selectability = new QComboBox(this);
  m_selectability->addItems(PointCloudOptions::selectabilityItems());
  m_optionsLayout->addLayout(labelledRow(new QLabel(tr("Point size:"), this), m_pointSize));
  m_optionsLayout->addWidget(m_importAsRcs);
  m_optionsLayout->addWidget(m_spatialTree);
  m_optionsLayout->addLayout(labelledRow(m_selectabilityLabel, m_selectability));
  // Connected before loading, so the loaded state already sets the enabling.
  connect(m_importAsRcs, &QCheckBox::stateChanged, this,
          &HxSkUIRcsImportParameters::onImportAsRcsPointCloudChanged);
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_optionsLayout);
  addCommonControls(layout, false, append, false);
  setWindowTitle(tr("Rcs import parameters"));
  connect(this, &HxSkUIImportParameters::needUpdateDialog, this, &HxSkUIRcsImportParameters::updateParams);
  connect(this, &QDialog::accepted, this, &HxSkUIRcsImportParameters::applyParams);
  connect(resetButton(), &QPushButton::clicked, this, &HxSkUIRcsImportParameters::resetImportParams);
  m_constructed = true;
}

PointCloudOptions HxSkUIRcsImportParameters::options() const
{
  return {"rcs", QStringLiteral("Rcs"), m_params, m_pointSize, m_importAsRcs, m_spatialTree,
          m_selectabilityLabel, m_selectability, m_dontShow};
}

void HxSkUIRcsImportParameters::setValueFromRegister()
{
  const HxSkRcsImportParams defaults;
  const unsigned defaultFlag = (defaults.getImportAsRcsPointCloud() ? 2u : 0u) |
                               (defaults.getUseSpatialTreeForSelection() ? 4u : 0u);
  m_flag = options().load(defaultFlag);
  setColor(options().loadColor(defaults.getDefaultColor()));
}

void HxSkUIRcsImportParameters::applyParams()
{
  m_flag = options().apply(m_flag, getColor());
  setTransform(m_params);
}

void HxSkUIRcsImportParameters::onImportAsRcsPointCloudChanged(int state)
{
  options().updateEnabling(state);
}

bool HxSkUIRcsImportParameters::getImportAsRcsPointCloud() const { return m_importAsRcs->isChecked(); }
bool HxSkUIRcsImportParameters::getUseSpatialTreeForSelection() const { return m_spatialTree->isChecked(); }

HxSkUIRcsAppendParameters::HxSkUIRcsAppendParameters(HxSkRcsImportParams& params, bool, QWidget* parent)
  : HxSkUIRcsImportParameters(params, true, parent)
{
  setWindowTitle(tr("Rcs appending parameters"));
  addTransform(m_optionsLayout, m_params);
}
