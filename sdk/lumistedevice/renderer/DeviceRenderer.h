#pragma once

#include "renderer/BlockStandIns.h"
#include "renderer/BuiltAhead.h"
#include "renderer/DeviceRenderClient.h"
#include "renderer/EntityMetafiles.h"
#include "renderer/PaperViewportPlacement.h"
#include "renderer/ParallelMetafileBuilder.h"
#include "renderer/PlacementBudget.h"
#include "renderer/SharedBatches.h"
#include "renderer/SlicedFrame.h"
#include "vectorizer/DisplayList.h"
#include "vectorizer/DrawingNotes.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "kit/HxProcessHeap.h"
#include "kit/HxSmartPtr.h"
#include "lumiste/HxSkObject.h"
#include "srvis/HxSrRndLocalRenderModule.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HxSkGsView;

// Hands a device's display lists to a rendition of the render module and draws a frame:
// one viewport per view, one metafile per entity. A metafile is built again only for an
// entity the vectorizer made anew. The render mode, the lights, the view's cutting planes with
// its section fill and the entities' highlighting are announced as they change: the rendition
// cuts the sectionable entities' metafiles and caps the cuts, and highlights with the device's
// highlight style. With the device's blocks cache on, a block an entity places gets one
// metafile of its own, drawn under each placement's matrix; a block placed both by sectionable
// entities and by others gets one metafile for each, so that the cut takes only the first.
namespace lumistedevice {

class DeviceRenderer
{
public:
  // The rows of the projection's output that give GL's depth: the depth of the nearest of
  // the extents -1, of the farthest 1, whatever the camera's distance.
  static HxGeMatrix3d depthCorrection(const HxSkGsView& view, const HxGeExtents3d& extents);
  static void splitDepth(const HxGeMatrix3d& projection, const HxGeMatrix3d& correction, HxGeMatrix3d& splitProjection,
                         HxGeMatrix3d& splitCorrection);

  // The module makes the rendition, its local contexts and the metafiles.
  explicit DeviceRenderer(HxSrRndLocalRenderModule& module);
  ~DeviceRenderer();

  // Announces what changed in the views and draws them into the GL context current now, or
  // into a context of the renderer's own when the device asks for one. Throws HxError with
  // the renderer's message when it fails.
  // In steps, the first drawing of a large model shows its first entities, about a step's
  // vertices of them, and leaves the others to the next update, which draws them all.
  // Without present, the metafiles are built and handed over and no frame is drawn.
  void render(const HxSkGsDeviceId& device, const std::map<std::uint64_t, DisplayView>& views, bool inSteps = false,
              bool present = true);
  // With a sliced frame, the next updates draw it a slice at a time (null: whole frames).
  void setSlicedFrame(SlicedFrame* sliced) { m_sliced = sliced; }
  // Whether the last update left entities for the next one.
  bool hasMoreToDraw() const { return m_moreToDraw; }
  // The new vertices an update in steps draws first; the model is drawn in one go when it
  // holds no more than four steps.
  void setStepVertices(std::size_t vertices) { m_stepVertices = vertices; }

  // The top-level entity the last frame drew at a pixel of the view (from its top left),
  // picked on the GPU in the GL context current now (or the device's own). False when the
  // renderer has no answer: the view was not drawn with its camera of now, or nothing was
  // picked there (also where GL cannot pick).
  bool pickEntity(const HxSkGsView& view, std::uint32_t x, std::uint32_t y, std::uint64_t& entity);

  // How many metafiles have been built so far, and how many of the caps of cuts besides.
  std::uint64_t metafilesBuilt() const { return m_metafilesBuilt; }
  std::uint64_t capsBuilt() const { return m_capsBuilt; }
  // What the updates left out of the picture: the insert trees past an update's placement
  // budget, by entity.
  const DrawingNotes& notes() const { return m_notes; }
  // The placements one update draws at most (PlacementBudget's by default).
  void setPlacementBudget(const PlacementBudget& budget);

  // Vectorizes a released display's entity again into the display (its view's handle given).
  using Refill = std::function<void(std::uint64_t view, DisplayEntity& display)>;
  // With a refill, an entity's display gives back its arrays once they are in its metafile:
  // the rendition holds them from then on, and the display is refilled only when its
  // metafile must be built anew (its sectioning changed, the viewport was dropped...).
  void setRefill(Refill refill) { m_refill = std::move(refill); }

private:
  struct BlockMetafile
  {
    std::uint64_t id = 0;
    std::shared_ptr<const DisplayEntity> display;
    HxGeExtents3d extents;
  };
  // A block's metafile is kept per block and per whether the view's cutting planes cut it.
  using BlockKey = std::pair<const DisplayEntity*, bool>;
  struct Viewport
  {
    EntityMetafiles entities;
    std::map<BlockKey, BlockMetafile> blocks;
    // The entities drawn together, in the order's runs of entities drawn alike.
    std::vector<SharedBatch> batches;
    // Metafile ids and the display codes around the placed blocks.
    std::vector<std::uint64_t> order;
    HxGeExtents3d extents;
    // The extents the rendition was last told of.
    HxGeExtents3d announcedExtents;
    bool extentsAnnounced = false;
    // The sectioning the rendition was last told of.
    HxSrVisSectionDef sectioning;
    // The cutting planes the entities' caps were made for (none while the view leaves its
    // cuts open).
    std::vector<HxGePlane> cappedPlanes;
    // Those caps have faces in the entities' colours, not only outlines.
    bool capFaces = true;
    // The walk of the view's display that the list was last made from whole, and whether its
    // blocks were shared (0: the list must be made again).
    std::uint64_t listedGeneration = 0;
    bool listedSharedBlocks = false;
    int renderMode = -1;
    std::int64_t antiAliasing = -1;
    std::uint32_t background = 0;
    // The view's visual style and the style changes it was announced with.
    std::uint64_t visualStyle = 0;
    std::uint64_t visualStyleChanges = 0;
    bool visualStyleAnnounced = false;
    // What the rendition was last told of the viewport's lights.
    bool lightsAnnounced = false;
    bool defaultLightingOn = false;
    std::vector<HxSrVisLightDef> defaultLights;
    std::array<float, 4> ambient{};
    std::vector<DisplayLight> sceneLights;
    std::vector<std::uint64_t> sceneLightIds;
    // The camera it was last drawn with: world to eye, projection, screen.
    std::array<HxGeMatrix3d, 3> camera;
    // The clip region and border the rendition was last told of, in window pixels; none when
    // the view is drawn over the whole output.
    bool clipped = false;
    HxSrVisViewportRegionDef clipRegion;
    HxSrVisViewportRegionDef borderRegion;
  };
  class RenditionClient;

  void announceSurface(const HxSkGsDevice& device);
  // A view placed in a viewport of the active paper view is drawn there, clipped to it.
  void announceView(const HxSkGsDevice& device, const HxSkGsView& view, bool shown, const DisplayView& display,
                    const PaperViewportPlacement* placed = nullptr);
  void announceClip(Viewport& viewport, std::uint64_t id, const PaperViewportPlacement* placed);
  void announceShading(Viewport& viewport, const HxSkGsView& view, const DisplayView& display);
  // Answers whether the view's visual style changed for the rendition.
  bool announceVisualStyle(Viewport& viewport, const HxSkGsView& view, const DisplayView& display);
  void announceOwner(std::uint64_t metafileId, const DisplayEntity& entity);
  void announceHighlight(std::uint64_t metafileId, const DisplayEntity& entity);
  void announceAntiAliasing(Viewport& viewport, const HxSkGsDevice& device, std::uint64_t id);
  void announceLights(Viewport& viewport, const HxSkGsDevice& device, const HxSkGsView& view,
                      const DisplayView& display);
  void announceSceneLights(Viewport& viewport, const DisplayView& display);
  void dropSceneLights(Viewport& viewport);
  void announceExtents(Viewport& viewport, std::uint64_t id);
  void announceSectioning(Viewport& viewport, const HxSkGsView& view, const DisplayView& display);
  void updateMetafiles(Viewport& viewport, const HxSkGsView& view, const DisplayView& display);
  // The metafile of the caps that the planes cut from the entity's solids, in their colours
  // and a little towards the cut-away side, over the render module's caps in the fill colour,
  // with the cuts' outlines (the outlines alone without faces); 0 where the planes cut none.
  // A display refilled for it gives its arrays back only when asked to.
  std::uint64_t capsMetafile(std::uint64_t view, DisplayEntity& entity, const std::vector<HxGePlane>& planes,
                             bool faces, bool releaseAfter);
  // The entities new to the viewport that this update leaves for the next one.
  std::set<const DisplayEntity*> laterEntities(const Viewport& viewport, const DisplayView& display) const;
  // The new metafiles of the entities that need nothing but a factory, built at once; those
  // that join shared batches are left to them. With the cuts capped, the entities the caps
  // cut keep their arrays for them.
  BuiltAhead buildAhead(const Viewport& viewport, const DisplayView& display,
                        const std::set<const DisplayEntity*>& later, bool capped);
  // Appends a run of entities drawn alike to the order as shared batches, kept or new (new
  // ones are built by buildBatches), and empties it; an entity left alone in a batch is
  // listed alone.
  void appendRun(SharedBatchPlanner& planner, std::vector<std::shared_ptr<DisplayEntity>>& run,
                 std::vector<SharedBatch>& batches, std::vector<std::uint64_t>& order,
                 const std::function<void(const std::shared_ptr<DisplayEntity>&)>& listAlone);
  // Builds the new batches (id given, no extents yet), their displays refilled first where
  // they gave their arrays away.
  void buildBatches(std::uint64_t view, std::vector<SharedBatch>& batches);
  EntityMetafile entityMetafile(std::uint64_t view, const std::shared_ptr<DisplayEntity>& entity, bool sharesBlocks,
                                BuiltAhead& ahead);
  // Hands a built metafile to the rendition under the id; answers its extents.
  HxGeExtents3d addBuilt(std::uint64_t id, const HxSmartPtr<HxSrVisBuiltMetafile>& built);
  // Appends the placements' block metafiles under their matrices to the order, and their
  // extents to the entity's, `levels` deep (the blocks of the last level with their stand-ins)
  // and as far as the update's budget allows; false once it refused one.
  // Blocks placed by a sectionable entity are cut like it.
  bool placeBlocks(Viewport& viewport, std::map<BlockKey, BlockMetafile>& kept, const DisplayEntity& entity,
                   bool sectionable, const HxGeMatrix3d& transform, std::size_t levels,
                   std::vector<std::uint64_t>& order, HxGeExtents3d& extents);
  // One block's metafile, built once while it is kept, under the matrix in the order.
  void placeMetafile(Viewport& viewport, std::map<BlockKey, BlockMetafile>& kept,
                     const std::shared_ptr<const DisplayEntity>& block, bool sectionable, const HxGeMatrix3d& placed,
                     std::vector<std::uint64_t>& order, HxGeExtents3d& extents);
  // What a frame drawn now shows, in a word: the output's size, the views' cameras and modes,
  // the metafiles built and the lists they are drawn in.
  std::uint64_t frameKey() const;
  // The budget's notes go to the renderer's.
  void takeNotes();
  // Builds a metafile of the batches under the id; answers its extents.
  // With consumed (the display the batches are), each triangle batch's arrays go once handed over.
  // A sectionable metafile that is no solid body is cut open.
  // An entity's metafile takes the entity's depth step; others (-1) leave it to the rendition.
  HxGeExtents3d buildMetafile(std::uint64_t id, const std::vector<DisplayBatch>& batches, bool sectionable,
                              bool castsShadows, bool receivesShadows, DisplayEntity* consumed = nullptr,
                              bool solidBody = true, int depthStep = -1);
  // Draws an image batch with a texture of its pixels, owned by the metafile; false where
  // the module makes no textures.
  bool texturedTriangles(std::uint64_t metafileId, const DisplayBatch& batch);
  // A text batch through the module's text drawing.
  void text(const DisplayBatch& batch);
  // Counts display arrays freed into metafiles; past a step, gives the freed pages back.
  void noteReleased(std::size_t bytes);
  void returnReleased();
  // Deletes the metafile and the textures it draws.
  void deleteMetafile(std::uint64_t id);
  void dropViewport(std::uint64_t id, Viewport& viewport);

  HxSrRndLocalRenderModule& m_module;
  std::unique_ptr<RenditionClient> m_renditionClient;
  DeviceRenderClient m_client;
  HxSmartPtr<HxSrVisRendition> m_rendition;
  HxSmartPtr<HxSrVisMetafileFactory> m_factory;
  ParallelMetafileBuilder m_parallelBuilder;
  std::map<std::uint64_t, Viewport> m_viewports;
  // Words below 16 in a metafile list are display codes, not metafiles.
  std::uint64_t m_nextMetafileId = 16;
  std::uint64_t m_nextLightId = 1;
  std::uint64_t m_nextTextureId = 1;
  // The textures each metafile draws, by metafile id.
  std::map<std::uint64_t, std::vector<std::uint64_t>> m_metafileTextures;
  std::uint64_t m_metafilesBuilt = 0;
  std::uint64_t m_capsBuilt = 0;
  Refill m_refill;
  // About a frame's worth for a software GL at a full-screen size: llvmpipe lights, clips and
  // sets up some two million vertices a second on the drawing thread, so a first step of this
  // many draws in a few hundredths of a second; four times as many took a fifth of one.
  static constexpr std::size_t kStepVertices = std::size_t(1) << 16;
  std::size_t m_stepVertices = kStepVertices;
  bool m_inSteps = false;
  bool m_moreToDraw = false;
  // Display arrays freed: their pages go back in steps of 32 MiB.
  HxProcessHeap::FreedPages m_released{std::size_t(32) << 20};
  bool m_blocksCache = false;
  PlacementBudget m_budgetPerUpdate;
  PlacementBudget m_budget;
  BlockStandIns m_standIns;
  DrawingNotes m_notes;
  // Whether the viewports were announced for drawing through scene graphs.
  bool m_drawnThroughSceneGraph = false;
  // The clip areas of the active paper view's viewports.
  PaperClipAreas m_clipAreas;
  SlicedFrame* m_sliced = nullptr;
};

} // namespace lumistedevice
