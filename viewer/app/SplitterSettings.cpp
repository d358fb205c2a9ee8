#include "app/SplitterSettings.h"

#include "common/ViewerSettings.h"

#include <QMainWindow>
#include <QSplitter>

namespace SplitterSettings {

namespace {

const QString kWindowKey = QStringLiteral("settings/splitter/mainwindow");
const QString kPaletteKey = QStringLiteral("settings/splitter/palette");

} // namespace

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
  window.restoreState(settings.value(kWindowKey).toByteArray());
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
