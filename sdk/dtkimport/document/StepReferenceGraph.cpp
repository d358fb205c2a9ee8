#include "document/StepReferenceGraph.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_GTool.hxx>
#include <Interface_GeneralModule.hxx>
#include <Interface_ReportEntity.hxx>
#include <StepData_SelectType.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_UndefinedEntity.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_Representation.hxx>
#include <StepShape_BrepWithVoids.hxx>
#include <StepShape_ConnectedEdgeSet.hxx>
#include <StepShape_ConnectedFaceSet.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_EdgeBasedWireframeModel.hxx>
#include <StepShape_FaceBasedSurfaceModel.hxx>
#include <StepShape_GeometricSet.hxx>
#include <StepShape_HArray1OfConnectedEdgeSet.hxx>
#include <StepShape_HArray1OfConnectedFaceSet.hxx>
#include <StepShape_HArray1OfEdge.hxx>
#include <StepShape_HArray1OfFace.hxx>
#include <StepShape_HArray1OfGeometricSetSelect.hxx>
#include <StepShape_HArray1OfOrientedClosedShell.hxx>
#include <StepShape_HArray1OfShell.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <StepVisual_HArray1OfInvisibleItem.hxx>
#include <StepVisual_HArray1OfLayeredItem.hxx>
#include <StepVisual_Invisibility.hxx>
#include <StepVisual_PresentationLayerAssignment.hxx>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace dtkimport {
namespace {

using Index = std::uint32_t; // a record's entity number less one
constexpr Index kUnseen = UINT32_MAX;
// Cycles and chains named one by one; past them, one line counts the rest.
constexpr std::size_t kMostNamed = 20;
// Records a message lists of a cycle or a chain.
constexpr std::size_t kMostListed = 8;

enum class Fate : std::uint8_t
{
  Kept,
  PlacesItself, // a usage that places a product inside itself
  OnCycle,
  TooDeep, // heads a chain past the bound, all of whose records below it are kept
  RestsOn, // names a record left out
};

// ---- Sets whose items stand alone -----------------------------------------------------

const Standard_Transient* entityOf(const StepData_SelectType& select)
{
  return select.Value().get();
}

template <typename T>
const Standard_Transient* entityOf(const opencascade::handle<T>& item)
{
  return item.get();
}

// What is done with the items of a set: listed, or those not kept taken out of it.
struct SetVisit
{
  std::vector<const Standard_Transient*>* items = nullptr;
  const std::function<bool(const Standard_Transient*)>* kept = nullptr;
};

template <typename Holder, typename Array>
bool visitSet(const Handle(Standard_Transient) & entity, Handle(Array) (Holder::*get)() const,
              void (Holder::*set)(const Handle(Array) &), const SetVisit& visit)
{
  const Handle(Holder) holder = Handle(Holder)::DownCast(entity);
  if (holder.IsNull())
    return false;
  const Handle(Array) items = (holder.get()->*get)();
  if (items.IsNull())
    return true;
  if (visit.items)
    for (int i = items->Lower(); i <= items->Upper(); ++i)
      visit.items->push_back(entityOf(items->Value(i)));
  if (!visit.kept)
    return true;
  int kept = 0;
  for (int i = items->Lower(); i <= items->Upper(); ++i)
    kept += (*visit.kept)(entityOf(items->Value(i))) ? 1 : 0;
  if (kept == items->Length() || kept == 0)
    return true;
  const Handle(Array) fewer = new Array(1, kept);
  int at = 1;
  for (int i = items->Lower(); i <= items->Upper(); ++i)
    if ((*visit.kept)(entityOf(items->Value(i))))
      fewer->SetValue(at++, items->Value(i));
  (holder.get()->*set)(fewer);
  return true;
}

// The sets of the entity, if it holds one; false when it holds none.
bool visitSets(const Handle(Standard_Transient) & entity, const SetVisit& visit)
{
  return visitSet(entity, &StepRepr_Representation::Items, &StepRepr_Representation::SetItems, visit) ||
         visitSet(entity, &StepShape_ConnectedFaceSet::CfsFaces, &StepShape_ConnectedFaceSet::SetCfsFaces, visit) ||
         visitSet(entity, &StepShape_ShellBasedSurfaceModel::SbsmBoundary,
                  &StepShape_ShellBasedSurfaceModel::SetSbsmBoundary, visit) ||
         visitSet(entity, &StepShape_FaceBasedSurfaceModel::FbsmFaces, &StepShape_FaceBasedSurfaceModel::SetFbsmFaces,
                  visit) ||
         visitSet(entity, &StepShape_BrepWithVoids::Voids, &StepShape_BrepWithVoids::SetVoids, visit) ||
         visitSet(entity, &StepShape_GeometricSet::Elements, &StepShape_GeometricSet::SetElements, visit) ||
         visitSet(entity, &StepShape_EdgeBasedWireframeModel::EbwmBoundary,
                  &StepShape_EdgeBasedWireframeModel::SetEbwmBoundary, visit) ||
         visitSet(entity, &StepShape_ConnectedEdgeSet::CesEdges, &StepShape_ConnectedEdgeSet::SetCesEdges, visit) ||
         visitSet(entity, &StepVisual_PresentationLayerAssignment::AssignedItems,
                  &StepVisual_PresentationLayerAssignment::SetAssignedItems, visit) ||
         visitSet(entity, &StepVisual_Invisibility::InvisibleItems, &StepVisual_Invisibility::SetInvisibleItems, visit);
}

// ---- The graph --------------------------------------------------------------------------

// The records each record names, as Open CASCADE's own graph of the model lists them, in
// one array.
struct References
{
  std::vector<std::size_t> first; // per record, and one past the last
  std::vector<Index> to;

  std::size_t begin(Index v) const { return first[v]; }
  std::size_t end(Index v) const { return first[v + 1]; }
};

References referencesOf(const Handle(StepData_StepModel) & model)
{
  References refs;
  const int count = model->NbEntities();
  refs.first.reserve(std::size_t(count) + 1);
  refs.to.reserve(2 * std::size_t(count));
  const Handle(Interface_GTool) tool = model->GTool();
  // The module that lists what an entity of each type names, asked once per type.
  struct Lister
  {
    Handle(Interface_GeneralModule) module;
    Standard_Integer kind = 0;
  };
  std::unordered_map<const Standard_Type*, Lister> listers;
  for (int n = 1; n <= count; ++n) {
    refs.first.push_back(refs.to.size());
    Handle(Standard_Transient) entity = model->Value(n);
    // A record that did not read as its type keeps what it names in its literal content.
    if (model->IsRedefinedContent(n))
      entity = model->ReportEntity(n)->Content();
    if (tool.IsNull() || entity.IsNull())
      continue;
    const auto [found, added] = listers.try_emplace(entity->DynamicType().get());
    Lister& lister = found->second;
    if (added && !tool->Select(entity, lister.module, lister.kind))
      lister.module.Nullify();
    if (lister.module.IsNull())
      continue;
    Interface_EntityIterator named;
    lister.module->FillShared(model, lister.kind, entity, named);
    for (named.Start(); named.More(); named.Next())
      if (const int to = model->Number(named.Value()); to > 0)
        refs.to.push_back(Index(to - 1));
  }
  refs.first.push_back(refs.to.size());
  return refs;
}

// "TRIMMED_CURVE": the type as the schema spells it.
std::string typeText(const Handle(Standard_Transient) & entity)
{
  if (const Handle(StepData_UndefinedEntity) undefined = Handle(StepData_UndefinedEntity)::DownCast(entity);
      !undefined.IsNull())
    return undefined->StepType();
  std::string name = entity->DynamicType()->Name();
  name.erase(0, name.find('_') + 1);
  // OffsetCurve3d -> OFFSET_CURVE_3D, Axis2Placement3d -> AXIS2_PLACEMENT_3D.
  std::string type;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool dimension = std::isdigit(c) && i + 1 < name.size() && name[i + 1] == 'd';
    if (!type.empty() && (std::isupper(c) || dimension))
      type += '_';
    type += char(std::toupper(c));
  }
  return type;
}

// ---- Products placed inside themselves -------------------------------------------------

// The records that name each record, in the order of their numbers, as Open CASCADE's graph
// of the model lists them.
References sharingsOf(const References& refs)
{
  References sharings;
  const std::size_t count = refs.first.size() - 1;
  sharings.first.assign(count + 1, 0);
  for (const Index to : refs.to)
    ++sharings.first[to + 1];
  for (std::size_t v = 0; v < count; ++v)
    sharings.first[v + 1] += sharings.first[v];
  sharings.to.resize(refs.to.size());
  std::vector<std::size_t> next(sharings.first.begin(), sharings.first.end() - 1);
  for (Index v = 0; v < count; ++v)
    for (std::size_t e = refs.begin(v); e < refs.end(v); ++e)
      sharings.to[next[refs.to[e]]++] = v;
  return sharings;
}

// Open CASCADE's assembly transfer reads a product definition by reading first each usage
// that places a product in it, and a usage by reading the product it places, as the link
// between the two shapes (a context dependent shape representation) gives it: a usage whose
// product holds it again runs the transfer out of stack. The pre-check finds such usages in
// the text; these are those of the model it read, whatever way the text spells them.
class UsageCycles
{
public:
  UsageCycles(const Handle(StepData_StepModel) & model, const References& refs) : m_model(model), m_refs(refs) {}

  // The usages that close a cycle, each with what it places.
  std::vector<std::pair<Index, std::string>> find(const std::function<std::size_t(int)>& lineOf);

private:
  Handle(Standard_Transient) entity(Index v) const { return m_model->Value(int(v) + 1); }
  Index indexOf(const Handle(Standard_Transient) & e) const
  {
    const int n = e.IsNull() ? 0 : m_model->Number(e);
    return n > 0 ? Index(n - 1) : kUnseen;
  }
  Handle(StepBasic_ProductDefinition)
      definitionUsing(const Handle(StepRepr_Representation) & representation, bool exactly) const;
  Handle(StepBasic_ProductDefinition) placedBy(Index usage) const;
  bool reverses(const Handle(StepShape_ContextDependentShapeRepresentation) & link) const;
  std::string productText(Index definition, const std::function<std::size_t(int)>& lineOf) const;

  const Handle(StepData_StepModel) & m_model;
  const References& m_refs;
  References m_sharings;
};

Handle(StepBasic_ProductDefinition) definitionOf(const Handle(StepShape_ShapeDefinitionRepresentation) & sdr)
{
  const Handle(StepRepr_PropertyDefinition) property = sdr->Definition().PropertyDefinition();
  return property.IsNull() ? Handle(StepBasic_ProductDefinition)() : property->Definition().ProductDefinition();
}

// The product definition whose shape the representation is: of the first shape definition
// representation that names it (of that type exactly, where asked, as the check of a link's
// direction asks).
Handle(StepBasic_ProductDefinition) UsageCycles::definitionUsing(const Handle(StepRepr_Representation) & representation,
                                                                 bool exactly) const
{
  const Index rep = indexOf(representation);
  if (rep == kUnseen)
    return nullptr;
  for (std::size_t e = m_sharings.begin(rep); e < m_sharings.end(rep); ++e) {
    const Handle(Standard_Transient) user = entity(m_sharings.to[e]);
    if (exactly && user->DynamicType() != STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation))
      continue;
    const Handle(StepShape_ShapeDefinitionRepresentation) sdr =
        Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(user);
    if (sdr.IsNull() || sdr->UsedRepresentation() != representation)
      continue;
    if (const Handle(StepBasic_ProductDefinition) definition = definitionOf(sdr); !definition.IsNull())
      return definition;
  }
  return nullptr;
}

// Whether the link names the placed product's representation second: Open CASCADE then
// reads the usage's products the other way round.
bool UsageCycles::reverses(const Handle(StepShape_ContextDependentShapeRepresentation) & link) const
{
  const Handle(StepRepr_ProductDefinitionShape) shape = link->RepresentedProductRelation();
  const Handle(StepRepr_RepresentationRelationship) relation = link->RepresentationRelation();
  if (shape.IsNull() || relation.IsNull())
    return false;
  const Handle(StepRepr_NextAssemblyUsageOccurrence) usage =
      Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(shape->Definition().ProductDefinitionRelationship());
  if (usage.IsNull() || relation->Rep1().IsNull() || relation->Rep2().IsNull())
    return false;
  const Handle(StepBasic_ProductDefinition) first = definitionUsing(relation->Rep1(), true);
  const Handle(StepBasic_ProductDefinition) second = definitionUsing(relation->Rep2(), true);
  if (first == usage->RelatedProductDefinition() && second == usage->RelatingProductDefinition())
    return false;
  return second == usage->RelatedProductDefinition() && first == usage->RelatingProductDefinition();
}

// The product definition Open CASCADE reads as the one the usage places; null where it reads
// none.
Handle(StepBasic_ProductDefinition) UsageCycles::placedBy(Index usage) const
{
  for (std::size_t e = m_sharings.begin(usage); e < m_sharings.end(usage); ++e) {
    const Index shape = m_sharings.to[e];
    if (Handle(StepRepr_ProductDefinitionShape)::DownCast(entity(shape)).IsNull())
      continue;
    for (std::size_t f = m_sharings.begin(shape); f < m_sharings.end(shape); ++f) {
      const Handle(StepShape_ContextDependentShapeRepresentation) link =
          Handle(StepShape_ContextDependentShapeRepresentation)::DownCast(entity(m_sharings.to[f]));
      if (link.IsNull() || link->RepresentationRelation().IsNull())
        continue;
      const Handle(StepRepr_RepresentationRelationship) relation = link->RepresentationRelation();
      const Handle(StepRepr_Representation) placed = reverses(link) ? relation->Rep2() : relation->Rep1();
      const Index rep = indexOf(placed);
      for (std::size_t g = rep == kUnseen ? 0 : m_sharings.begin(rep); rep != kUnseen && g < m_sharings.end(rep); ++g) {
        const Handle(StepShape_ShapeDefinitionRepresentation) sdr =
            Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(entity(m_sharings.to[g]));
        if (sdr.IsNull())
          continue;
        const Index definitionShape = indexOf(sdr->Definition().PropertyDefinition());
        if (definitionShape == kUnseen ||
            Handle(StepRepr_ProductDefinitionShape)::DownCast(entity(definitionShape)).IsNull())
          continue;
        for (std::size_t h = m_refs.begin(definitionShape); h < m_refs.end(definitionShape); ++h)
          if (const Handle(StepBasic_ProductDefinition) definition =
                  Handle(StepBasic_ProductDefinition)::DownCast(entity(m_refs.to[h]));
              !definition.IsNull())
            return definition;
      }
    }
  }
  return nullptr;
}

std::string UsageCycles::productText(Index definition, const std::function<std::size_t(int)>& lineOf) const
{
  const int ident = m_model->IdentLabel(entity(definition));
  std::string text = "product definition #" + std::to_string(ident);
  if (const std::size_t line = lineOf ? lineOf(ident) : 0; line > 0)
    text += " at line " + std::to_string(line);
  const Handle(StepBasic_ProductDefinition) pd = Handle(StepBasic_ProductDefinition)::DownCast(entity(definition));
  const Handle(StepBasic_ProductDefinitionFormation) formation = pd.IsNull() ? nullptr : pd->Formation();
  const Handle(StepBasic_Product) product = formation.IsNull() ? nullptr : formation->OfProduct();
  if (product.IsNull() || product->Id().IsNull() || product->Id()->IsEmpty())
    return "the " + text;
  return "\"" + std::string(product->Id()->ToCString()) + "\" (" + text + ")";
}

std::vector<std::pair<Index, std::string>> UsageCycles::find(const std::function<std::size_t(int)>& lineOf)
{
  struct Use
  {
    Index usage, placed;
  };
  std::unordered_map<Index, std::vector<Use>> uses; // product definition -> what it places
  for (Index v = 0; v < m_refs.first.size() - 1; ++v) {
    const Handle(StepRepr_NextAssemblyUsageOccurrence) usage =
        Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity(v));
    if (usage.IsNull())
      continue;
    if (m_sharings.first.empty())
      m_sharings = sharingsOf(m_refs);
    const Index holder = indexOf(usage->RelatingProductDefinition());
    const Index placed = indexOf(placedBy(v));
    if (holder != kUnseen && placed != kUnseen)
      uses[holder].push_back({v, placed});
  }
  // Depth first from each product, with a stack of its own: a use of a product still on the
  // path closes a cycle.
  enum class State
  {
    Unseen,
    OnPath,
    Done
  };
  std::unordered_map<Index, State> state;
  std::vector<std::pair<Index, std::string>> cycles;
  for (const auto& root : uses) {
    if (state[root.first] != State::Unseen)
      continue;
    std::vector<std::pair<Index, std::size_t>> path{{root.first, 0}};
    state[root.first] = State::OnPath;
    while (!path.empty()) {
      auto& [definition, next] = path.back();
      const auto found = uses.find(definition);
      if (found == uses.end() || next == found->second.size()) {
        state[definition] = State::Done;
        path.pop_back();
        continue;
      }
      const Use use = found->second[next++];
      State& placed = state[use.placed];
      if (placed == State::OnPath) {
        const int ident = m_model->IdentLabel(entity(use.usage));
        std::string text = "the NEXT_ASSEMBLY_USAGE_OCCURRENCE #" + std::to_string(ident);
        if (const std::size_t line = lineOf ? lineOf(ident) : 0; line > 0)
          text += " at line " + std::to_string(line);
        cycles.emplace_back(use.usage, text + " places " + productText(use.placed, lineOf) +
                                           (use.placed == definition ? " inside itself" : ", which holds it"));
      } else if (placed == State::Unseen) {
        placed = State::OnPath;
        path.emplace_back(use.placed, 0);
      }
    }
  }
  return cycles;
}

// Finds the records to leave out: Tarjan's strongly connected components, walked with a
// stack of its own. A component is settled once every record it names outside itself is,
// so that whether a record is kept, and the depth of what it names, are known as it settles.
class Walk
{
public:
  Walk(const Handle(StepData_StepModel) & model, std::size_t deepest)
      : m_model(model), m_refs(referencesOf(model)), m_deepest(deepest)
  {
    const std::size_t count = m_refs.first.size() - 1;
    m_order.assign(count, kUnseen);
    m_low.assign(count, 0);
    m_height.assign(count, 0);
    m_cause.assign(count, kUnseen);
    m_component.assign(count, kUnseen);
    m_fate.assign(count, Fate::Kept);
    m_onStack.assign(count, false);
  }

  void run(const std::function<std::size_t(int)>& lineOf)
  {
    for (auto& [usage, text] : UsageCycles(m_model, m_refs).find(lineOf)) {
      m_fate[usage] = Fate::PlacesItself;
      m_cause[usage] = usage;
      m_said.emplace(usage, std::move(text));
    }
    for (Index v = 0; v + 1 < m_refs.first.size(); ++v)
      if (m_order[v] == kUnseen)
        visitFrom(v);
  }

  std::vector<std::string> leaveOut(const std::function<std::size_t(int)>& lineOf);

private:
  void visitFrom(Index root);
  void settle(const std::vector<Index>& component);
  void settleAlone(Index v);
  std::vector<Index> setItems(Index v) const;
  Index indexOf(const Standard_Transient* entity) const
  {
    const int n = entity ? m_model->Number(Handle(Standard_Transient)(const_cast<Standard_Transient*>(entity))) : 0;
    return n > 0 ? Index(n - 1) : kUnseen;
  }
  bool kept(Index v) const { return v == kUnseen || m_fate[v] == Fate::Kept; }
  std::string recordText(Index v) const;
  std::vector<Index> cycleFrom(Index start) const;
  std::vector<Index> chainFrom(Index start) const;
  std::string said(Index named, const std::function<std::size_t(int)>& lineOf,
                   const std::map<Index, std::size_t>& followers) const;

  const Handle(StepData_StepModel) & m_model;
  References m_refs;
  std::size_t m_deepest;
  std::vector<Index> m_order, m_low;
  std::vector<Index> m_height; // records in the longest chain the record heads, itself counted
  std::vector<Index> m_cause;  // the record named as the reason it is left out
  std::vector<Index> m_component;
  std::vector<Fate> m_fate;
  std::vector<bool> m_onStack;
  std::vector<Index> m_named;                    // cycles (by their first record) and chains left out
  std::vector<Index> m_thinned;                  // kept sets that lose items
  std::unordered_map<Index, std::string> m_said; // usages left out, what they place
  Index m_components = 0;
  Index m_counter = 0; // records met so far, in the order met
};

void Walk::visitFrom(Index root)
{
  struct Frame
  {
    Index v;
    std::size_t next;
  };
  std::vector<Frame> frames{{root, m_refs.begin(root)}};
  std::vector<Index> stack{root};
  m_order[root] = m_low[root] = m_counter++;
  m_onStack[root] = true;
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const Index v = frame.v;
    if (frame.next < m_refs.end(v)) {
      const Index w = m_refs.to[frame.next++];
      if (m_order[w] == kUnseen) {
        m_order[w] = m_low[w] = m_counter++;
        m_onStack[w] = true;
        stack.push_back(w);
        frames.push_back({w, m_refs.begin(w)});
      } else if (m_onStack[w]) {
        m_low[v] = std::min(m_low[v], m_order[w]);
      }
      continue;
    }
    frames.pop_back();
    if (!frames.empty())
      m_low[frames.back().v] = std::min(m_low[frames.back().v], m_low[v]);
    if (m_low[v] != m_order[v])
      continue;
    std::vector<Index> component;
    Index w;
    do {
      w = stack.back();
      stack.pop_back();
      m_onStack[w] = false;
      component.push_back(w);
    } while (w != v);
    settle(component);
  }
}

void Walk::settle(const std::vector<Index>& component)
{
  const Index v = component.front();
  const bool namesItself =
      std::find(m_refs.to.begin() + std::ptrdiff_t(m_refs.begin(v)), m_refs.to.begin() + std::ptrdiff_t(m_refs.end(v)),
                v) != m_refs.to.begin() + std::ptrdiff_t(m_refs.end(v));
  if (component.size() == 1 && !namesItself) {
    if (m_fate[v] == Fate::PlacesItself)
      m_named.push_back(v);
    else
      settleAlone(v);
    return;
  }
  // The cycle is named by its first record in the file.
  const Index first = *std::min_element(component.begin(), component.end());
  for (const Index member : component) {
    m_fate[member] = Fate::OnCycle;
    m_cause[member] = first;
    m_component[member] = m_components;
  }
  ++m_components;
  m_named.push_back(first);
}

std::vector<Index> Walk::setItems(Index v) const
{
  std::vector<const Standard_Transient*> entities;
  SetVisit visit;
  visit.items = &entities;
  std::vector<Index> items;
  if (!visitSets(m_model->Value(int(v) + 1), visit))
    return items;
  for (const Standard_Transient* entity : entities)
    if (const Index item = indexOf(entity); item != kUnseen)
      items.push_back(item);
  std::sort(items.begin(), items.end());
  return items;
}

void Walk::settleAlone(Index v)
{
  std::vector<Index> items;
  bool itemsAsked = false;
  bool thinned = false;
  Index height = 0;
  for (std::size_t e = m_refs.begin(v); e < m_refs.end(v); ++e) {
    const Index w = m_refs.to[e];
    if (kept(w)) {
      height = std::max(height, m_height[w]);
      continue;
    }
    if (!itemsAsked) {
      items = setItems(v);
      itemsAsked = true;
    }
    if (std::binary_search(items.begin(), items.end(), w)) {
      thinned = true;
      continue;
    }
    m_fate[v] = Fate::RestsOn;
    m_cause[v] = m_cause[w];
    return;
  }
  if (thinned) {
    const auto left = std::find_if(items.begin(), items.end(), [&](Index item) { return kept(item); });
    if (left == items.end()) {
      m_fate[v] = Fate::RestsOn;
      m_cause[v] = m_cause[items.front()];
      return;
    }
    m_thinned.push_back(v);
  }
  m_height[v] = height + 1;
  if (m_height[v] > m_deepest) {
    m_fate[v] = Fate::TooDeep;
    m_cause[v] = v;
    m_named.push_back(v);
  }
}

std::string Walk::recordText(Index v) const
{
  return "#" + std::to_string(m_model->IdentLabel(m_model->Value(int(v) + 1))) + " " +
         typeText(m_model->Value(int(v) + 1));
}

// The records of a cycle from its first back to it, found breadth first among the records of
// its component.
std::vector<Index> Walk::cycleFrom(Index start) const
{
  std::unordered_map<Index, Index> cameFrom{{start, kUnseen}};
  std::vector<Index> queue{start};
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const Index v = queue[at];
    for (std::size_t e = m_refs.begin(v); e < m_refs.end(v); ++e) {
      const Index w = m_refs.to[e];
      if (w == start) {
        std::vector<Index> cycle;
        for (Index u = v; u != kUnseen; u = cameFrom.at(u))
          cycle.push_back(u);
        std::reverse(cycle.begin(), cycle.end());
        return cycle;
      }
      if (m_component[w] == m_component[start] && cameFrom.emplace(w, v).second)
        queue.push_back(w);
    }
  }
  return {start};
}

// The records of the deepest chain down from a record left out for its depth: each names
// the kept record below it that heads the longest chain.
std::vector<Index> Walk::chainFrom(Index start) const
{
  std::vector<Index> chain{start};
  for (Index v = start; chain.size() < kMostListed;) {
    Index deepest = kUnseen;
    for (std::size_t e = m_refs.begin(v); e < m_refs.end(v); ++e)
      if (const Index w = m_refs.to[e]; kept(w) && (deepest == kUnseen || m_height[w] > m_height[deepest]))
        deepest = w;
    if (deepest == kUnseen)
      break;
    chain.push_back(v = deepest);
  }
  return chain;
}

std::string Walk::said(Index named, const std::function<std::size_t(int)>& lineOf,
                       const std::map<Index, std::size_t>& followers) const
{
  const Handle(Standard_Transient) entity = m_model->Value(int(named) + 1);
  const int ident = m_model->IdentLabel(entity);
  std::string text = "the " + typeText(entity) + " #" + std::to_string(ident);
  if (const std::size_t line = lineOf ? lineOf(ident) : 0; line > 0)
    text += " at line " + std::to_string(line);
  const bool onCycle = m_fate[named] == Fate::OnCycle;
  const std::vector<Index> records = onCycle                          ? cycleFrom(named)
                                     : m_fate[named] == Fate::TooDeep ? chainFrom(named)
                                                                      : std::vector<Index>();
  std::string listed;
  for (std::size_t i = 0; i < records.size() && i < kMostListed; ++i)
    listed += recordText(records[i]) + ", ";
  if (m_fate[named] == Fate::PlacesItself) {
    text = m_said.at(named);
  } else if (onCycle) {
    if (records.size() > kMostListed)
      listed += "... " + std::to_string(records.size() - kMostListed) + " more, ";
    text += " comes back to itself through the records it names (" + listed + "#" + std::to_string(ident) + " again)";
  } else {
    text += " heads a chain of records more than " + std::to_string(m_deepest) + " deep (" + listed +
            "...), deeper than Open CASCADE's reading can follow";
  }
  const auto found = followers.find(named);
  const std::size_t others = found == followers.end() ? 0 : found->second;
  text += "; it is left out";
  if (others > 0)
    text += ", with the " + std::to_string(others) + (others == 1 ? " record" : " records") +
            " that name it, directly or through others";
  return text;
}

std::vector<std::string> Walk::leaveOut(const std::function<std::size_t(int)>& lineOf)
{
  std::vector<std::string> warnings;
  if (m_named.empty())
    return warnings;
  // How many records go with each one named, the others of its cycle counted.
  std::map<Index, std::size_t> followers;
  for (Index v = 0; v < m_fate.size(); ++v)
    if (m_fate[v] != Fate::Kept && m_cause[v] != v)
      ++followers[m_cause[v]];
  std::sort(m_named.begin(), m_named.end());
  for (std::size_t i = 0; i < m_named.size() && i < kMostNamed; ++i)
    warnings.push_back(said(m_named[i], lineOf, followers));
  if (m_named.size() > kMostNamed) {
    std::size_t more = 0;
    for (std::size_t i = kMostNamed; i < m_named.size(); ++i) {
      const auto found = followers.find(m_named[i]);
      more += 1 + (found == followers.end() ? 0 : found->second);
    }
    warnings.push_back(std::to_string(m_named.size() - kMostNamed) +
                       " more records that come back to themselves or head chains too deep are left out, with " +
                       "those that name them (" + std::to_string(more) + " records in all)");
  }
  // Sets first, while every record they name is still what it was.
  const std::function<bool(const Standard_Transient*)> keep = [this](const Standard_Transient* item) {
    return kept(indexOf(item));
  };
  SetVisit thin;
  thin.kept = &keep;
  for (const Index v : m_thinned)
    visitSets(m_model->Value(int(v) + 1), thin);
  for (Index v = 0; v < m_fate.size(); ++v)
    if (m_fate[v] != Fate::Kept) {
      m_model->ClearReportEntity(int(v) + 1);
      m_model->ReplaceEntity(int(v) + 1, new StepData_UndefinedEntity);
    }
  return warnings;
}

} // namespace

std::vector<std::string> leaveOutUnboundedReferences(const Handle(StepData_StepModel) & model,
                                                     const std::function<std::size_t(int)>& lineOf, std::size_t deepest)
{
  if (model.IsNull() || model->NbEntities() == 0)
    return {};
  Walk walk(model, deepest);
  walk.run(lineOf);
  return walk.leaveOut(lineOf);
}

} // namespace dtkimport
