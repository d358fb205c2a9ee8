// The XML export parameter dialog.
#include "tools/HxSkUIXmlExportParameters.h"

#include "common/ViewerSettings.h"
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
  // Connected before the stored values are applied, so ticking the box from setValueFromRegister
  // also runs onBinaryChanged.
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
  // Without a stored value the word is 2: composite on, binary off. A stored 3 turns both on.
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
  // Comes last because the extension follows the binary setting just written to the parameters.
  suggestPath(m_pParams->getFilePath(), m_pParams->getBinary() ? tr(".tgs") : tr(".xml"));
}

void HxSkUIXmlExportParameters::onBinaryChanged(int state)
{
  const QString path = m_pPathEdit->text();
  if (path.isEmpty())
    return;
  const QString extension = state == Qt::Checked ? tr("tgs") : tr("xml");
  const QString suffix = QFileInfo(path).suffix();
  // Swaps only the suffix and keeps the dot: "a/b.xml" is cut by 3 characters to "a/b." and
  // becomes "a/b.tgs".
  m_pPathEdit->setText(path.left(path.size() - suffix.size()) + extension);
}

void HxSkUIXmlExportParameters::applyParams()
{
  HxString path = m_pParams->getFilePath();
  takePath(path);
  m_pParams->setFilePath(path);
  // A name missing from the map yields a null id, and the parameters then keep the device they
  // had.
  const HxSkGsDeviceId device = m_devices.value(m_pDevice->currentText());
  if (!device.isNull())
    m_pParams->setDevice(device);

  // A flag goes into the record, and into the stored flags, only when the user changed it.
  struct Flag
  {
    QCheckBox* box;
    bool current;
    void (HxSkXmlExportParams::*set)(const bool&);
    unsigned bit;
  };
  // The current values are read before the loop changes anything, so each box is compared with the
  // state from before this call.
  const Flag flags[] = {{m_pBinary, m_pParams->getBinary(), &HxSkXmlExportParams::setBinary, kBinaryBit},
                        {m_pComposite, m_pParams->getComposite(), &HxSkXmlExportParams::setComposite, kCompositeBit}};
  bool changed = false;
  for (const Flag& flag : flags)
  {
    const bool checked = flag.box->isChecked();
    if (checked == flag.current)
      continue;
    (m_pParams->*flag.set)(checked);
    // Only the changed bit moves: with flags 2, ticking binary gives 3, and clearing composite as
    // well leaves 1. The other bits of the stored word survive.
    m_flags = checked ? m_flags | flag.bit : m_flags & ~flag.bit;
    changed = true;
  }
  if (changed)
    ViewerSettings().setValue(kFlagKey, m_flags);
}

void HxSkUIXmlExportParameters::updateParams()
{
  // Reads the stored flags again, so box changes that were not applied are lost.
  setValueFromRegister();
}

void HxSkUIXmlExportParameters::resetImportParams()
{
  resetParams(QStringLiteral("xml"));
}
