#include "common/WholeTextEdit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// The share of the screen's width a path may take; the dialog's other columns and frame take
// the rest.
constexpr double kScreenShare = 0.75;
} // namespace

void fitWholeText(QLineEdit& edit)
{
  const QString text = edit.text();
  QStyleOptionFrame option;
  option.initFrom(&edit);
  const QSize content(edit.fontMetrics().horizontalAdvance(text) + edit.fontMetrics().averageCharWidth() * 2,
                      edit.sizeHint().height());
  int width = edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, &edit).width();
  const QScreen* screen = edit.screen() ? edit.screen() : QGuiApplication::primaryScreen();
  if (screen)
    width = std::min(width, int(screen->availableGeometry().width() * kScreenShare));
  edit.setMinimumWidth(std::max(width, edit.minimumSizeHint().width()));
  edit.setToolTip(text);
}
