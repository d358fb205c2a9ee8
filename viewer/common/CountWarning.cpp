/*
 * Lets short lists through unasked and puts a question box before long ones.
 */
#include "common/CountWarning.h"

#include <QMessageBox>
#include <QObject>

bool showCountWarning(int count, QWidget* parent)
{
  if (count < 500)
    return true;
  const QString text = QObject::tr("There are %1 items to show, which may take a while. Continue?").arg(count);
  // Closing the box without choosing counts as No.
  return QMessageBox::question(parent, QObject::tr("Warning"), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}
