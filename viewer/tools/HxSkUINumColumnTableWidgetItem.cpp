/*
 * Makes the cells of the collision results table and decides how they sort. createTableItem()
 * gives columns 0 and 3 an item with its own operator<, which the table calls while sorting; the
 * other columns keep Qt's comparison. The order is worked out from the displayed text at each
 * comparison, so changing a cell's text can change its place.
 */
#include "tools/HxSkUINumColumnTableWidgetItem.h"

#include <QBrush>
#include <QColor>

namespace {

const QString kCollisionPrefix = QStringLiteral("Collision ");

// Reads the second space-separated word: "Collision 10" gives 10, and a word that is not a number
// gives 0.
int collisionNumber(const QString& text)
{
  const QStringList parts = text.split(QLatin1Char(' '));
  return parts.size() > 1 ? parts[1].toInt() : 0;
}

} // namespace

bool HxSkUINumColumnTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
  if (m_kind == kDistance)
    return text() != QLatin1String("-") && text().toDouble() < other.text().toDouble();
  // A renamed result sorts by its text.
  if (text().contains(kCollisionPrefix) && other.text().contains(kCollisionPrefix))
    return collisionNumber(text()) < collisionNumber(other.text());
  return text() < other.text();
}

QTableWidgetItem* createTableItem(int column, const QString& text, int pairIndex, bool muted, const QString& toolTip)
{
  QTableWidgetItem* item = nullptr;
  if (column == 0 || column == 3)
    item = new HxSkUINumColumnTableWidgetItem(text, column == 0 ? HxSkUINumColumnTableWidgetItem::kName
                                                                : HxSkUINumColumnTableWidgetItem::kDistance);
  else
    item = new QTableWidgetItem(text);
  item->setData(Qt::UserRole, pairIndex);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  item->setTextAlignment(Qt::AlignCenter);
  if (muted)
    item->setForeground(QBrush(QColor(101, 108, 158)));
  if (!toolTip.isEmpty())
    item->setToolTip(toolTip);
  return item;
}
