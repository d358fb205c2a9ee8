#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "export/Hx2dExportGeometry.h"
#include "pdfexport/PictureTiles.h"
#include "ge/HxGeExtents3d.h"
#include "ge/HxGeGpc.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDCRect.h"
#include "gs/HxGsDevice.h"

namespace SX_PDF_2D_EXPORT {

// The graphics-model state of a render device's drawables kept over an export; nothing is
// saved or restored, so the export leaves the model as it found it.
class SavedGsModelData
{
public:
  void save(const HxGiDrawable*) {}
  void restore(const HxGiDrawable*) {}

private:
  HxRxObjectPtr m_pModel;
  HxRxObjectPtr m_pState;
};

// The vectorizing device of a 2D export: it owns the export's one geometry, and gives the
// viewports that are not drawn as line work (shaded, or hidden-line when the export does
// not remove hidden lines itself) bitmap render devices whose pictures it places into the
// geometry before the line work.
class Hx2dExportDevice : public HxGsBaseVectorizeDevice
{
public:
  ~Hx2dExportDevice() override;

  // Pictures of the rendered viewports, then the line work of every view.
  void update(HxGsDCRect* pUpdatedRect = nullptr) override;

  // Rebuilds the render devices: with `enable`, every view that needs one gets one; views
  // of one viewport object share one.
  virtual void setRenderDevice(bool enable);
  // A bitmap device for the view from the database's host services; null without them.
  virtual HxGsDevicePtr createRenderDevice(HxGsViewImpl* pView) const;
  // Visible views in hidden-line or any shaded mode.
  virtual bool isRenderDeviceRequired(const HxGsViewImpl& view) const;
  int numRenderDevices() const { return int(renderDevices().size()); }
  // HxError_InvalidIndex beyond numRenderDevices().
  HxGsDevice* renderDeviceAt(int index) const;
  HxGsDevice* renderLayoutHelperAt(int index) const;
  void setRenderLayoutHelperAt(int index, HxGsDevice* pHelper);
  bool isUseHLR() const { return m_useHLR; }
  void setUseHLR(bool on) { m_useHLR = on; }
  // The scale from device units to render pixels for a region of that size, and the way
  // its pictures are cut; here at most 1000 pixels a side, and no pictures (kNone).
  virtual double renderAreaMultiplier(unsigned width, unsigned height, ShadedViewportExportMode& mode) const;
  static int getSupportedColorBits(int colorBits, bool transparency);

  // The export's geometry, made on first use.
  Hx2dExportGeometry& geometry();
  // The database the render devices draw; null leaves every view without one.
  void setRenderDatabase(HxRxObject* pDb) { m_pRenderDatabase = pDb; }
  HxRxObject* renderDatabase() const { return m_pRenderDatabase; }
  // The export's bits of the first framework flag word: block cache (0x20), views sized
  // for their extents only (0x80), rendered viewports keeping their text (0x80000), and a
  // hidden searchable copy of text drawn as geometry (0x100000).
  static constexpr uint32_t kBlockCacheFlag = 0x20;
  static constexpr uint32_t kExtentsUpdateFlag = 0x80;
  static constexpr uint32_t kSearchableTextFlag = 0x80000;
  static constexpr uint32_t kHiddenTextCopyFlag = 0x100000;
  // Of the second word: multithreaded vectorization, under which a view may share its
  // drawables among several vectorizers.
  static constexpr uint32_t kMultithreadedVectorizationFlag = 0x1;
  // Rendered viewports keep their text, invisible, for searching.
  void setSearchableTextInRenderedViews(bool on) { setFlags(kFirstFlags, kSearchableTextFlag, on); }
  bool searchableTextInRenderedViews() const { return isFlagSet(kFirstFlags, kSearchableTextFlag); }
  // Text drawn as geometry is followed by an invisible copy that stays searchable.
  void setHiddenTextCopy(bool on) { setFlags(kFirstFlags, kHiddenTextCopyFlag, on); }
  bool hiddenTextCopy() const { return isFlagSet(kFirstFlags, kHiddenTextCopyFlag); }
  // How many rendered viewports' outlines were too intricate to be cut in good time (they
  // cross themselves too often, or their edges lie side by side too many, for what is left of
  // the budget), so that their pictures were clipped to the outlines' boxes.
  int clipsCutToTheirBoxes() const { return m_clipsCutToTheirBoxes; }
  // The budget the outlines of rendered viewports share; each outline has one of its own when
  // none is given.
  void setClipBudget(gpc_budget* pBudget) { m_pClipBudget = pBudget; }
  // The render device index of a viewport object, or -1.
  int renderDeviceIndexOf(uint64_t viewportObjectId) const;

protected:
  struct RenderDeviceInfo
  {
    HxGsDevicePtr device;
    HxGsDevicePtr layoutHelper;
    SavedGsModelData savedModel;
  };
  const std::vector<RenderDeviceInfo>& renderDevices() const { return m_renderDevices; }
  // The render device of each viewport object, as an index into renderDevices().
  const std::map<uint64_t, int>& viewportDevices() const { return m_viewportDevices; }

  virtual std::unique_ptr<Hx2dExportGeometry> createGeometry() const = 0;
  // Makes the render devices of all candidate views at once; false leaves them to
  // createRenderDevice one by one.
  virtual bool createRenderDevices(const std::vector<HxGsViewImpl*>& views);
  // The device rectangle (export units) and render rectangle (pixels) of the views of
  // render device `index` that are visible on `pDevice`, with their united outline clip.
  virtual void calculateRenderDeviceClipping(HxGsDevice* pDevice, HxGeExtents3d& renderArea, HxGeExtents3d& exportArea,
                                             std::vector<int>& clipCounts, std::vector<HxGsDCPoint>& clipPoints,
                                             int index, bool& found) const;
  // Renders the region and draws it into the geometry as pictures.
  virtual void exportAsPicture(HxGsDevice* pDevice, const HxGeExtents3d& renderArea, const HxGeExtents3d& exportArea,
                               const std::vector<int>& clipCounts, const std::vector<HxGsDCPoint>& clipPoints,
                               unsigned width, unsigned height, ShadedViewportExportMode mode) = 0;
  // The device that draws render device `index`: its layout helper, else itself.
  HxGsDevice* drawingDeviceAt(int index) const;
  bool viewHasMatchingRenderDevice(const HxGsViewImpl* pView, int index) const;
  // Hides the pictures of views their render device does not draw, and leaves the views
  // it draws to their pictures (or to their searchable text).
  void setupViewsVisibility();
  // Draws every rendered viewport into the geometry as pictures, before the line work.
  void updateRenderedViews();
  // Each view settles the regeneration its render mode needs.
  void adjustRenderMode();

  std::vector<RenderDeviceInfo> m_renderDevices;
  // Viewport object ids to indices of m_renderDevices.
  std::map<uint64_t, int> m_viewportDevices;

private:
  std::unique_ptr<Hx2dExportGeometry> m_pGeometry;
  HxRxObject* m_pRenderDatabase = nullptr;
  bool m_useHLR = true;
  mutable int m_clipsCutToTheirBoxes = 0;
  gpc_budget* m_pClipBudget = nullptr;
};

} // namespace SX_PDF_2D_EXPORT
