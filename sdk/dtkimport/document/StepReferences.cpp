/*
 * Stores which record names which as one flat array of indices plus a table of offsets, so that
 * the references of record v lie in to from first[v] up to, but not including, first[v + 1]. The
 * forward table comes from asking the model's Interface_GTool for the general module of each
 * entity's type, and the backward table is derived from the forward one by a counting sort.
 */
#include "document/StepReferences.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_GTool.hxx>
#include <Interface_GeneralModule.hxx>
#include <Interface_ReportEntity.hxx>

#include <unordered_map>

namespace dtkimport {

StepReferences StepReferences::of(const Handle(StepData_StepModel) & model)
{
  StepReferences refs;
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
    // The offset goes in before the skips below, so a record that yields nothing still gets a
    // range, an empty one, and indices stay equal to the entity number less one.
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

StepReferences StepReferences::reversed() const
{
  StepReferences sharings;
  const std::size_t count = this->count();
  sharings.first.assign(count + 1, 0);
  for (const Index to : to)
    ++sharings.first[to + 1];
  // With record 0 named once and record 1 three times, the counts [0, 1, 3] become the offsets [0,
  // 1, 4].
  for (std::size_t v = 0; v < count; ++v)
    sharings.first[v + 1] += sharings.first[v];
  sharings.to.resize(to.size());
  std::vector<std::size_t> next(sharings.first.begin(), sharings.first.end() - 1);
  for (Index v = 0; v < count; ++v)
    for (std::size_t e = begin(v); e < end(v); ++e)
      sharings.to[next[to[e]]++] = v;
  return sharings;
}

} // namespace dtkimport
