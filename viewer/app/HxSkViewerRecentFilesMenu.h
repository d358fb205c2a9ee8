#pragma once

#include <QMenu>
#include <QStringList>

// The "Open Recent" menu: the files opened last, newest first, kept in the settings.
class HxSkViewerRecentFilesMenu : public QMenu
{
  Q_OBJECT

public:
  static constexpr int kMaxFiles = 10;

  explicit HxSkViewerRecentFilesMenu(QWidget* parent = nullptr);

  // Puts the file at the top of the list (once) and stores the list.
  void addFile(const QString& path);
  QStringList files() const;

signals:
  void openFileSg(const QString& path);

private:
  void rebuild();
};
