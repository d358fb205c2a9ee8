/*
 * Installs the custom tab bar in the constructor, because QTabWidget needs it set before a tab is
 * added.
 */
#include "params/import/HxSkUITabControl.h"

#include "params/import/HxSkUICustomTabBar.h"

HxSkUITabControl::HxSkUITabControl(QWidget* parent, int tabWidth, int tabHeight)
  : QTabWidget(parent)
{
  setTabBar(new HxSkUICustomTabBar(tabWidth, tabHeight, this));
  setTabPosition(QTabWidget::West);
}
