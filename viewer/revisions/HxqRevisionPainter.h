#pragma once

#include "revisions/RevisionPainter.h"

#include <QColor>
#include <QList>

class QGraphicsScene;

// Draws the branch graph into a Qt scene: a filled circle per commit and, per parent link,
// a vertical line with a rounded quarter turn and a horizontal line.
class HxqRevisionPainter : public RevisionPainter
{
public:
  // The scene is not owned.
  explicit HxqRevisionPainter(QGraphicsScene* scene);

  // Column 0 alone has the first colour; columns 1 and above cycle through the others.
  QColor getBranchColor(const RevGuiNode& node) const;

  void draw() override;

protected:
  void drawNode(const RevGuiNode& node) override;
  void drawBranch(const RevGuiNode& child, const RevGuiNode& parent) override;

private:
  double x(int column) const { return double(m_spaceX * column); }
  double y(int row) const { return m_spaceY * (row + 0.5); }

  QList<QColor> m_colors;
  QGraphicsScene* m_scene;
};
