#pragma once

#include <QTabWidget>

// A tab widget with its tabs on the left, drawn by HxSkUICustomTabBar.
class HxSkUITabControl : public QTabWidget
{
  Q_OBJECT

public:
  HxSkUITabControl(QWidget* parent, int tabWidth, int tabHeight);
};
