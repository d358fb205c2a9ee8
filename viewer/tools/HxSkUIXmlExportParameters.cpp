// The XML export parameter dialog.
#include "tools/HxSkUIXmlExportParameters.h"

#include "app/ViewerSettings.h"
#include "lumiste/params/HxSkXmlExportParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kFlagKey = QStringLiteral("settings/export_params/xml/flag");
constexpr unsigned kBinaryBit = 0x1;
constexpr unsigned kCompositeBit = 0x2;
} // namespace

HxSkUIXmlExportParameters::HxSkUIXmlExportParameters(const HxSkDatabaseId& database, HxSkXmlExportParams* params,
                                                     QWidget* parent)
  : HxSkUIExportParameters(database, parent), m_pParams(params), m_pDevice(new QComboBox),
    m_pBinary(new QCheckBox(tr("Is binary"))), m_pComposite(new QCheckBox(tr("Is composite")))
{
  connect(m_pBinary, &QCheckBox::stateChanged, this, &HxSkUIXmlExportParameters::onBinaryChanged);
  auto* deviceRow = new QHBoxLayout;
  deviceRow->addWidget(new QLabel(tr("Device")));
  deviceRow->addWidget(m_pDevice);
  deviceRow->addStretch();
  auto* column = new QVBoxLayout;
  column->addWidget(m_pBinary);
  column->addWidget(m_pComposite);
  column->addLayout(deviceRow);
  m_pParamsLayout->addLayout(column);

  listDevices(m_pDevice, m_devices);
  setValueFromRegister();
  connectParams(this, tr("XML export parameters"));
}

void HxSkUIXmlExportParameters::setValueFromRegister()
{
  m_flags = ViewerSettings().value(kFlagKey, 2).toUInt();
  const bool binary = m_flags & kBinaryBit;
  const bool composite = m_flags & kCompositeBit;
  if (m_pParams->getBinary() != binary)
    m_pParams->setBinary(binary);
  // The path is suggested afterwards, so the switch's own extension change finds it empty
  // or is overwritten.
  m_pBinary->setChecked(binary);
  if (m_pParams->getComposite() != composite)
    m_pParams->setComposite(composite);
  m_pComposite->setChecked(composite);
  suggestPath(m_pParams->getFilePath(), m_pParams->getBinary() ? tr(".tgs") : tr(".xml"));
}

void HxSkUIXmlExportParameters::onBinaryChanged(int state)
{
  const QString path = m_pPathEdit->text();
  if (path.isEmpty())
    return;
  const QString extension = state == Qt::Checked ? tr("tgs") : tr("xml");
  const QString suffix = QFileInfo(path).suffix();
  m_pPathEdit->setText(path.left(path.size() - suffix.size()) + extension);
}

void HxSkUIXmlExportParameters::applyParams()
{
  HxString path = m_pParams->getFilePath();
  takePath(path);
  m_pParams->setFilePath(path);
  const HxSkGsDeviceId device = m_devices.value(m_pDevice->currentText());
  if (!device.isNull())
    m_pParams->setDevice(device);

  bool changed = false;
  using Setter = void (HxSkXmlExportParams::*)(const bool&);
  const auto take = [this, &changed](QCheckBox* box, bool current, Setter set, unsigned bit) {
    if (box->isChecked() == current)
      return;
    (m_pParams->*set)(box->isChecked());
    m_flags = box->isChecked() ? m_flags | bit : m_flags & ~bit;
    changed = true;
  };
  take(m_pBinary, m_pParams->getBinary(), &HxSkXmlExportParams::setBinary, kBinaryBit);
  take(m_pComposite, m_pParams->getComposite(), &HxSkXmlExportParams::setComposite, kCompositeBit);
  if (changed)
    ViewerSettings().setValue(kFlagKey, m_flags);
}

void HxSkUIXmlExportParameters::updateParams()
{
  setValueFromRegister();
}

void HxSkUIXmlExportParameters::resetImportParams()
{
  resetParams(QStringLiteral("xml"));
}
