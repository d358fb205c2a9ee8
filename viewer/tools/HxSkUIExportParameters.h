#pragma once

#include "common/DialogSizing.h"

#include "lumiste/HxSkObjectIds.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMap>

#include <vector>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QLineEdit;
class QVBoxLayout;

// Frame of the export parameter dialogs: the subclass's controls above the target path row
// with its "Browse" button, then Ok and Reset. Choices are kept in the viewer settings, one
// group per format ("settings/export_params/<fmt>/"), and a folder shared by all formats.
// No dialog exports anything: the caller reads its record after an accepted exec().
class HxSkUIExportParameters : public QDialog
{
  Q_OBJECT

public:
  HxSkUIExportParameters(const HxSkDatabaseId& database, QWidget* parent);

  // False when the database given could not be opened to list its devices: the dialog is
  // then incomplete and the caller must not run it.
  bool isReady() const { return m_bReady; }

  // Removes the stored settings of one format and asks the dialog to reload.
  void resetParams(const QString& fmt);

signals:
  void needUpdateDialog();

public slots:
  void onBrowseClick();

protected:
  // Wires the reload signal, Ok and Reset to the dialog's updateParams, applyParams and
  // resetImportParams, and gives the window its title.
  template <class Dialog>
  void connectParams(Dialog* dialog, const QString& title);
  // The database's devices in order; none for a null id. A database that does not open
  // lists none and leaves the dialog not ready (also for a null id when it is required).
  std::vector<HxSkGsDeviceId> databaseDevices(bool required);
  // Lists the devices whose name does not begin with "$" in the combo box and the map (a
  // later device of the same name wins); answers the last listed device that is active.
  HxSkGsDeviceId listDevices(QComboBox* combo, QMap<QString, HxSkGsDeviceId>& byName);
  // Shows the first name in the map's order whose device is the given one; leaves the
  // selection as it is when none is.
  static void showDevice(QComboBox* combo, const QMap<QString, HxSkGsDeviceId>& byName, const HxSkGsDeviceId& device);
  // The path field becomes the stored export folder + "/" + the base name of sourcePath +
  // extension (which starts with its dot).
  void suggestPath(const HxString& sourcePath, const QString& extension);
  // On Ok: a non-empty path field goes into path, and its folder into the shared setting.
  void takePath(HxString& path) const;

  HxSkDatabaseId m_databaseId;
  QLineEdit* m_pPathEdit;
  QVBoxLayout* m_pParamsLayout;
  QDialogButtonBox* m_pButtons;
  QFrame* m_pSeparator;

private:
  QAbstractButton* resetButton() const;

  bool m_bReady = true;
};

template <class Dialog>
void HxSkUIExportParameters::connectParams(Dialog* dialog, const QString& title)
{
  setWindowTitle(title);
  connect(this, &HxSkUIExportParameters::needUpdateDialog, dialog, &Dialog::updateParams);
  connect(this, &QDialog::accepted, dialog, &Dialog::applyParams);
  connect(resetButton(), &QAbstractButton::clicked, dialog, &Dialog::resetImportParams);
  // The last step of a dialog's building: its contents are in place.
  holdContentSize(*this);
}
