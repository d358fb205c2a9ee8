#pragma once

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxModule.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkObjectIds.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumistepdf {

// An offscreen picture's means apart from its GL context, which the pictures of an export
// share: the temporary device of the source view's database that draws into that context,
// and the device module that device needs loaded.
struct Snapshot
{
  HxRxModulePtr module; // goes last
  hfn::gl::HxEglOffscreenContext* gl = nullptr; // the reuse's, which outlives the snapshot
  HxSkDatabaseId database;
  HxSkGsDeviceId device;
  Snapshot() = default;
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  // The device goes, and what its drawing holds, with its context current.
  ~Snapshot();
};

// What a snapshot device shows apart from its camera and size: snapshots that agree on it
// differ in their camera and size alone.
struct SnapshotKey
{
  HxSkDatabaseId database;
  HxSkGsDeviceId shownOn;
  std::vector<HxSkModelId> models;
  HxSkGsView::RenderMode renderMode = HxSkGsView::kWireframe;
  HxSkVisualStyleId visualStyle;
  HxSkGsView::Projection projection = HxSkGsView::kParallel;
  std::uint32_t background = 0;
  bool operator==(const SnapshotKey& other) const;
};

// The offscreen drawing of an export's pictures. Every picture is drawn in one GL context,
// into its frame buffer made the picture's size, so that a sheet of viewports of any mix of
// sizes costs one context (each made some 15 ms, and under a limit of address space the GL's
// driver ended the program making the thousandth). The devices that drew (their compiled
// programs and the models' display lists) are kept to draw the next picture of the same kind
// through another camera, at any size, instead of being made again for each. Made on the
// thread that draws, for as long as it lives; the few most recently used devices are kept.
class SnapshotReuse
{
public:
  SnapshotReuse();
  ~SnapshotReuse();
  SnapshotReuse(const SnapshotReuse&) = delete;
  SnapshotReuse& operator=(const SnapshotReuse&) = delete;

  // The calling thread's, or null.
  static SnapshotReuse* current();

  // The context, made at the first call, current and with its frame buffer of that size
  // bound; null when it cannot be had, and problem() then says why. A context that could not
  // be made is not asked for again.
  hfn::gl::HxEglOffscreenContext* context(unsigned width, unsigned height);
  // Why the last picture could not be drawn offscreen; empty when every one was.
  const std::string& problem() const { return m_problem; }

  // The key of a picture of the view, where its device may be kept: none for a view that
  // highlights something.
  static std::optional<SnapshotKey> keyOf(const HxSkGsView& source, std::uint32_t background);
  // A kept snapshot of that key, taken out; null when none.
  std::unique_ptr<Snapshot> take(const SnapshotKey& key);
  // Keeps the snapshot for the next picture of its key, unless it drew one of more than
  // kLargestKept pixels (what its drawing holds grows with the picture).
  void give(const SnapshotKey& key, std::unique_ptr<Snapshot> snapshot, unsigned width, unsigned height);

  static constexpr std::size_t kMostKept = 4;
  static constexpr std::uint64_t kLargestKept = 1024 * 1024;

private:
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> m_gl; // goes after the snapshots
  bool m_glAsked = false;
  std::string m_problem;
  std::list<std::pair<SnapshotKey, std::unique_ptr<Snapshot>>> m_kept;
  SnapshotReuse* m_previous;
};

} // namespace lumistepdf
