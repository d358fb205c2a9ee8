#pragma once

#include "vectorizer/EntityVectorizer.h"

class HxSkEntity;

#include <chrono>
#include <map>
#include <tuple>
#include <vector>

// Keeps the display of every view of a device and brings it up to date: an entity is
// vectorized again only when it changed since (its change serial) or a block it places
// changed, or when the view's render mode or background changed; entities that left the
// view are dropped. With the device's blocks cache on, a block is vectorized once per look
// and its display shared by every insert that places it.
namespace lumistedevice {

class DeviceVectorizer
{
public:
  explicit DeviceVectorizer(const HxSkGsDeviceId& device) : m_device(device) {}

  // Brings every view of the device up to date. In steps, of many new entities only the
  // first, up to a step's vertices, are vectorized when several times as many are left: the
  // others stay pending in the display. The next updates in steps vectorize them for a later
  // step's time each, an update at once all that are left.
  void update(bool inSteps = false);
  // Whether the last update left entities pending.
  bool hasPending() const { return m_pending; }
  // The step's vertices, and the new entities vectorized at a time while a step fills.
  void setStep(std::size_t vertices, std::size_t entities)
  {
    m_stepVertices = vertices;
    m_stepEntities = entities;
  }
  // How long an update in steps after the first vectorizes pending entities, slice by slice.
  void setLaterStepTime(std::chrono::milliseconds time) { m_laterStepTime = time; }
  const std::map<std::uint64_t, DisplayView>& views() const { return m_views; }
  // How many entity vectorizations the updates have made so far.
  std::uint64_t vectorizations() const { return m_vectorizations; }
  // How many block vectorizations the updates have made so far.
  std::uint64_t blockVectorizations() const { return m_blockVectorizations; }
  // Vectorizes a released display's entity again into the display itself, with the look of
  // its view as of the last update, for a metafile that must be built anew.
  void refill(std::uint64_t view, DisplayEntity& display);
  // How many displays were refilled so far.
  std::uint64_t refills() const { return m_refills; }
  // What the vectorized entities leave out of the picture (maps that cannot be decoded).
  const DrawingNotes& notes() const { return m_notes; }

private:
  struct CachedBlock
  {
    std::uint64_t contents = 0;
    std::shared_ptr<const DisplayEntity> display;
  };
  // An entity to vectorize once the walk of the view is done, and its display, already in
  // its place in the view.
  struct DeferredEntity
  {
    HxSkEntityId entity;
    DisplayEntity* display;
  };
  // A block's look: its handle, the render mode, the background, the view's visual style and
  // the pen it is placed with.
  // A block's display by the block, the render mode, the background, the visual style, the
  // pen and the layers the view hides.
  using BlockKey = std::tuple<std::uint64_t, int, std::uint32_t, std::uint64_t, std::uint64_t, std::uint64_t>;

  // What a walk of a view's entities reads besides its models (whose own changes say when
  // their entities changed): while it and those stay, only the camera moved.
  struct WalkInputs
  {
    std::uint64_t outsideChanges = 0;
    std::uint64_t styleChanges = 0;
    std::uint64_t layerChanges = 0;
    bool blocksCache = false;
    int renderMode = 0;
    std::uint32_t background = 0;
    std::uint64_t pen = 0;
    std::uint64_t visualStyle = 0;
    std::vector<std::uint64_t> hiddenLayers;
    std::vector<std::uint64_t> models;
    std::map<std::uint64_t, int> highlighted;
    // Each cutting plane's origin and axes.
    std::vector<double> cuttingPlanes;
    bool operator==(const WalkInputs& o) const;
  };

  // The look of the view, without the blocks' displays.
  VectorizeContext contextOf(const HxSkGsView& view) const;
  WalkInputs walkInputs(const HxSkGsView& view, const VectorizeContext& context, bool blocksCache,
                        std::uint64_t styleChanges) const;
  // styleChanges: the sum of the database's visual styles' change serials.
  void updateView(const HxSkGsViewId& view, bool blocksCache, std::uint64_t styleChanges);

  // A model's part of a view's display as the last walk of the model left it, and the
  // model's changes it was walked at. Its entities are the run of the display's list from
  // `first` on, held there alone: a large model shows tens of thousands.
  struct ModelWalk
  {
    std::uint64_t changes = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    std::vector<DisplayLight> lights;
  };
  // How far a step has come: the deferred entities vectorized, and their vertices.
  struct StepFill
  {
    std::size_t done = 0;
    std::size_t vertices = 0;
  };
  // A view's first drawing in steps: whether the walk goes in steps, the entities it has not
  // reached yet, and whether it stopped with its first step full.
  struct StepWalk
  {
    bool on = false;
    std::size_t unwalked = 0;
    bool cut = false;
  };
  // What a view's last complete walk read, and each of its models' parts.
  struct ViewWalk
  {
    WalkInputs inputs;
    std::map<std::uint64_t, ModelWalk> models;
  };
  // Walks the model's entities shown in the view into its part of the display: those it
  // changed or new are vectorized (those that place no block deferred), the others kept.
  void walkModel(const HxSkGsView& view, const HxSkModelId& model, const VectorizeContext& context, bool relayered,
                 const std::map<std::uint64_t, int>& highlighted,
                 std::map<std::uint64_t, std::shared_ptr<DisplayEntity>>& previous,
                 std::vector<DeferredEntity>& deferred, ModelWalk& part, DisplayView& display, StepWalk& steps,
                 StepFill& fill);
  // Whether the entity's own layer lets it show, asked once per layer and update.
  bool onShownLayer(const HxSkEntity& entity);
  // A digest of the layers and materials the entity's look reads, as of this update; 0 in a
  // database without either.
  std::uint64_t layersRead(const HxSkEntity& entity) const;
  // Vectorizes the entities that place no block from fill.done on, on as many threads as
  // there are cores. What the first of them to fail raised passes on, once those that failed
  // left the display.
  void vectorizeDeferred(const std::vector<DeferredEntity>& deferred, const VectorizeContext& context,
                         DisplayView& display, StepFill& fill);
  // Vectorizes the next slice of the first `available` deferred entities into the step.
  void fillSlice(const std::vector<DeferredEntity>& deferred, std::size_t available, const VectorizeContext& context,
                 DisplayView& display, StepFill& fill);
  // Vectorizes slices of the first `available` deferred entities until the step is full.
  void fillStep(const std::vector<DeferredEntity>& deferred, std::size_t available, const VectorizeContext& context,
                DisplayView& display, StepFill& fill);
  // Vectorizes the deferred entities of a later step for its time, the rest left pending.
  void fillLaterStep(const std::vector<DeferredEntity>& deferred, const VectorizeContext& context, DisplayView& display,
                     StepFill& fill);
  // Leaves the deferred entities from `from` on pending, for the next update.
  void leavePending(const std::vector<DeferredEntity>& deferred, std::size_t from);
  // While a view is walked in steps: fills the step with what the walk found so far, and
  // answers whether the walk may stop, `unwalked` entities short of the end.
  bool stepTakesNoMore(const std::vector<DeferredEntity>& deferred, std::size_t unwalked,
                       const VectorizeContext& context, DisplayView& display, StepFill& fill);
  // The entities [first, last) of deferred, on several threads, with the layers each reads.
  void vectorizeRange(const std::vector<DeferredEntity>& deferred, std::size_t first, std::size_t last,
                      const VectorizeContext& context, DisplayView& display);
  std::shared_ptr<const DisplayEntity> blockDisplay(const HxSkBlockId& block, const VectorizeContext& context,
                                                    bool blocksCache);
  // A digest of what a block holds, the blocks it places included, as of this update.
  std::uint64_t blockContents(const HxSkBlockId& block);
  std::uint64_t placedContents(const HxSkEntityId& entity);

  HxSkGsDeviceId m_device;
  std::map<std::uint64_t, DisplayView> m_views;
  std::map<std::uint64_t, ViewWalk> m_walked;
  // The changes outside the models as this update began.
  std::uint64_t m_outsideChanges = 0;
  std::map<BlockKey, CachedBlock> m_blocks;
  // Without the blocks cache, the blocks one top-level entity places: each is vectorized once
  // for the entity however many times its insert tree places it.
  std::map<BlockKey, CachedBlock> m_entityBlocks;
  mutable DrawingNotes m_notes;
  // The visual styles' change serials the cached blocks were drawn with.
  std::uint64_t m_blockStyleChanges = 0;
  std::map<std::uint64_t, std::uint64_t> m_contents;
  // The database's layers and materials as of this update: a digest of their changes, and
  // which layers asked so far show what lies on them.
  std::uint64_t m_layerChanges = 0;
  std::map<std::uint64_t, bool> m_layerShown;
  std::uint64_t m_vectorizations = 0;
  std::uint64_t m_blockVectorizations = 0;
  std::uint64_t m_refills = 0;
  // As the renderer's first step: about a frame's worth for a software GL. A slice is a few
  // hundred building products' worth, so the first step walks and vectorizes little more
  // than it draws.
  static constexpr std::size_t kStepVertices = std::size_t(1) << 16;
  std::size_t m_stepVertices = kStepVertices;
  std::size_t m_stepEntities = 256;
  // A later step takes about this long: short enough that a view between two of them
  // answers its user at once, long enough that the walk of the view each step repeats is
  // little of the step.
  std::chrono::milliseconds m_laterStepTime{100};
  // ... and makes at most about this many vertices, whose metafiles the step builds too.
  static constexpr std::size_t kLaterStepVertices = std::size_t(1) << 20;
  bool m_inSteps = false;
  bool m_laterStep = false;
  bool m_pending = false;
};

} // namespace lumistedevice
