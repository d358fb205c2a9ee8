// The report shown after a file was written.
#include "tools/HxSkUIExportStatisticDialog.h"

#include "common/DialogSizing.h"
#include "common/StringConversion.h"
#include "common/WholeTextEdit.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Reports a written file's path, the time taken and its size in a small dialog. The size is read
// from the disk when the dialog is built, so the file must be complete by then. insertSpaces
// groups the digits in place, working from the right so that the positions still to come do not
// shift: "1234567" becomes "1234 567", then "1 234 567".
QString& insertSpaces(QString& text)
{
  for (int at = text.size() - 3; at > 0; at -= 3)
    text.insert(at, QLatin1Char(' '));
  return text;
}

namespace {
// A file that cannot be opened for reading counts as 0 bytes, the same as an empty one.
qint64 readableFileSize(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.size() : 0;
}
} // namespace

HxSkUIExportStatisticDialog::HxSkUIExportStatisticDialog(HxString path, int milliseconds, QWidget* parent)
    : QDialog(parent)
{
  setMinimumWidth(300);
  setWindowTitle(tr("Completed"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  const QString text = toQString(path);
  auto* pathEdit = new QLineEdit(text);
  pathEdit->setObjectName(QStringLiteral("StatisticPathEdit"));
  pathEdit->setReadOnly(true);
  pathEdit->setCursorPosition(text.size());
  pathEdit->setStyleSheet(QStringLiteral("background-color: white;"));
  const int ratio = int(devicePixelRatioF());
  // The ratio was cut to a whole number, so 1.5 changes nothing, while 2 turns a 10 point font
  // into 15.
  if (ratio >= 2) {
    QFont font = pathEdit->font();
    font.setPointSize(font.pointSize() + font.pointSize() / ratio);
    pathEdit->setFont(font);
  }
  // The whole path shows, its start too: the end alone did not say where the file went.
  fitWholeText(*pathEdit);

  // Held in a variable because insertSpaces changes its argument.
  QString size = QString::number(readableFileSize(text));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pathEdit);
  // Dividing by 1000.0 keeps the fraction: 1234 ms shows as 1.234.
  layout->addWidget(new QLabel(tr("Time: ") + QString::number(milliseconds / 1000.0, 'g', 6) + tr(" s")));
  layout->addWidget(new QLabel(tr("Size: ") + insertSpaces(size) + tr(" bytes")));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  holdContentSize(*this);
}
