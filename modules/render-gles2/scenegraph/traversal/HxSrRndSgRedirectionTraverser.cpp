// The redirection traverser: the target's query, filters and answers.
#include "traversal/HxSrRndSgRedirectionTraverser.h"

#include "core/HxSrRndSgError.h"

namespace {

// Called from the constructor's initializer list, so a target without a query throws before the
// base class is built.
HxSrRndSgQuery* queryOf(const HxSrRndSgTraverser* target)
{
  if (!target)
    return nullptr;
  if (!target->query())
    hxSrRndSgFail(kSgMissingObject);
  return target->query();
}

} // namespace

// Filter and mode are read from the target once, here. The query is replaced later, whenever the
// level changes.
HxSrRndSgRedirectionTraverser::HxSrRndSgRedirectionTraverser(HxSrRndSgTraverser* target)
    : HxSrRndSgTraverser(queryOf(target), target ? target->filter() : nullptr,
                         target ? target->traverseMode() : kModeUnions, nullptr),
      m_target(target)
{}

HxSrRndSgTraverser* HxSrRndSgRedirectionTraverser::copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*,
                                                        HxSrRndSgTraverser*) const
{
  // The deeper target comes with a reference for us; the copy holds its own.
  HxSrRndSgRef<HxSrRndSgTraverser> deeper;
  if (m_target)
    deeper = HxSrRndSgRef<HxSrRndSgTraverser>::adopt(m_target->increaseNestingLevel());
  // The new traverser keeps its own reference to the deeper target, so the one held by the local
  // may end with this method. The addRef that follows is the reference handed to the caller.
  auto* t = new HxSrRndSgRedirectionTraverser(deeper.get());
  t->addRef();
  return t;
}

// Levels have to change through this method, not directly on the target, or this traverser would
// go on walking with the query of the old level. Without a target the query becomes null.
HxSrRndSgQuery* HxSrRndSgRedirectionTraverser::increaseQueryLevel(const HxGeMatrix3d* m)
{
  setQuery(m_target ? m_target->increaseQueryLevel(m) : nullptr);
  return query();
}

HxSrRndSgQuery* HxSrRndSgRedirectionTraverser::decreaseQueryLevel()
{
  setQuery(m_target ? m_target->decreaseQueryLevel() : nullptr);
  return query();
}

int HxSrRndSgRedirectionTraverser::beginTraversing(HxSrRndSgSceneGraph* graph)
{
  return m_target ? m_target->beginTraversing(graph) : 0;
}

int HxSrRndSgRedirectionTraverser::completeTraversing(HxSrRndSgSceneGraph* graph)
{
  return m_target ? m_target->completeTraversing(graph) : 0;
}

// The target's filters are asked here because its entrance is called directly. Without this test a
// rejected render would still reach it.
int HxSrRndSgRedirectionTraverser::entrance(HxSrRndSgRender* render)
{
  if (!m_target)
    return 0;
  if (!m_target->filtersAccept(render))
    return 1;
  return m_target->entrance(render);
}
