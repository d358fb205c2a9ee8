/*
 * Keeps the list in the settings alone: files() reads it afresh, addFile() rewrites it and then
 * rebuilds the menu entries from what was stored.
 */
#include "app/HxSkViewerRecentFilesMenu.h"

#include "common/ViewerSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kRecentFilesKey = QStringLiteral("settings/recentfiles");
}

HxSkViewerRecentFilesMenu::HxSkViewerRecentFilesMenu(QWidget* parent)
  : QMenu(tr("Open Recent"), parent)
{
  rebuild();
}

QStringList HxSkViewerRecentFilesMenu::files() const
{
  return ViewerSettings().value(kRecentFilesKey).toStringList();
}

void HxSkViewerRecentFilesMenu::addFile(const QString& path)
{
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList list = files();
  // Removing before prepending keeps paths unique: with ten files stored, reopening the fourth
  // moves it to the top and drops none, while a new one pushes out the tenth.
  list.removeAll(absolute);
  list.prepend(absolute);
  while (list.size() > kMaxFiles)
    list.removeLast();
  ViewerSettings().setValue(kRecentFilesKey, list);
  rebuild();
}

void HxSkViewerRecentFilesMenu::rebuild()
{
  clear();
  const QStringList list = files();
  for (const QString& file : list) {
    QAction* action = addAction(QDir::toNativeSeparators(file));
    // Sends the stored path, not the displayed one with native separators.
    connect(action, &QAction::triggered, this, [this, file] { emit openFileSg(file); });
  }
  if (list.isEmpty())
    addAction(tr("No recent files"))->setEnabled(false);
}
