// The common frame of the export parameter dialogs.
#include "tools/HxSkUIExportParameters.h"

#include "common/StringConversion.h"
#include "common/ViewerSettings.h"
#include "common/WholeTextEdit.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Provides the path row, the buttons and the device and settings helpers shared by the export
// dialogs. A subclass fills m_pParamsLayout, lists its devices, loads its values and finally calls
// connectParams, which ties Ok, Reset and the reload signal to its slots. The folder of an
// accepted path is stored under one key, so the next dialog of any format suggests it.
const QString kExportPathKey = QStringLiteral("settings/export_path");
}

HxSkUIExportParameters::HxSkUIExportParameters(const HxSkDatabaseId& database, QWidget* parent)
    : QDialog(parent),
      m_databaseId(database),
      m_pPathEdit(new QLineEdit),
      m_pParamsLayout(new QVBoxLayout),
      m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Reset)),
      m_pSeparator(new QFrame)
{
  m_pPathEdit->setObjectName(QStringLiteral("ExportPathEdit"));
  // The field holds its whole path, typed or chosen, not only the tail.
  connect(m_pPathEdit, &QLineEdit::textChanged, this, [this] { fitWholeText(*m_pPathEdit); });
  m_pPathEdit->setToolTip(tr("The file the export writes"));
  auto* browse = new QPushButton(tr("Browse"));
  browse->setToolTip(tr("Choose the folder of the file; its name stays as it is"));
  connect(browse, &QPushButton::clicked, this, &HxSkUIExportParameters::onBrowseClick);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(m_pPathEdit);
  pathRow->addWidget(browse);

  // Only Ok is wired here. Reset does not close the dialog, and its click is connected in
  // connectParams, where the subclass's slot is known.
  connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  m_pSeparator->setFrameShape(QFrame::HLine);
  m_pSeparator->setFrameShadow(QFrame::Sunken);

  auto* main = new QVBoxLayout(this);
  // Still empty at this point; what the subclass adds later appears above the path row.
  main->addLayout(m_pParamsLayout);
  main->addLayout(pathRow);
  main->addWidget(m_pSeparator);
  main->addWidget(m_pButtons);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setMinimumWidth(250);
}

QAbstractButton* HxSkUIExportParameters::resetButton() const
{
  return m_pButtons->button(QDialogButtonBox::Reset);
}

void HxSkUIExportParameters::onBrowseClick()
{
  QString folder = QDir::currentPath();
  QString fileName;
  if (!m_pPathEdit->text().isEmpty()) {
    // A relative path is resolved against the current directory to find the starting folder.
    const QFileInfo info(m_pPathEdit->text());
    folder = info.absolutePath();
    fileName = info.fileName();
  }
  const QString chosen =
      QFileDialog::getExistingDirectory(this, tr("Choose directory..."), folder, QFileDialog::ShowDirsOnly);
  // A cancelled chooser returns an empty string and leaves the field alone. Otherwise only the
  // folder changes: "D:/a/part.dwg" with "E:/b" chosen becomes "E:/b/part.dwg".
  if (!chosen.isEmpty())
    m_pPathEdit->setText(chosen + QLatin1Char('/') + fileName);
}

void HxSkUIExportParameters::resetParams(const QString& fmt)
{
  {
    // The inner scope destroys this settings object before the signal is sent, so the reload
    // starts after the removal is finished.
    ViewerSettings settings;
    settings.beginGroup(QStringLiteral("settings/export_params/") + fmt + QLatin1Char('/'));
    settings.remove(QString());
    settings.endGroup();
  }
  emit needUpdateDialog();
}

std::vector<HxSkGsDeviceId> HxSkUIExportParameters::databaseDevices(bool required)
{
  // A null id that is not required is no failure: the list is empty and the dialog stays ready.
  if (m_databaseId.isNull() && !required)
    return {};
  auto database = m_databaseId.isNull() ? HxSkSmartPtr<HxSkDatabase>() : m_databaseId.openObject(HxSk::kForRead);
  if (!database) {
    // Nothing sets the flag back to true, so one failed opening marks the dialog for good.
    m_bReady = false;
    return {};
  }
  return database->getGsDevices();
}

HxSkGsDeviceId HxSkUIExportParameters::listDevices(QComboBox* combo, QMap<QString, HxSkGsDeviceId>& byName)
{
  HxSkGsDeviceId active;
  for (const HxSkGsDeviceId& id : databaseDevices(false)) {
    auto device = id.openObject(HxSk::kForRead);
    // A device that does not open is left out, and the others are still listed.
    if (!device)
      continue;
    const QString name = toQString(device->getName());
    if (name.startsWith(QLatin1Char('$')))
      continue;
    combo->addItem(name);
    byName.insert(name, id);
    if (device->isActive())
      active = id;
  }
  return active;
}

void HxSkUIExportParameters::showDevice(QComboBox* combo, const QMap<QString, HxSkGsDeviceId>& byName,
                                        const HxSkGsDeviceId& device)
{
  // With no matching device, key() returns a text that matches no listed name, and a combo box
  // that is not editable ignores it.
  combo->setCurrentText(byName.key(device));
}

void HxSkUIExportParameters::suggestPath(const HxString& sourcePath, const QString& extension)
{
  const QString folder = ViewerSettings().value(kExportPathKey, QDir::currentPath()).toString();
  // Only the last suffix is dropped: with the folder "D:/out" and the extension ".dwg",
  // "C:/in/rev.2.dwg" becomes "D:/out/rev.2.dwg".
  m_pPathEdit->setText(folder + QLatin1Char('/') + QFileInfo(toQString(sourcePath)).completeBaseName() + extension);
}

void HxSkUIExportParameters::takePath(HxString& path) const
{
  const QString text = m_pPathEdit->text();
  if (text.isEmpty())
    return;
  path = toHxString(text);
  // The folder is stored as an absolute path even when the typed path is relative, so it does not
  // depend on a later current directory.
  ViewerSettings().setValue(kExportPathKey, QFileInfo(text).absolutePath());
}
