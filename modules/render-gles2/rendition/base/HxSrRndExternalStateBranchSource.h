#pragma once
// What an external state-branch source answers about its branches, when the rendition client
// keeps the branches itself: besides the lookups the scene graph makes, whether a branch
// lists a marker, its selection style and its markers. Branch pointers are the source's own,
// opaque here.

#include "manager/HxSrRndStateBranchClientInterface.h"

class HxSrRndMarkersAccessor;

class HxSrRndExternalStateBranchSource : public HxSrRndStateBranchClientInterface
{
public:
  virtual bool stateBranchHasMarkers(Branch branch) const = 0;
  virtual bool stateBranchHasMarker(Branch branch, uint64_t marker) const = 0;
  virtual uint32_t stateBranchStyle(Branch branch) const = 0;
  // An accessor the caller gives back through `releaseMarkersAccessor`; null when none.
  virtual HxSrRndMarkersAccessor* stateBranchMarkers(Branch branch) const = 0;
  virtual void releaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) const = 0;
};
