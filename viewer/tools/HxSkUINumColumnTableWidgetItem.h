#pragma once

#include <QTableWidgetItem>

// An item of the collision results table that sorts by number: "Collision 10" after
// "Collision 9" in the name column, and distances by value, "-" never before another.
class HxSkUINumColumnTableWidgetItem : public QTableWidgetItem
{
public:
  enum ColumnKind
  {
    kName = 0,
    kDistance = 1
  };

  HxSkUINumColumnTableWidgetItem(const QString& text, ColumnKind kind) : QTableWidgetItem(text), m_kind(kind) {}

  bool operator<(const QTableWidgetItem& other) const override;

private:
  ColumnKind m_kind;
};

// A results table item: the text, the index of its pair in the results under the user role,
// not editable, centred; a muted row's items are drawn in a quieter colour. Column kinds 0
// (name) and 3 (distance) sort by number.
QTableWidgetItem* createTableItem(int column, const QString& text, int pairIndex, bool muted, const QString& toolTip);
