#pragma once

#include <QObject>

class QHelpEvent;
class QTreeView;
class QWidget;

// Shares a two-column property tree between names and values. The names keep their whole
// width while the widest value still fits beside them; otherwise they give way down to a
// third of the row and are elided, so that at the palette's narrow default width a value
// reads whole (a text longer than two thirds of the row cannot: it is cut at its end, and
// takes no room from the names).
// Section titles, which have no value, span the row.
// The user may drag the split; the next change of rows or width fits it again. A name cut
// short shows whole in a tip.
class PropertyColumnSplit : public QObject
{
public:
  // The tree owns the split.
  static void install(QTreeView* tree);
  // The width of the name column in a row of `row` pixels, for names that want `names` pixels
  // and values that want `values`.
  static int nameWidth(int names, int values, int row);
  // The width a value's control needs to show its text whole.
  static int valueWidth(const QWidget* control);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit PropertyColumnSplit(QTreeView* tree);
  void schedule();
  void fit();
  void spanSections();
  int widestValue(int room) const;
  bool showCutText(const QHelpEvent& help) const;

  QTreeView* m_tree;
  const QObject* m_viewport;
  bool m_scheduled = false;
};
