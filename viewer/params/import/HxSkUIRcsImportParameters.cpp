/*
 * Builds the RCS import dialog around PointCloudOptions, which makes the controls and does the
 * loading and applying. Each operation gets its helper from options(), which ties it to this
 * dialog's parameters and widgets. The flag word that load returns is kept in m_flag, and apply
 * takes it and gives back the next one.
 */
#include "params/import/HxSkUIRcsImportParameters.h"

#include "lumiste/params/HxSkRcsImportParams.h"
#include "params/import/PointCloudOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HxSkUIRcsImportParameters::HxSkUIRcsImportParameters(HxSkRcsImportParams& params, bool append,
                                                     QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params)
{
  m_optionsLayout = new QVBoxLayout;
  // Must precede the connect and the load below, since both reach into m_cloud.
  m_cloud = PointCloudOptions::addControls(this, m_optionsLayout);
  // The base's selectability row is the shared one.
  m_selectabilityLabel = m_cloud.selectabilityLabel;
  m_selectability = m_cloud.selectability;
  // Connected before loading, so the loaded state already sets the enabling.
  connect(m_cloud.importAsRcs, &QCheckBox::stateChanged, this,
          &HxSkUIRcsImportParameters::onImportAsRcsPointCloudChanged);
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_optionsLayout);
  addCommonControls(layout, false, append, false);
  setWindowTitle(tr("Rcs import parameters"));
  finishConstruction();
}

PointCloudOptions HxSkUIRcsImportParameters::options() const
{
  // Made anew for each call, so it sees m_cloud and m_dontShow as they are at that moment.
  return {"rcs", QStringLiteral("Rcs"), m_params, m_cloud, m_dontShow};
}

void HxSkUIRcsImportParameters::setValueFromRegister()
{
  // Fresh parameters supply the fallbacks, so values applied earlier to m_params do not turn into
  // defaults.
  const HxSkRcsImportParams defaults;
  m_flag = options().load(defaults);
  setColor(options().loadColor(defaults.getDefaultColor()));
}

void HxSkUIRcsImportParameters::applyParams()
{
  // Keeping the result lets a second apply start from the word the first one left.
  m_flag = options().apply(m_flag, getColor());
  setTransform(m_params);
}

void HxSkUIRcsImportParameters::onImportAsRcsPointCloudChanged(int state)
{
  options().updateEnabling(state);
}

bool HxSkUIRcsImportParameters::getImportAsRcsPointCloud() const
{
  // Reads the box itself, so a choice not yet applied already counts.
  return m_cloud.importAsRcs->isChecked();
}

bool HxSkUIRcsImportParameters::getUseSpatialTreeForSelection() const
{
  return m_cloud.spatialTree->isChecked();
}

HxSkUIRcsAppendParameters::HxSkUIRcsAppendParameters(HxSkRcsImportParams& params, bool, QWidget* parent)
  : HxSkUIRcsImportParameters(params, true, parent)
{
  setWindowTitle(tr("Rcs appending parameters"));
  // m_optionsLayout already sits in the dialog, so the transform joins the point-cloud options.
  addTransform(m_optionsLayout, m_params);
}
