/*
 * Paints each tab in two passes, the shape as the style gives it and the label under a rotated
 * painter.
 */
#include "params/import/HxSkUICustomTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

HxSkUICustomTabBar::HxSkUICustomTabBar(int tabWidth, int tabHeight, QWidget* parent)
  : QTabBar(parent), m_tabWidth(tabWidth), m_tabHeight(tabHeight)
{
}

void HxSkUICustomTabBar::paintEvent(QPaintEvent* event)
{
  QStylePainter painter(this);
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab option;
    initStyleOption(&option, i);
    painter.drawControl(QStyle::CE_TabBarTabShape, option);
    // Without save and restore the rotation would pile up from tab to tab.
    painter.save();
    // The style draws west-side labels vertically: rotate them back to horizontal.
    QSize size = option.rect.size();
    size.transpose();
    QRect rect(QPoint(), size);
    rect.moveCenter(option.rect.center());
    option.rect = rect;
    const QPoint center = tabRect(i).center();
    painter.translate(center);
    painter.rotate(90);
    painter.translate(-center);
    painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    painter.restore();
  }
  // Bypasses QTabBar::paintEvent, which would paint its own tabs over these.
  QWidget::paintEvent(event);
}

QSize HxSkUICustomTabBar::tabSizeHint(int) const
{
  // Swapped on purpose: a width of 30 and height of 120 give tabs 120 across and 30 down.
  return QSize(m_tabHeight, m_tabWidth);
}
