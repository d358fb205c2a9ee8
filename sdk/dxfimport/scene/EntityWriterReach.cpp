// Inserts that place their blocks too far off for a view to frame.
#include "scene/EntityWriter.h"

#include "geometry/Reach.h"
#include "io/MessageText.h"

#include <algorithm>
#include <map>
#include <set>

namespace dxfimport {

void EntityWriter::leaveOutBeyondReach(HxSkEntityContainer& container, std::vector<Written>& written)
{
  std::map<std::uint64_t, const DxfRecord*> recordOf;
  for (const Written& w : written)
    recordOf[w.entity.getHandle()] = w.record;
  // The container lists its entities as they were written: copies of an insert array and a
  // multileader's block follow the entity of their record. Nothing changes while they are
  // measured, so that each block is boxed once.
  struct Far
  {
    HxSkEntityId entity;
    const DxfRecord* record;
    bool own; // the record's own entity, not one of its copies
    double reach;
  };
  std::vector<Far> far;
  const DxfRecord* current = nullptr;
  for (const HxSkEntityId& id : container.getEntities()) {
    const auto found = recordOf.find(id.getHandle());
    if (found != recordOf.end())
      current = found->second;
    const double reach = reachOf(id.openObject()->getExtents());
    if (current && !(reach <= kFarthestReach))
      far.push_back({id, current, found != recordOf.end(), reach});
  }
  std::set<std::uint64_t> removed;
  for (const Far& f : far) {
    container.removeEntity(f.entity);
    removed.insert(f.entity.getHandle());
    if (f.own && m_report.drawn[f.record->type] > 0)
      --m_report.drawn[f.record->type];
    m_report.skip(f.record->type, f.record->place + ": " + printable(f.record->type) + (f.own ? "" : " copy") +
                                      " left out: " + beyondReachText(f.reach));
  }
  written.erase(std::remove_if(written.begin(), written.end(),
                               [&](const Written& w) { return removed.count(w.entity.getHandle()) != 0; }),
                written.end());
}

} // namespace dxfimport
