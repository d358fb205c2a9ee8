#pragma once

#include "revisions/HxCommitDescription.h"

#include <map>

// One commit placed in the branch graph.
struct RevGuiNode
{
  const HxCommitDescription* commit = nullptr; // inside the array given to setData
  int column = -1;
  int row = 0;
};

// Places commits (newest first) in rows and columns and walks the graph in drawing order;
// a subclass does the drawing. A commit continues the column of the newest commit whose
// first parent it is; a branch head, or a commit only merged into newer ones, opens a column.
class RevisionPainter
{
public:
  virtual ~RevisionPainter() = default;

  void setBranchWidth(int width) { m_branchWidth = width; }
  // Lowers the corner radius to half a row when it no longer fits.
  void setSpace(int x, int y);
  // Set the spacing first: the corner radius is kept within half a row.
  void setRadius(int radius, int cornerRadius);
  // The array must stay alive and unchanged while the painter draws.
  void setData(const HxArray<HxCommitDescription>& commits);

  // For each node in row order: its links to placed parents, then the node.
  virtual void draw();

  const HxArray<RevGuiNode>& nodes() const { return m_nodes; }
  int cornerRadius() const { return m_cornerRadius; }

protected:
  virtual void drawNode(const RevGuiNode& node) = 0;
  virtual void drawBranch(const RevGuiNode& child, const RevGuiNode& parent) = 0;

  HxArray<RevGuiNode> m_nodes;
  std::map<HxString, int> m_indexById;
  int m_spaceX = 20;
  int m_spaceY = 30;
  int m_radius = 16;
  int m_cornerRadius = 0;
  int m_branchWidth = 6;
};
