#pragma once

#include "vectorizer/DisplayList.h"

#include "kit/HxSmartPtr.h"
#include "srvis/HxSrVisMetafileFactory.h"

#include <utility>
#include <vector>

namespace lumistedevice {

// The metafiles built ahead for the entities of one update, by display, in one array: a large
// model's first whole frame builds one for each of its products while their arrays wait for
// the GL, and a tree node each would add as many allocations. Each is taken once.
class BuiltAhead
{
public:
  using Metafile = HxSmartPtr<HxSrVisBuiltMetafile>;

  // The displays' metafiles, one for each display in the same order; a display comes once.
  void add(const std::vector<DisplayEntity*>& displays, const std::vector<Metafile>& metafiles);
  // The display's metafile, given up; null when none was built for it or it was taken.
  Metafile take(const DisplayEntity* display);
  std::size_t size() const { return m_built.size(); }

private:
  std::vector<std::pair<const DisplayEntity*, Metafile>> m_built; // by the displays' addresses
};

} // namespace lumistedevice
