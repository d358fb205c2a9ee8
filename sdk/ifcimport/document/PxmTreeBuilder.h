#pragma once

#include "io/IfcRecordTable.h"

#include "lumiste/HxSkPXMTreeNode.h"

#include <map>

namespace ifcimport {

// The source-model tree of an IFC model: the project, its spatial structure (sites,
// buildings, storeys, spaces) and the elements in it, each node linked to the entity that
// draws it. With properties collected, each node lists its attributes, property sets,
// quantities, material and type.
class PxmTreeBuilder
{
public:
  PxmTreeBuilder(const IfcRecordTable& table, const std::map<std::uint64_t, HxSkEntityId>& entities,
                 bool collectProperties);

  // The root node (the file) with one child per project; objects no relation reaches hang
  // under the root.
  HxSkPXMTreeNodePtr build(const HxString& fileCaption, const HxSkModelId& model);

private:
  HxSkPXMTreeNodePtr nodeFor(const IfcRecord& object);
  void addProperties(const IfcRecord& object, HxSkPXMTreeNode& node);
  void addPropertySet(const IfcRecord& set, HxSkPXMTreeNode& node, const char* prefix);

  const IfcRecordTable& m_table;
  const std::map<std::uint64_t, HxSkEntityId>& m_entities;
  bool m_collect;
  std::map<std::uint64_t, HxSkPXMTreeNodePtr> m_nodes;
  std::map<std::uint64_t, std::vector<const IfcRecord*>> m_children;    // object -> parts and contents
  std::map<std::uint64_t, std::vector<const IfcRecord*>> m_definitions; // object -> property sets
  std::map<std::uint64_t, const IfcRecord*> m_materials;                // object -> material
  std::map<std::uint64_t, const IfcRecord*> m_types;                    // object -> type
};

} // namespace ifcimport
