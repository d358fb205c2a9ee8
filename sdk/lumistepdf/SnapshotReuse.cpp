#include "lumistepdf/SnapshotReuse.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumistepdf/ViewSnapshot.h"

namespace lumistepdf {

namespace {
thread_local SnapshotReuse* t_current = nullptr;
} // namespace

Snapshot::~Snapshot()
{
  if (device.isNull())
    return;
  if (gl)
    gl->makeCurrent();
  if (HxSkGsDeviceDriver* driver = hxSkGsDeviceDriver())
    driver->release(device);
  if (auto opened = database.isNull() ? HxSkSmartPtr<HxSkDatabase>() : database.openObject(HxSk::kForWrite))
    opened->removeGsDevice(device);
}

bool SnapshotKey::operator==(const SnapshotKey& other) const
{
  return database == other.database && shownOn == other.shownOn && models == other.models &&
         renderMode == other.renderMode && visualStyle == other.visualStyle && projection == other.projection &&
         width == other.width && height == other.height && background == other.background;
}

SnapshotReuse::SnapshotReuse() : m_previous(t_current)
{
  t_current = this;
}

SnapshotReuse::~SnapshotReuse()
{
  t_current = m_previous;
  m_kept.clear();
}

SnapshotReuse* SnapshotReuse::current()
{
  return t_current;
}

std::optional<SnapshotKey> SnapshotReuse::keyOf(const HxSkGsView& source, unsigned width, unsigned height,
                                                std::uint32_t background)
{
  if (std::uint64_t(width) * height > kLargestKept || !source.getHighlighted().empty())
    return std::nullopt;
  return SnapshotKey{source.getDatabase(),
                     source.getDevice(),
                     pageModels(source),
                     source.getRenderMode(),
                     source.getVisualStyle(),
                     source.getProjection(),
                     width,
                     height,
                     background};
}

std::unique_ptr<Snapshot> SnapshotReuse::take(const SnapshotKey& key)
{
  for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
    if (it->first == key) {
      std::unique_ptr<Snapshot> snapshot = std::move(it->second);
      m_kept.erase(it);
      return snapshot;
    }
  return nullptr;
}

void SnapshotReuse::give(const SnapshotKey& key, std::unique_ptr<Snapshot> snapshot)
{
  m_kept.emplace_front(key, std::move(snapshot));
  while (m_kept.size() > kMostKept)
    m_kept.pop_back();
}

} // namespace lumistepdf
