#pragma once

#include "kit/HxString.h"

#include <QDialog>

// Groups the digits of a number text by three from the right with spaces ("1234567" becomes
// "1 234 567"); changes text in place and answers it.
QString& insertSpaces(QString& text);

// "Completed": the path of a written file, the time the writing took and the file's size.
class HxSkUIExportStatisticDialog : public QDialog
{
  Q_OBJECT

public:
  HxSkUIExportStatisticDialog(HxString path, int milliseconds, QWidget* parent);
};
