// The DWG export parameter dialog.
#include "tools/HxSkUIDwgExportParameters.h"

#include "common/ViewerSettings.h"
#include "lumiste/params/HxSkDwgExportParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Collects the target path, device and NURBS choice of a DWG export and writes them into the
// caller's parameter record. Opening and reloading take the controls from that record and the
// viewer settings, and the record changes only when Ok runs applyParams through connectParams. The
// record is held by pointer, so it must outlive the dialog.
QString HxSkUIDwgExportParameters::convertNurbsKey()
{
  return QStringLiteral("settings/export_params/dwg/convertnurbstospline");
}

HxSkUIDwgExportParameters::HxSkUIDwgExportParameters(const HxSkDatabaseId& database, HxSkDwgExportParams* params,
                                                     QWidget* parent)
  : HxSkUIExportParameters(database, parent), m_pParams(params), m_pDevice(new QComboBox),
    m_pConvertNurbs(new QCheckBox(tr("Convert Nurbs to Spline")))
{
  auto* labels = new QVBoxLayout;
  labels->addWidget(new QLabel(tr("Device:")));
  auto* controls = new QVBoxLayout;
  controls->addWidget(m_pDevice);
  controls->addWidget(m_pConvertNurbs);
  m_pParamsLayout->addLayout(labels);
  m_pParamsLayout->addLayout(controls);

  // The active device is remembered so that a reset can select it again.
  m_activeDevice = listDevices(m_pDevice, m_devices);
  setValueFromRegister();
  connectParams(this, tr("DWG export parameters"));
}

void HxSkUIDwgExportParameters::setValueFromRegister()
{
  // Only the base name comes from the record; the folder is the stored export folder. A path typed
  // but not accepted is overwritten.
  suggestPath(m_pParams->getFilePath(), QStringLiteral(".dwg"));
  m_pConvertNurbs->setChecked(ViewerSettings().value(convertNurbsKey(), false).toBool());
}

void HxSkUIDwgExportParameters::applyParams()
{
  // Starts from the record's own path because takePath leaves it unchanged when the field is
  // empty.
  HxString path = m_pParams->getFilePath();
  takePath(path);
  m_pParams->setFilePath(path);
  // A name not in the map, as with an empty device list, gives a default-constructed id.
  m_pParams->setDevice(m_devices.value(m_pDevice->currentText()));
  m_pParams->setConvertNurbsToSpline(m_pConvertNurbs->isChecked());
  ViewerSettings().setValue(convertNurbsKey(), m_pConvertNurbs->isChecked());
}

void HxSkUIDwgExportParameters::updateParams()
{
  setValueFromRegister();
}

void HxSkUIDwgExportParameters::resetImportParams()
{
  showDevice(m_pDevice, m_devices, m_activeDevice);
  setValueFromRegister();
}
