#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// One titled area of the palette panel; later panels put their widget into it.
class HxSkUIPanelItem : public QWidget
{
  Q_OBJECT

public:
  HxSkUIPanelItem(const QString& title, QWidget* parent = nullptr);

  // Puts the widget in; the one there before is deleted.
  void setContent(QWidget* content);
  // Takes the widget out without deleting it; the item is empty until the next setContent.
  QWidget* releaseContent();
  QWidget* content() const { return m_content; }
  QString title() const;

public slots:
  void setTitle(const QString& title);

signals:
  void restorePaletteStateSg();

private:
  QLabel* m_title = nullptr;
  QVBoxLayout* m_layout = nullptr;
  QWidget* m_content = nullptr;
};
