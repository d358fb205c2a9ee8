#pragma once

#include "scene/EntityWriter.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkPXMTreeNode.h"

#include <string>
#include <vector>

namespace dxfimport {

// The drawing as the property exchange model shows it: the file, its layouts, and under
// each layout the entities it draws, each linked to its scene entity and, when asked,
// with the properties the file gives it (type, handle, layer, colour, linetype).
class SourceTree
{
public:
  SourceTree(const std::wstring& caption, bool collectProperties);

  void addLayout(const std::wstring& name, const HxSkModelId& model, const HxSkGsViewId& view,
                 const std::vector<EntityWriter::Written>& entities, bool utf8);
  // Stores the tree in the database.
  void store(HxSkDatabase& database) const;

private:
  HxSkPXMTreeNodePtr m_root;
  std::wstring m_caption;
  bool m_collect;
};

} // namespace dxfimport
