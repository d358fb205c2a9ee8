/*
 * Lends drawing devices from one picture to the next on a thread, with all of them drawing in one
 * shared GL context. Taking a snapshot moves it out of the list, so a device in use cannot be
 * evicted, and giving it back makes it the newest entry.
 */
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
  // GL objects are freed in whichever context is current, so this one must be current before the
  // driver releases the device.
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
         background == other.background;
}

SnapshotReuse::SnapshotReuse() : m_previous(t_current)
{
  t_current = this;
}

SnapshotReuse::~SnapshotReuse()
{
  t_current = m_previous;
  // Each snapshot makes its context current as it goes, so the list is emptied while m_gl still
  // lives.
  m_kept.clear();
}

SnapshotReuse* SnapshotReuse::current()
{
  return t_current;
}

hfn::gl::HxEglOffscreenContext* SnapshotReuse::context(unsigned width, unsigned height)
{
  if (!m_glAsked) {
    m_glAsked = true;
    std::string why;
    // Made with a frame buffer of a pixel: the first picture's size is asked for below, so that
    // a context that cannot be had is told from a picture too large to draw.
    m_gl = hfn::gl::HxEglOffscreenContext::create(1, 1, &why);
    if (!m_gl) {
      m_problem = "no offscreen OpenGL context could be made (" + why + ")";
      return nullptr;
    }
  }
  if (!m_gl)
    return nullptr;
  std::string why;
  if (!m_gl->resize(width, height, &why)) {
    // Keeps the text before " incomplete"; when that is absent, find returns npos and the whole
    // text stays.
    m_problem = "no " + why.substr(0, why.find(" incomplete")) + " could be made";
    return nullptr;
  }
  return m_gl.get();
}

std::optional<SnapshotKey> SnapshotReuse::keyOf(const HxSkGsView& source, std::uint32_t background)
{
  // Highlights are not part of the key, so a kept device could show another picture's selection.
  if (!source.getHighlighted().empty())
    return std::nullopt;
  return SnapshotKey{source.getDatabase(),   source.getDevice(),     pageModels(source), source.getRenderMode(),
                     source.getVisualStyle(), source.getProjection(), background};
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

void SnapshotReuse::give(const SnapshotKey& key, std::unique_ptr<Snapshot> snapshot, unsigned width, unsigned height)
{
  // Widened before multiplying, as 65536 by 65536 would wrap to 0 in 32 bits. Returning here
  // destroys the snapshot.
  if (std::uint64_t(width) * height > kLargestKept)
    return;
  // The newest goes in front, so a fifth snapshot drops the one unused longest.
  m_kept.emplace_front(key, std::move(snapshot));
  while (m_kept.size() > kMostKept)
    m_kept.pop_back();
}

} // namespace lumistepdf
