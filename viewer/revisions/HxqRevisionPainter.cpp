/*
 * Turns laid-out revision nodes into scene items, with x taken from the column and y from the
 * middle of the row. draw first fixes the scene's height, then hands over to the base class; the
 * hooks add circles and links.
 */
#include "revisions/HxqRevisionPainter.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include <QPen>

HxqRevisionPainter::HxqRevisionPainter(QGraphicsScene* scene)
  : m_colors{QColor(44, 62, 80),   QColor(39, 174, 96), QColor(230, 126, 34), QColor(41, 128, 185),
             QColor(231, 76, 60),  QColor(142, 68, 173), QColor(255, 140, 0), QColor(149, 165, 166),
             QColor(192, 57, 43),  QColor(127, 140, 141)},
    m_scene(scene)
{
}

QColor HxqRevisionPainter::getBranchColor(const RevGuiNode& node) const
{
  int index = node.column < 0 ? 0 : node.column;
  const int count = m_colors.size();
  // With ten colours, column 10 gives 9 % 9 + 1 = 1 and column 12 gives 3, so colour 0 is not
  // reused.
  if (index >= count)
    index = (index - 1) % (count - 1) + 1;
  return m_colors[index];
}

void HxqRevisionPainter::draw()
{
  // An invisible line that makes the scene start at height 0 and reach the last row's bottom.
  m_scene->addLine(m_spaceX, 0, m_spaceX + m_radius * 0.5, double(m_nodes.size()) * m_spaceY, QPen(Qt::white));
  RevisionPainter::draw();
}

void HxqRevisionPainter::drawNode(const RevGuiNode& node)
{
  const QColor color = getBranchColor(node);
  const double half = m_radius * 0.5;
  m_scene->addEllipse(x(node.column) - half, y(node.row) - half, m_radius, m_radius, QPen(color), QBrush(color));
}

void HxqRevisionPainter::drawBranch(const RevGuiNode& child, const RevGuiNode& parent)
{
  const QColor color = getBranchColor(child.column > parent.column ? child : parent);
  const QPen pen(color, m_branchWidth);
  // A default brush has no fill style, so the arc is only stroked.
  QBrush brush;
  brush.setColor(color);
  const double k = m_cornerRadius;
  const int i = child.column;
  const int j = parent.column;
  if (i == j) {
    m_scene->addLine(x(i), y(child.row), x(i), y(parent.row), pen);
    return;
  }
  // The turn is made in the column of the right-hand node, on the row of the left-hand one.
  const bool childLeft = i < j;
  const double turnX = childLeft ? x(j) : x(i);
  const double leftX = childLeft ? x(i) : x(j);
  const double turnRow = childLeft ? y(child.row) : y(parent.row);
  const double fromRow = childLeft ? y(parent.row) : y(child.row);
  const double bend = childLeft ? k : -k;

  m_scene->addLine(turnX, fromRow, turnX, turnRow + bend, pen);
  QPainterPath path(QPointF(turnX, turnRow + bend));
  // Starts at the right edge of a square of side 2k and turns a quarter. With k = 5, a turn at
  // (40, 100) ends at (35, 100), coming from (40, 105) if the child is left, else from (40, 95).
  path.arcTo(turnX - 2 * k, childLeft ? turnRow : turnRow - 2 * k, 2 * k, 2 * k, 0, childLeft ? 90 : -90);
  m_scene->addPath(path, pen, brush);
  if (leftX < turnX - k)
    m_scene->addLine(turnX - k, turnRow, leftX, turnRow, pen);
}
