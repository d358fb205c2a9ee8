#include "document/PxmTreeBuilder.h"

#include "io/TextConversion.h"

#include "sdai/HxDAIEntity.h"

#include <set>

namespace ifcimport {
namespace {

// The IFC class name as the schema spells it, from the upper-case record name.
std::string className(const IfcRecord& r)
{
  return r.type() ? std::string(r.type()->name().c_str()) : std::string(r.entity);
}

HxRxPropertyVariant valueOf(TextPool& texts, const IfcValue& value)
{
  const IfcValue& v = value.untyped();
  switch (v.kind) {
  case IfcValue::Kind::Integer: return HxRxPropertyVariant(static_cast<std::int64_t>(v.integer));
  case IfcValue::Kind::Real: return HxRxPropertyVariant(v.real);
  case IfcValue::Kind::Enumeration:
    if (v.text() == "T" || v.text() == "F")
      return HxRxPropertyVariant(v.text() == "T");
    return HxRxPropertyVariant(texts(v.text().view()));
  case IfcValue::Kind::String: return HxRxPropertyVariant(texts(v.text().view()));
  default: return HxRxPropertyVariant();
  }
}

PropertyInfo property(TextPool& texts, const std::string& section, const std::string& name, HxRxPropertyVariant value,
                      float weight)
{
  PropertyInfo p;
  p.name = texts(name);
  p.localizedName = p.name;
  p.sectionName = texts(section);
  p.weight = weight;
  p.value = std::move(value);
  return p;
}

} // namespace

PxmTreeBuilder::PxmTreeBuilder(const IfcRecordTable& table, const std::map<std::uint64_t, HxSkEntityId>& entities,
                               bool collectProperties)
    : m_table(table), m_units(table), m_entities(entities), m_collect(collectProperties)
{
  for (const IfcRecord& r : table.records()) {
    if (r.is("IFCRELAGGREGATES") || r.is("IFCRELNESTS")) {
      if (const IfcRecord* whole = table.ref(r, 4))
        for (const IfcRecord* part : table.refs(r, 5))
          m_children.add(whole->label, part);
    } else if (r.is("IFCRELCONTAINEDINSPATIALSTRUCTURE")) {
      if (const IfcRecord* structure = table.ref(r, 5))
        for (const IfcRecord* element : table.refs(r, 4))
          m_children.add(structure->label, element);
    } else if (r.is("IFCRELDEFINESBYPROPERTIES")) {
      if (const IfcRecord* definition = table.ref(r, 5))
        for (const IfcRecord* object : table.refs(r, 4))
          m_definitions.add(object->label, definition);
    } else if (r.is("IFCRELASSOCIATESMATERIAL")) {
      if (const IfcRecord* material = table.ref(r, 5))
        for (const IfcRecord* object : table.refs(r, 4))
          m_materials.add(object->label, material);
    } else if (r.is("IFCRELDEFINESBYTYPE")) {
      if (const IfcRecord* type = table.ref(r, 5))
        for (const IfcRecord* object : table.refs(r, 4))
          m_types.add(object->label, type);
    }
  }
  for (RelationIndex* index : {&m_children, &m_definitions, &m_materials, &m_types})
    index->seal();
}

const PropertyBlock& PxmTreeBuilder::propertySet(const IfcRecord& set, bool ofType)
{
  // A set is read once, even when it lists nothing: its values may have been given back since.
  const auto [found, added] = m_sets.try_emplace({set.label, ofType});
  if (added)
    found->second = m_blocks.shared(readPropertySet(set, ofType ? "Type: " : ""));
  return found->second;
}

std::vector<PropertyInfo> PxmTreeBuilder::readPropertySet(const IfcRecord& set, const char* prefix)
{
  std::vector<PropertyInfo> properties;
  const std::string section = prefix + textOf(set.arg(2));
  float weight = 0.0f;
  if (set.is("IFCPROPERTYSET"))
    for (const IfcRecord* p : m_table.refs(set, 4)) {
      if (p->is("IFCPROPERTYSINGLEVALUE")) {
        const IfcValue& value = p->arg(2);
        PropertyInfo info = property(m_texts, section, textOf(p->arg(0)), valueOf(m_texts, value), weight++);
        if (value.kind == IfcValue::Kind::Typed && (info.value.isDouble() || info.value.isInt()))
          info.unit = m_texts(m_units.forMeasure(value.text().view(), m_table.ref(*p, 3)));
        properties.push_back(std::move(info));
      } else if (p->is("IFCPROPERTYENUMERATEDVALUE") || p->is("IFCPROPERTYLISTVALUE")) {
        std::string joined;
        for (const IfcValue& v : p->arg(2).items())
          joined += (joined.empty() ? "" : ", ") + textOf(v);
        properties.push_back(
            property(m_texts, section, textOf(p->arg(0)), HxRxPropertyVariant(m_texts(joined)), weight++));
      }
    }
  else if (set.is("IFCELEMENTQUANTITY"))
    for (const IfcRecord* q : m_table.refs(set, 5))
      if (q->entity.view().rfind("IFCQUANTITY", 0) == 0) {
        PropertyInfo info = property(m_texts, section, textOf(q->arg(0)), valueOf(m_texts, q->arg(3)), weight++);
        info.unit = m_texts(quantityUnit(*q));
        properties.push_back(std::move(info));
      }
  return properties;
}

// A quantity's own unit, else the project's unit of its kind; a count has none.
std::string PxmTreeBuilder::quantityUnit(const IfcRecord& quantity) const
{
  static const std::pair<const char*, const char*> kinds[] = {{"IFCQUANTITYLENGTH", "LENGTHUNIT"},
                                                              {"IFCQUANTITYAREA", "AREAUNIT"},
                                                              {"IFCQUANTITYVOLUME", "VOLUMEUNIT"},
                                                              {"IFCQUANTITYWEIGHT", "MASSUNIT"},
                                                              {"IFCQUANTITYTIME", "TIMEUNIT"}};
  if (const IfcRecord* own = m_table.ref(quantity, 2))
    return m_units.ofUnit(own);
  for (const auto& [entity, unitType] : kinds)
    if (quantity.is(entity))
      return m_units.ofType(unitType);
  return std::string();
}

void PxmTreeBuilder::addProperties(const IfcRecord& object, HxSkPXMTreeNode& node)
{
  // Every object of a class lists the same ClassName row: it is kept once for the class.
  node.addProperties(m_blocks.shared(
      {property(m_texts, "General", "ClassName", HxRxPropertyVariant(m_texts(className(object))), 0.0f)}));
  // The instance's number lets the native properties of an object that draws nothing (a
  // storey, the project) be read from the file.
  node.addProperty(
      property(m_texts, "General", "Instance", HxRxPropertyVariant(static_cast<std::int64_t>(object.label)), 9.0f),
      &m_pool);
  // Property sets and quantities are what a reader looks for first: every node has its own
  // and its type's, whether or not the other properties are collected.
  const RelationIndex::Range definitions = m_definitions.of(object.label);
  for (std::size_t i = 0; i < definitions.size(); ++i)
    node.addProperties(propertySet(*definitions[i], false));
  const IfcRecord* const type = m_types.first(object.label);
  if (type)
    for (const IfcRecord* set : m_table.refs(*type, 5))
      node.addProperties(propertySet(*set, true));
  if (!m_collect)
    return;
  static const char* const names[] = {"GlobalId", "Name", "Description", "ObjectType"};
  for (std::size_t i = 0; i < 4; ++i)
    if (i != 1 || object.arg(2).kind != IfcValue::Kind::Unset)
      if (const std::string text = textOf(object.arg(i == 0 ? 0 : i + 1)); !text.empty())
        // A GlobalId is its object's own; names, descriptions and object types repeat.
        node.addProperty(property(m_texts, "General", names[i],
                                  HxRxPropertyVariant(i == 0 ? toHxString(text) : m_texts(text)), 1.0f + i));
  // A storey's height above the building's datum, in the file's length unit.
  if (object.is("IFCBUILDINGSTOREY") && object.args.size() > 9 && object.arg(9).kind != IfcValue::Kind::Unset) {
    PropertyInfo elevation = property(m_texts, "General", "Elevation", valueOf(m_texts, object.arg(9)), 5.0f);
    elevation.unit = m_texts(m_units.ofType("LENGTHUNIT"));
    node.addProperty(std::move(elevation));
  }
  if (type) {
    node.addProperty(property(m_texts, "Type", "Name", HxRxPropertyVariant(m_texts(textOf(type->arg(2)))), 0.0f));
    node.addProperty(property(m_texts, "Type", "ClassName", HxRxPropertyVariant(m_texts(className(*type))), 1.0f));
  }
  if (const IfcRecord* const material = m_materials.first(object.label)) {
    // The materials named by the association, through layer and profile sets.
    std::vector<std::string> names;
    std::vector<const IfcRecord*> pending{material};
    std::set<std::uint64_t> seen;
    while (!pending.empty()) {
      const IfcRecord* m = pending.back();
      pending.pop_back();
      if (!seen.insert(m->label).second)
        continue;
      if (m->is("IFCMATERIAL"))
        names.push_back(textOf(m->arg(0)));
      else
        for (std::size_t i = 0; i < m->args.size(); ++i) {
          if (const IfcRecord* r = m_table.ref(*m, i))
            if (r->entity.view().rfind("IFCMATERIAL", 0) == 0)
              pending.push_back(r);
          for (const IfcRecord* r : m_table.refs(*m, i))
            if (r->entity.view().rfind("IFCMATERIAL", 0) == 0)
              pending.push_back(r);
        }
    }
    float weight = 0.0f;
    for (const std::string& name : names)
      node.addProperty(property(m_texts, "Material", "Name", HxRxPropertyVariant(m_texts(name)), weight++));
  }
}

HxSkPXMTreeNodePtr PxmTreeBuilder::makeNode(const IfcRecord& object)
{
  // The class leads the caption: a wall and a slab of the same name stay apart in the tree.
  const std::string name = textOf(object.arg(2));
  const std::string caption = name.empty() ? className(object) : className(object) + " " + name;
  auto node = HxSkPXMTreeNode::create(toHxString(caption), HxRxModelTreeBaseNode::kEntity, &m_pool);
  m_nodes.emplace(object.label, node);
  // The entities are not looked at before the second step: they may still be being drawn.
  if (m_linking)
    if (const auto entity = m_entities.find(object.label); entity != m_entities.end())
      node->linkEntity(entity->second);
  addProperties(object, *node);
  return node;
}

// Depth first with a stack of its own, as deep as the file's nesting. A part may belong to
// several wholes (it gets one node with several parents), but a relation that makes an
// object a part of its own part would make the tree a circle of nodes owning each other:
// that link is left out, and the user is told which two instances it joined.
HxSkPXMTreeNodePtr PxmTreeBuilder::nodeFor(const IfcRecord& top)
{
  if (const auto found = m_nodes.find(top.label); found != m_nodes.end())
    return found->second;
  struct Frame
  {
    const IfcRecord* object;
    HxSkPXMTreeNodePtr node;
    std::size_t next = 0;
  };
  std::vector<Frame> path;
  std::set<std::uint64_t> onPath;
  const auto open = [&](const IfcRecord& object) {
    path.push_back({&object, makeNode(object)});
    onPath.insert(object.label);
  };
  open(top);
  const HxSkPXMTreeNodePtr result = path.back().node;
  while (!path.empty()) {
    Frame& frame = path.back();
    const RelationIndex::Range children = m_children.of(frame.object->label);
    if (frame.next == children.size()) {
      frame.node->shrinkToFit(&m_pool);
      onPath.erase(frame.object->label);
      path.pop_back();
      continue;
    }
    const IfcRecord& child = *children[frame.next++];
    if (onPath.count(child.label)) {
      m_notes.push_back(circleNote(*frame.object, child));
      continue;
    }
    if (const auto found = m_nodes.find(child.label); found != m_nodes.end()) {
      frame.node->addChild(found->second);
      continue;
    }
    const HxSkPXMTreeNodePtr parent = frame.node;
    open(child);
    parent->addChild(path.back().node);
  }
  return result;
}

std::string PxmTreeBuilder::circleNote(const IfcRecord& whole, const IfcRecord& part) const
{
  const auto named = [](const IfcRecord& r) { return "#" + std::to_string(r.label) + " (" + className(r) + ")"; };
  return "The source-model tree leaves out the link that makes " + named(part) + " a part of " + named(whole) + ": " +
         named(part) + " already holds " + named(whole) + ", and the link would make the tree a circle.";
}

HxSkPXMTreeNodePtr PxmTreeBuilder::buildStructure(const HxString& fileCaption,
                                                  const std::function<void()>& propertiesRead)
{
  readPropertySets();
  if (propertiesRead)
    propertiesRead();
  auto root = HxSkPXMTreeNode::create(fileCaption, HxRxModelTreeBaseNode::kDatabase);
  for (const IfcRecord& r : m_table.records())
    if (r.is("IFCPROJECT"))
      root->addChild(nodeFor(r));
  return root;
}

void PxmTreeBuilder::readPropertySets()
{
  for (const auto& [object, definition] : m_definitions.entries())
    propertySet(*definition, false);
  for (const auto& [object, type] : m_types.entries())
    for (const IfcRecord* set : m_table.refs(*type, 5))
      propertySet(*set, true);
}

void PxmTreeBuilder::linkEntities(const HxSkPXMTreeNodePtr& root, const HxSkModelId& model)
{
  root->setLinkedModel(model);
  // Nodes and entities are both in label order: one walk through the two pairs them.
  std::vector<std::uint64_t> unplaced;
  auto node = m_nodes.begin();
  for (const auto& [label, entity] : m_entities) {
    while (node != m_nodes.end() && node->first < label)
      ++node;
    if (node != m_nodes.end() && node->first == label)
      node->second->linkEntity(entity);
    else
      unplaced.push_back(label);
  }
  m_linking = true;
  // Drawn products that no relation places still get a node, unless one made for a product
  // before them made theirs.
  for (const std::uint64_t label : unplaced)
    if (!m_nodes.count(label))
      if (const IfcRecord* r = m_table.find(label))
        root->addChild(nodeFor(*r));
}

} // namespace ifcimport
