/*
 * Fixes a dialog at its layout's current size hint.
 */
#include "common/DialogSizing.h"

#include <QDialog>
#include <QLayout>

void holdContentSize(QDialog& dialog)
{
  // Pending layout changes are applied first, or the size hint could be stale.
  if (QLayout* layout = dialog.layout())
    layout->activate();
  dialog.setFixedSize(dialog.sizeHint().expandedTo(dialog.minimumSize()));
}
