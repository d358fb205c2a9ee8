#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Where the user left an explorer's tree: the items opened, the current item and the row at
// the top of its view. The palette keeps one per file while it shows another file's tree, and
// gives it back to the tree built when the file is shown again. Items are found again by their
// places among their siblings and their captions, so a tree built anew of the same file finds
// them; one that changed meanwhile takes back what still matches.
class ExplorerTreeState
{
public:
  static ExplorerTreeState capture(const QTreeWidget& tree);
  // Opens the kept items (an explorer that builds children on opening builds them), makes the
  // kept item current and scrolls the kept top row to the top.
  void restore(QTreeWidget& tree) const;

  bool isEmpty() const { return m_expanded.isEmpty() && m_current.isEmpty() && m_top.isEmpty(); }
  // The explorer's class the state came from; another kind of tree does not take it.
  const QByteArray& kind() const { return m_kind; }

private:
  // From the top level down: each item's place among its siblings and its caption.
  using Path = QList<QPair<int, QString>>;
  static Path pathOf(const QTreeWidgetItem* item);
  static QTreeWidgetItem* itemAt(const QTreeWidget& tree, const Path& path);

  QByteArray m_kind;
  QList<Path> m_expanded; // parents before their children
  Path m_current;
  Path m_top;
  int m_horizontal = 0;
};
