#include "app/SplitterSettings.h"

#include "common/ViewerSettings.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QMainWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

#include <algorithm>

namespace SplitterSettings {

namespace {

const QString kWindowKey = QStringLiteral("settings/splitter/mainwindow");
const QString kPaletteKey = QStringLiteral("settings/splitter/palette");

// What the palette's first-start width is measured on: an attribute's name two levels down
// beside a GlobalId, the longest value every IFC object has.
const char* const kLongName = "ObjectPlacement";
const char* const kGlobalId = "0KMpiAlnb52RgQuM1CwVfd";
constexpr int kIndentation = 20;
// A line edit's frame and margins, and the room the tree and the palette keep around the rows.
constexpr int kValueFrame = 16;
constexpr int kRowChrome = 24;

// The dock that holds the widget, if any.
QDockWidget* dockOf(QWidget* widget)
{
  for (QWidget* up = widget; up; up = up->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(up))
      return dock;
  return nullptr;
}

} // namespace

int firstStartPaletteWidth(const QWidget& palette)
{
  const QFontMetrics metrics(palette.font());
  const int scrollBar = palette.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &palette);
  return metrics.horizontalAdvance(QLatin1String(kLongName)) + 2 * kIndentation +
         metrics.horizontalAdvance(QLatin1String(kGlobalId)) + kValueFrame + kRowChrome + scrollBar;
}

void save(const QMainWindow& window, const QSplitter& palette)
{
  ViewerSettings settings;
  settings.setValue(kWindowKey, window.saveState());
  settings.setValue(kPaletteKey, palette.saveState());
}

void restore(QMainWindow& window, QSplitter& palette)
{
  ViewerSettings settings;
  // Both restores check the stored bytes and ignore a state they cannot read.
  if (!window.restoreState(settings.value(kWindowKey).toByteArray()))
    if (QDockWidget* dock = dockOf(&palette))
      // First start: the palette is as wide as a name and a GlobalId need side by side, and
      // keeps that width whatever its pages ask for later.
      window.resizeDocks({dock}, {std::max(dock->minimumWidth(), firstStartPaletteWidth(palette))}, Qt::Horizontal);
  if (palette.restoreState(settings.value(kPaletteKey).toByteArray()))
    return;
  // First start: the explorer and the properties share the height; what follows them (the
  // revision history) keeps a strip.
  QList<int> shares;
  for (int i = 0; i < palette.count(); ++i)
    shares << (i < 2 ? 4000 : 1000);
  palette.setSizes(shares);
}

} // namespace SplitterSettings
