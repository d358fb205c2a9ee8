// The NWD export parameter dialog.
#include "tools/HxSkUINwdExportParameters.h"

#include "common/ViewerSettings.h"
#include "tools/HxSkUIDwgExportParameters.h"
#include "lumiste/params/HxSkDwgExportParams.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HxSkUINwdExportParameters::HxSkUINwdExportParameters(const HxSkDatabaseId& database, HxSkDwgExportParams* params,
                                                     QWidget* parent)
  : HxSkUIExportParameters(database, parent), m_pParams(params), m_pDevice(new QComboBox)
{
  auto* labels = new QVBoxLayout;
  labels->addWidget(new QLabel(tr("Device:")));
  auto* controls = new QVBoxLayout;
  controls->addWidget(m_pDevice);
  m_pParamsLayout->addLayout(labels);
  m_pParamsLayout->addLayout(controls);

  // Fills both the combo box and the map that applyParams() searches by the displayed text. The
  // returned device is kept so that resetImportParams() can select it again.
  m_activeDevice = listDevices(m_pDevice, m_devices);
  setValueFromRegister();
  connectParams(this, tr("NWD export parameters"));
}

void HxSkUINwdExportParameters::setValueFromRegister()
{
  suggestPath(m_pParams->getFilePath(), QStringLiteral(".nwd"));
}

void HxSkUINwdExportParameters::applyParams()
{
  HxString path = m_pParams->getFilePath();
  takePath(path);
  m_pParams->setFilePath(path);
  // A text missing from the map, such as that of an empty combo box, yields a default-constructed
  // id.
  m_pParams->setDevice(m_devices.value(m_pDevice->currentText()));
  // No control in this dialog offers the choice, so it is set on each apply.
  m_pParams->setConvertNurbsToSpline(true);
  ViewerSettings().setValue(HxSkUIDwgExportParameters::convertNurbsKey(), true);
}

void HxSkUINwdExportParameters::updateParams()
{
  // Suggests the path again; the selected device stays as it is.
  setValueFromRegister();
}

void HxSkUINwdExportParameters::resetImportParams()
{
  // Goes back to the device remembered at construction, not to one applied since.
  showDevice(m_pDevice, m_devices, m_activeDevice);
  setValueFromRegister();
}
