#include "document/StepReferenceGraph.h"

#include "document/StepItemSets.h"
#include "document/StepReferences.h"
#include "document/StepUsageCycles.h"

#include <StepData_UndefinedEntity.hxx>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace dtkimport {
namespace {

using Index = StepReferences::Index; // a record's entity number less one
constexpr Index kUnseen = StepReferences::kNone;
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

// Finds the records to leave out: Tarjan's strongly connected components, walked with a
// stack of its own. A component is settled once every record it names outside itself is,
// so that whether a record is kept, and the depth of what it names, are known as it settles.
class Walk
{
public:
  Walk(const Handle(StepData_StepModel) & model, std::size_t deepest)
      : m_model(model), m_refs(StepReferences::of(model)), m_deepest(deepest)
  {
    const std::size_t count = m_refs.count();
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
    for (auto& [usage, text] : usagesPlacingThemselves(m_model, m_refs, lineOf)) {
      m_fate[usage] = Fate::PlacesItself;
      m_cause[usage] = usage;
      m_said.emplace(usage, std::move(text));
    }
    for (Index v = 0; v < m_refs.count(); ++v)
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
  StepReferences m_refs;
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
  std::vector<Index> items;
  if (!itemsOfSet(m_model->Value(int(v) + 1), entities))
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
  for (const Index v : m_thinned)
    keepItemsOfSet(m_model->Value(int(v) + 1), keep);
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
