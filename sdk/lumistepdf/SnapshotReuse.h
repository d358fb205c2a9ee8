#pragma once

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxModule.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lumistepdf {

// An offscreen picture's means: its GL context, the temporary device of the source view's
// database that draws into it, and the device module that device needs loaded.
struct Snapshot
{
  HxRxModulePtr module; // goes last
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> gl;
  HxSkDatabaseId database;
  HxSkGsDeviceId device;
  Snapshot() = default;
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  // The device goes, and what its drawing holds, with its context current.
  ~Snapshot();
};

// What a snapshot device shows apart from its camera: snapshots that agree on it differ in
// their camera alone.
struct SnapshotKey
{
  HxSkDatabaseId database;
  HxSkGsDeviceId shownOn;
  std::vector<HxSkModelId> models;
  HxSkGsView::RenderMode renderMode = HxSkGsView::kWireframe;
  HxSkVisualStyleId visualStyle;
  HxSkGsView::Projection projection = HxSkGsView::kParallel;
  unsigned width = 0, height = 0;
  std::uint32_t background = 0;
  bool operator==(const SnapshotKey& other) const;
};

// Snapshots kept while an export draws many views of the same models, such as the viewports
// of a sheet: the context, the device and what its drawing holds (compiled programs, the
// models' display lists) serve the next picture of the same kind through another camera,
// instead of being made again for each (some 15 ms and half a megabyte a viewport). Made on
// the thread that draws, for as long as it lives; the few most recently used are kept.
class SnapshotReuse
{
public:
  SnapshotReuse();
  ~SnapshotReuse();
  SnapshotReuse(const SnapshotReuse&) = delete;
  SnapshotReuse& operator=(const SnapshotReuse&) = delete;

  // The calling thread's, or null.
  static SnapshotReuse* current();
  // The key of a picture of the view at that size, where one may be kept: none for a
  // view that highlights something or a picture of more than kLargestKept pixels.
  static std::optional<SnapshotKey> keyOf(const HxSkGsView& source, unsigned width, unsigned height,
                                          std::uint32_t background);

  // A kept snapshot of that key, taken out; null when none.
  std::unique_ptr<Snapshot> take(const SnapshotKey& key);
  // Keeps the snapshot for the next picture of its key.
  void give(const SnapshotKey& key, std::unique_ptr<Snapshot> snapshot);

  static constexpr std::size_t kMostKept = 4;
  static constexpr std::uint64_t kLargestKept = 1024 * 1024;

private:
  std::list<std::pair<SnapshotKey, std::unique_ptr<Snapshot>>> m_kept;
  SnapshotReuse* m_previous;
};

} // namespace lumistepdf
