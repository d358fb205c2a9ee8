/*
 * Sets up a Qt file dialog, fits its columns and size, runs it modally and returns the one
 * existing file chosen.
 */
#include "app/OpenFileDialog.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>

namespace OpenFileDialog {
namespace {

// Room for a file name of this many average characters beside the other columns and the
// places list.
constexpr int kNameCharacters = 48;
constexpr int kOtherColumnsCharacters = 60;
constexpr int kRows = 28;

// The name column takes the spare width and the others follow their contents. Stretching of the
// last section is turned off, as it would widen the last column as well.
void fitColumns(QFileDialog& dialog)
{
  for (QTreeView* details : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

} // namespace

QString ask(QWidget* parent, const QString& title, const QString& folder, const QString& filters, QString* filter)
{
  QFileDialog dialog(parent, title, folder, filters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The column fitting depends on this: a native dialog would have no Qt tree view to find.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  if (filter && !filter->isEmpty())
    dialog.selectNameFilter(*filter);
  fitColumns(dialog);
  const QFontMetrics metrics(dialog.font());
  // Never smaller than Qt's own hint. With characters averaging 7 pixels the width is at least 108
  // * 7 = 756.
  dialog.resize(dialog.sizeHint().expandedTo(
      QSize(metrics.averageCharWidth() * (kNameCharacters + kOtherColumnsCharacters), metrics.height() * kRows)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  if (filter)
    *filter = dialog.selectedNameFilter();
  return dialog.selectedFiles().first();
}

} // namespace OpenFileDialog
