#pragma once
// Chooses the renders and unions of a tree node that a task snapshot copies, in place of
// the node's own lists, so that a task over a large node copies only what it works on.

#include <cstddef>

#include "core/HxSrRndSgAbstractObject.h"

class HxSrRndSgRootNode;
struct HxSrRndSgRender;

class HxSrRndSgRenderSnapshotFilter : public HxSrRndSgAbstractObject
{
public:
  // A place in whatever the filter walks.
  struct Iterator
  {
    HxSrRndSgRender* current = nullptr;
    std::size_t index = 0;
  };

  // Puts the iterator on the first render of the node to copy; false when there is none.
  virtual bool rendersIterator(HxSrRndSgRootNode* node, Iterator& it) const = 0;
  virtual HxSrRndSgRender* getRender(const Iterator& it) const { return it.current; }
  // Moves on to the next render to copy; false past the last one.
  virtual bool nextRender(Iterator& it) const = 0;
  // The same over the node's unions; a filter that copies no union keeps these.
  virtual bool unionsIterator(HxSrRndSgRootNode*, Iterator&) const { return false; }
  virtual HxSrRndSgRender* getUnion(const Iterator& it) const { return it.current; }
  virtual bool nextUnion(Iterator&) const { return false; }
};
