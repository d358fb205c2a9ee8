// The traverser base: queries, filter chains and nesting.
#include "traversal/HxSrRndSgTraverser.h"

#include "core/HxSrRndSgError.h"

// Keeps the current query, the filter chain and the link to the enclosing level for a traverser.
// Each nested level references its parent, and all levels share the outermost one as m_top, a
// plain pointer that stays valid through the chain of parent references. Query changes replace
// m_query, and leaving a level hands the current query back to the parent.
HxSrRndSgTraverser::HxSrRndSgTraverser(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                                       HxSrRndSgTraverser* parent)
    : m_query(query), m_filter(filter), m_parent(parent), m_top(parent ? parent->m_top : this) {
  setHighFlags(uint16_t(mode & kModeMask));
}

void HxSrRndSgTraverser::setTraverseMode(TraverseMode mode)
{
  // The old mode goes first; otherwise changing from kModeUnions to kModeSingle would leave both
  // bits set.
  clearHighFlags(kModeMask);
  setHighFlags(uint16_t(mode & kModeMask));
}

HxSrRndSgQuery* HxSrRndSgTraverser::increaseQueryLevel(const HxGeMatrix3d* m) {
  if (!m_query) hxSrRndSgFail(kSgMissingObject);
  m_query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(m_query->increaseQueryLevel(m));
  return m_query.get();
}

HxSrRndSgQuery* HxSrRndSgTraverser::decreaseQueryLevel() {
  if (!m_query) hxSrRndSgFail(kSgMissingObject);
  m_query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(m_query->decreaseQueryLevel());
  return m_query.get();
}

HxSrRndSgTraverser* HxSrRndSgTraverser::increaseNestingLevel() {
  return copy(m_query.get(), m_filter.get(), this);
}

// The returned parent carries a new reference for the caller; the outermost level returns null.
HxSrRndSgTraverser* HxSrRndSgTraverser::decreaseNestingLevel() {
  if (!m_parent) return nullptr;
  m_parent->m_query = m_query;
  m_parent->addRef();
  return m_parent.get();
}

void HxSrRndSgTraverser::appendFilter(HxSrRndSgTraverseFilter* filter) {
  if (!filter) return;
  if (!m_filter) {
    m_filter = filter;
    return;
  }
  HxSrRndSgTraverseFilter* last = m_filter.get();
  while (last->m_child) last = last->m_child.get();
  // The link is stored in the last filter itself, so other holders of that filter see the longer
  // chain too. The filter must not be in the chain already, or the walks would never end.
  last->m_child = filter;
}

void HxSrRndSgTraverser::removeFilter(HxSrRndSgTraverseFilter* filter) {
  if (!filter || !m_filter) return;
  if (m_filter.get() == filter) {
    m_filter = filter->m_child;
    return;
  }
  for (HxSrRndSgTraverseFilter* f = m_filter.get(); f->m_child; f = f->m_child.get())
    if (f->m_child.get() == filter) {
      // The removed filter keeps its own m_child, so appending it again brings its old tail along.
      f->m_child = filter->m_child;
      return;
    }
}

bool HxSrRndSgTraverser::hasFilter(const HxSrRndSgTraverseFilter* filter) const {
  if (!filter) return false;
  for (const HxSrRndSgTraverseFilter* f = m_filter.get(); f; f = f->m_child.get())
    if (f == filter) return true;
  return false;
}

// An empty chain accepts. The first refusal ends the walk, so custom functions further down do not
// run for that render.
bool HxSrRndSgTraverser::filtersAccept(const HxSrRndSgRender* render) const {
  for (const HxSrRndSgTraverseFilter* f = m_filter.get(); f; f = f->m_child.get())
    if (!f->accept(render)) return false;
  return true;
}
