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

  void setContent(QWidget* content);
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
