/*
 * Turns a newest-first commit list into placed nodes and replays them as draw calls. setData fills
 * m_nodes and m_indexById together, so draw can turn a parent id into a node. The spacing and
 * radius setters share one limit, half a row for the corner radius.
 */
#include "revisions/RevisionPainter.h"

#include <algorithm>

void RevisionPainter::setSpace(int x, int y)
{
  m_spaceX = x;
  m_spaceY = y;
  m_cornerRadius = std::min(m_cornerRadius, y / 2);
}

void RevisionPainter::setRadius(int radius, int cornerRadius)
{
  m_radius = radius;
  m_cornerRadius = std::min(cornerRadius, m_spaceY / 2);
}

void RevisionPainter::setData(const HxArray<HxCommitDescription>& commits)
{
  m_nodes.clear();
  m_indexById.clear();
  int nextColumn = 0;
  for (unsigned i = 0; i < commits.size(); ++i) {
    const HxCommitDescription& commit = commits[i];
    RevGuiNode node{&commit, -1, int(i)};
    // Only newer commits are in m_nodes here, so a column depends on the newest-first order.
    for (const RevGuiNode& newer : m_nodes) {
      const HxArray<HxString>& parents = newer.commit->parentIds;
      const auto found = std::find(parents.begin(), parents.end(), commit.id);
      if (found != parents.end() && found == parents.begin()) {
        node.column = newer.column;
        break;
      }
      // Merged into a newer commit: the merge line needs a column of its own.
      if (found != parents.end())
        node.column = nextColumn++;
    }
    if (node.column < 0)
      node.column = nextColumn++;
    m_indexById[commit.id] = int(m_nodes.size());
    m_nodes.append(node);
  }
}

void RevisionPainter::draw()
{
  for (const RevGuiNode& node : m_nodes) {
    for (const HxString& parentId : node.commit->parentIds) {
      const auto parent = m_indexById.find(parentId);
      // A parent outside the list has no index and gets no link.
      if (parent != m_indexById.end())
        drawBranch(node, m_nodes[unsigned(parent->second)]);
    }
    drawNode(node);
  }
}
