#pragma once

#include "revisions/HxCommitDescription.h"

#include <QList>
#include <QPoint>
#include <QTreeWidget>

class QPixmap;

// The revision list: a tree whose top-level items are commit rows (column 0 holds the
// commit's index as Qt::UserRole data) with the branch graph drawn at the left of each row.
class HxqBranchTree : public QTreeWidget
{
  Q_OBJECT

public:
  explicit HxqBranchTree(QWidget* parent = nullptr);
  ~HxqBranchTree() override;

  // Draws the graph of the shown rows and cuts it into one picture per row. A null array
  // keeps the one given before; the names and the filter do not change the graph.
  void updateGraphData(HxArray<HxCommitDescription>* commits, const HxArray<HxString>& branchNames,
                       const HxString& filter);

  QPoint mousePos() const { return m_mousePos; }
  const QList<QPixmap*>& rowPictures() const { return m_pixmaps; }

  // Hooks for the tab; the tree keeps no settings.
  void saveSettings() {}
  void restoreSettings() {}

  // Where the whole graph and its row bands are written when it exists: "HFN/grab" in the
  // home folder.
  static QString dumpFolder();

protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QImage renderGraph(const HxArray<HxCommitDescription>& shown) const;
  void cutIntoRows(const QImage& image, const QString& folder);
  void clearPictures();

  HxArray<HxCommitDescription>* m_pCommits = nullptr;
  QList<QPixmap*> m_pixmaps;
  QPoint m_mousePos;
};
