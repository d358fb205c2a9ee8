#pragma once

#include <QTabBar>

// A tab bar for tabs on the west side that draws its labels horizontally and gives
// every tab the same size.
class HxSkUICustomTabBar : public QTabBar
{
  Q_OBJECT

public:
  HxSkUICustomTabBar(int tabWidth, int tabHeight, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  QSize tabSizeHint(int index) const override;

private:
  int m_tabWidth;
  int m_tabHeight;
};
