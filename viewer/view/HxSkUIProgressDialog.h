#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The frameless progress dialog of long work: a movable title strip with a close button,
// a line of text, a progress bar and Cancel. Cancel, the close button and Escape reject
// it; whoever runs the work cancels it then. The dialog is not modal: the window stays
// usable while the work runs.
class HxSkUIProgressDialog : public QDialog
{
  Q_OBJECT

public:
  HxSkUIProgressDialog(const QString& title, QWidget* parent);

  void setText(const QString& text);
  // A maximum of 0 shows a busy bar, for work that cannot tell how far it is.
  void setRange(int minimum, int maximum);
  void setValue(int value);
  // Shows the dialog once the work has run this long, so short work never flashes it.
  void showAfter(int milliseconds);

  QLabel* textLabel() const { return m_text; }
  QProgressBar* progressBar() const { return m_bar; }
  QPushButton* cancelButton() const { return m_cancel; }

private:
  QLabel* m_text = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_cancel = nullptr;
  QTimer* m_showTimer = nullptr;
};
