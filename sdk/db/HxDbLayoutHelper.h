#pragma once

#include "db/HxDbDatabase.h"
#include "db/HxDbExport.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a layout view is for: its viewport number and its kind.
struct HxDbClientViewInfo
{
  // Bits of flags.
  enum Flags : std::uint32_t { kHelperView = 2, kPaperSpaceView = 4 };

  std::int32_t viewportId = -1;
  std::uint32_t flags = 0;
};

// Sets up the views of one layout of a drawing and writes the layout into a Lumiste database
// as one GS device: one Lumiste view per layout view, each showing one model. The model
// layout has a single view of the model space; a paper layout has its paper-space view.
class HXDB_EXPORT HxDbLayoutHelper
{
public:
  // The helper of a layout of the database (kept, not owned); HxError when the handle is
  // not a layout.
  static std::shared_ptr<HxDbLayoutHelper> setupLayoutViews(const std::shared_ptr<HxDbDatabase>& database,
                                                            HxDbHandle layout);

  HxDbHandle layoutId() const { return m_layout; }
  const HxDbDatabase& database() const { return *m_database; }
  // A layout whose block table record is not the model space.
  bool isPaperLayout() const { return m_paper; }

  int numViews() const { return int(m_views.size()); }
  const HxDbClientViewInfo& clientViewInfo(int view) const { return m_views.at(std::size_t(view)); }
  // The index of the view the layout shows first.
  int activeView() const { return 0; }

  std::uint32_t backgroundColor() const { return m_background; }
  void setBackgroundColor(std::uint32_t color) { m_background = color; }

  // The first update makes the layout's device in the target database; later updates
  // refresh the same device from the layout as it is now. Returns the device.
  HxSkGsDeviceId update(const HxSkDatabaseId& target);
  const HxSkGsDeviceId& device() const { return m_device; }

private:
  HxDbLayoutHelper(const std::shared_ptr<HxDbDatabase>& database, const HxDbLayout& layout, bool paper);
  void createDevice(const HxSkDatabaseId& target);

  std::shared_ptr<HxDbDatabase> m_database;
  HxDbHandle m_layout;
  bool m_paper;
  std::vector<HxDbClientViewInfo> m_views;
  std::uint32_t m_background = 0x00FFFFFF;
  HxSkGsDeviceId m_device;
};
