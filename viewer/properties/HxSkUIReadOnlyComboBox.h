#pragma once

#include <QComboBox>

// The one-entry combo box of a read-only row: it can neither be dropped down nor changed
// with the mouse wheel.
class HxSkUIReadOnlyComboBox : public QComboBox
{
  Q_OBJECT

public:
  HxSkUIReadOnlyComboBox(const QString& text, QWidget* parent = nullptr);

protected:
  void wheelEvent(QWheelEvent*) override {}
  void showPopup() override {}
};
