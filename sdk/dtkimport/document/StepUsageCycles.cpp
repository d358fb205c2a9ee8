/*
 * Finds the assembly usages that make a product contain itself, by looking for cycles in the graph
 * of which product definition places which. To build the graph, placedBy follows the records
 * around a usage to the product definition it places, with reverses settling which side of the
 * relationship that is. find then searches the graph depth first and words a message for a usage
 * that closes a loop. The lookups depend on the backward references in m_sharings, which find
 * makes before it calls them.
 */
#include "document/StepUsageCycles.h"

#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>

#include <unordered_map>

namespace dtkimport {
namespace {

using Index = StepReferences::Index;
// Marks a null handle or an entity that the model does not number. It is no valid argument for
// begin or end of a StepReferences, and it is unrelated to State::Unseen in find.
constexpr Index kUnseen = StepReferences::kNone;

// The usages of a model as Open CASCADE's assembly transfer reads them.
class UsageCycles
{
public:
  UsageCycles(const Handle(StepData_StepModel) & model, const StepReferences& refs) : m_model(model), m_refs(refs) {}

  // The usages that close a cycle, each with what it places.
  std::vector<std::pair<Index, std::string>> find(const std::function<std::size_t(int)>& lineOf);

private:
  // Entity numbers start at 1 and indices at 0; this method and indexOf convert between them and
  // must stay each other's inverse.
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
  const StepReferences& m_refs;
  // Empty until find meets the first usage. definitionUsing, reverses and placedBy rely on it and
  // must not be called earlier.
  StepReferences m_sharings;
};

Handle(StepBasic_ProductDefinition) definitionOf(const Handle(StepShape_ShapeDefinitionRepresentation) & sdr)
{
  // Either step may give null: the representation may define something other than a property, and
  // the property may belong to something other than a product definition.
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
    // m_sharings lists whatever names the representation through any attribute, so the record must
    // also have it as the representation it uses.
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
  // The straight order is tested first, so a usage with the same product on both sides, where both
  // orders fit, does not count as reversed.
  if (first == usage->RelatedProductDefinition() && second == usage->RelatingProductDefinition())
    return false;
  return second == usage->RelatedProductDefinition() && first == usage->RelatingProductDefinition();
}

// The product definition Open CASCADE reads as the one the usage places; null where it reads
// none.
Handle(StepBasic_ProductDefinition) UsageCycles::placedBy(Index usage) const
{
  // Climbs from the usage to the shape that describes it and to the link that represents that
  // shape, then from the placed representation to the shape definition that names it. The first
  // chain that reaches a product definition decides. If none does, the result is null, with no
  // fallback to the usage's own related product.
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
      // The tests for kUnseen skip the loop for a null or unnumbered representation, which has no
      // range in the offsets.
      for (std::size_t g = rep == kUnseen ? 0 : m_sharings.begin(rep); rep != kUnseen && g < m_sharings.end(rep); ++g) {
        const Handle(StepShape_ShapeDefinitionRepresentation) sdr =
            Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(entity(m_sharings.to[g]));
        if (sdr.IsNull())
          continue;
        const Index definitionShape = indexOf(sdr->Definition().PropertyDefinition());
        if (definitionShape == kUnseen ||
            Handle(StepRepr_ProductDefinitionShape)::DownCast(entity(definitionShape)).IsNull())
          continue;
        // Takes the first product definition among the records this shape names. A shape that
        // names none lets the outer loops go on to the next candidate.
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
  // This is the number written after '#' in the file, which can differ from the entity number that
  // the indices are based on.
  const int ident = m_model->IdentLabel(entity(definition));
  std::string text = "product definition #" + std::to_string(ident);
  // lineOf may be an empty function or answer 0; either way the text goes without a line.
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
  for (Index v = 0; v < m_refs.count(); ++v) {
    const Handle(StepRepr_NextAssemblyUsageOccurrence) usage =
        Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity(v));
    if (usage.IsNull())
      continue;
    // Made at the first usage, so a model without assemblies is spared the work, and before
    // placedBy, which reads it. reversed gives at least one offset, so this happens once.
    if (m_sharings.first.empty())
      m_sharings = m_refs.reversed();
    const Index holder = indexOf(usage->RelatingProductDefinition());
    const Index placed = indexOf(placedBy(v));
    // A usage with a side that leads to no product definition cannot be followed and stays out of
    // the graph.
    if (holder != kUnseen && placed != kUnseen)
      uses[holder].push_back({v, placed});
  }
  // Depth first from each product, with a stack of its own: a use of a product still on the
  // path closes a cycle.
  enum class State
  {
    // This must stay the first enumerator: state[...] creates a missing entry with the value zero,
    // which has to mean not yet visited.
    Unseen,
    OnPath,
    Done
  };
  std::unordered_map<Index, State> state;
  std::vector<std::pair<Index, std::string>> cycles;
  for (const auto& root : uses) {
    if (state[root.first] != State::Unseen)
      continue;
    // Each entry is a product definition and the position of its next use, so a product resumes
    // where it stopped once the one it placed is popped.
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
      // If A places B and B places A, a search from A reports B's usage of A, while one from B
      // would report A's usage of B; the root decides which usage is named. A product reached
      // again by a separate way is Done by then and closes no cycle.
      if (placed == State::OnPath) {
        const int ident = m_model->IdentLabel(entity(use.usage));
        std::string text = "the NEXT_ASSEMBLY_USAGE_OCCURRENCE #" + std::to_string(ident);
        if (const std::size_t line = lineOf ? lineOf(ident) : 0; line > 0)
          text += " at line " + std::to_string(line);
        cycles.emplace_back(use.usage, text + " places " + productText(use.placed, lineOf) +
                                           (use.placed == definition ? " inside itself" : ", which holds it"));
      } else if (placed == State::Unseen) {
        placed = State::OnPath;
        // Growing the path may move its entries, so definition and next must not be used after
        // this call.
        path.emplace_back(use.placed, 0);
      }
    }
  }
  return cycles;
}

} // namespace

std::vector<std::pair<StepReferences::Index, std::string>>
usagesPlacingThemselves(const Handle(StepData_StepModel) & model, const StepReferences& refs,
                        const std::function<std::size_t(int)>& lineOf)
{
  // The temporary object only refers to model and refs, which is enough for this one call. refs
  // must have been made from the same model, because its indices are that model's entity numbers
  // less one.
  return UsageCycles(model, refs).find(lineOf);
}

} // namespace dtkimport
