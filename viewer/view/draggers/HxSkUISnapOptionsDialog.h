#pragma once

#include <QDialog>

#include "view/draggers/HxSkUISnapOptions.h"

class HxSkUIColorComboBox;
class QLineEdit;
class QSlider;

// "Snap options": the colour and size of the measurement's markers. Reset only shows the
// defaults; Ok stores what is shown.
class HxSkUISnapOptionsDialog : public QDialog
{
  Q_OBJECT

public:
  explicit HxSkUISnapOptionsDialog(QWidget* parent);

  void readFromParams(HxSkUISnapOptions& options);
  void writeToRegister();

public slots:
  void onOkSl();
  void resetSl();

private:
  QSlider* m_pSizeSlider;
  QLineEdit* m_pSizeEdit;
  HxSkUIColorComboBox* m_pColorBox;
};
