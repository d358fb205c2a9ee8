#pragma once

#include "document/PropertyBlockPool.h"
#include "document/RelationIndex.h"
#include "document/UnitSymbols.h"
#include "io/IfcRecordTable.h"
#include "io/TextPool.h"

#include "lumiste/HxSkPXMTreeNode.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ifcimport {

// The source-model tree of an IFC model: the project, its spatial structure (sites,
// buildings, storeys, spaces) and the elements in it, each node linked to the entity that
// draws it. Each node lists its class, its property sets and quantities (values with their
// units); with properties collected, also its attributes, material and type.
class PxmTreeBuilder
{
public:
  PxmTreeBuilder(const IfcRecordTable& table, const std::map<std::uint64_t, HxSkEntityId>& entities,
                 bool collectProperties);

  // The tree is built in two steps: the root node (the file) with one child per project, and
  // then objects no relation reaches hang under the root.
  // The first step reads only the records, not the entities, so it may run while they are
  // still being drawn: the root with its projects and what hangs under them. It reads every
  // property record the second step needs first, and then calls propertiesRead: from then on
  // no property record is read, so their values may be given back while the nodes are made.
  HxSkPXMTreeNodePtr buildStructure(const HxString& fileCaption, const std::function<void()>& propertiesRead = {});
  // The second, once the entities are drawn: the nodes are linked to them, and the drawn
  // products no relation reaches hang under the root.
  void linkEntities(const HxSkPXMTreeNodePtr& root, const HxSkModelId& model);

  // What the user should know about the tree: the links left out because they would close a
  // circle, each naming the two instances it joined.
  const std::vector<std::string>& notes() const { return m_notes; }

private:
  HxSkPXMTreeNodePtr nodeFor(const IfcRecord& top);
  HxSkPXMTreeNodePtr makeNode(const IfcRecord& object);
  std::string circleNote(const IfcRecord& whole, const IfcRecord& part) const;
  void addProperties(const IfcRecord& object, HxSkPXMTreeNode& node);
  // The properties of a set under the section its name gives, made once for all the objects
  // it defines (a type's sets once for all the objects of that type), and shared with every
  // other set whose rows are the same.
  const PropertyBlock& propertySet(const IfcRecord& set, bool ofType);
  // Every property set an object or its type names, whether a relation places the object or
  // not (the second step hangs the drawn ones under the root).
  void readPropertySets();
  std::vector<PropertyInfo> readPropertySet(const IfcRecord& set, const char* prefix);
  std::string quantityUnit(const IfcRecord& quantity) const;

  const IfcRecordTable& m_table;
  const UnitSymbols m_units;
  const std::map<std::uint64_t, HxSkEntityId>& m_entities;
  bool m_collect;
  // Whether nodes are linked to their entities as they are made (the second step).
  bool m_linking = false;
  std::map<std::uint64_t, HxSkPXMTreeNodePtr> m_nodes;
  RelationIndex m_children;                                       // object -> parts and contents
  RelationIndex m_definitions;                                    // object -> property sets
  RelationIndex m_materials;                                      // object -> material (the first association)
  RelationIndex m_types;                                          // object -> type (the first)
  std::map<std::pair<std::uint64_t, bool>, PropertyBlock> m_sets; // (set, of a type) -> properties
  PropertyBlockPool m_blocks;
  ModelTreePool m_pool; // the nodes' captions and lists of blocks
  TextPool m_texts;
  std::vector<std::string> m_notes;
};

} // namespace ifcimport
