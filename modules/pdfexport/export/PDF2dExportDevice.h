#pragma once

#include <map>
#include <memory>
#include <vector>

#include "export/DbLayout2Page.h"
#include "export/PDF2dExportGeometry.h"
#include "export/PictureTiles.h"
#include "ge/HxGeExtents3d.h"
#include "gs/HxGsDevice.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDCRect.h"

namespace SX_PDF_2D_EXPORT {

class PdfExportParamsHolder;

// The device of one exported page: the layout's views are added to it and vectorized
// into its geometry, which writes the page's content during update only.
class PDF2dExportDevice : public HxGsBaseVectorizeDevice
{
public:
  void setParams(PdfExportParamsHolder* pHolder);
  PdfExportParamsHolder* params() const { return m_pHolder; }
  PDF2dExportGeometry& geometry() { return m_geometry; }
  // Rebuilds the render devices: with `enable`, every view that is not vectorized as line
  // work (shaded, or hidden-line without the export's own hidden-line removal) gets one
  // from the database's host services; views of one viewport object share one.
  void setRenderDevice(bool enable);
  bool isRenderDeviceRequired(const HxGsViewImpl& view) const;
  int numRenderDevices() const { return int(m_renderDevices.size()); }
  // HxError_InvalidIndex beyond numRenderDevices().
  HxGsDevice* renderDeviceAt(int index) const;
  HxGsDevice* renderLayoutHelperAt(int index) const;
  void setRenderLayoutHelperAt(int index, HxGsDevice* pHelper);
  bool isUseHLR() const { return m_useHLR; }
  // The scale from device units to render pixels for a region of that size, and the way
  // the pictures are cut (never kNone here).
  double renderAreaMultiplier(unsigned width, unsigned height, ShadedViewportExportMode& mode) const;
  static int getSupportedColorBits(int colorBits, bool transparency);
  // Block cache: views record their drawables into metafiles in a cache pass and play
  // them into the page in the display pass that follows.
  void enableBlockCachSupport(bool on) { m_blockCache = on; }
  bool supportPartialUpdate() const { return m_blockCache; }
  // The host's cache option, bit 0 of the device's second flag word.
  void setCacheOption(bool on) { m_cacheOption = on; }
  bool cacheOption() const { return m_cacheOption; }
  // The page's printable area as a closed outline of four corners.
  void setClipOutline(const std::vector<HxGsDCPoint>& outline) { m_clipOutline = outline; }
  const std::vector<HxGsDCPoint>& clipOutline() const { return m_clipOutline; }

  // The pages of the run's layouts, for links between them; may be null.
  void setLayoutPages(const std::shared_ptr<DbLayout2Page>& pPages) { m_layoutPages = pPages; }
  DbLayout2Page* layoutPages() const { return m_layoutPages.get(); }

  // A view that draws into this device's geometry.
  HxGsViewImplPtr createView() override;
  // One pass of every view into the holder's current page content, clipped to the
  // printable area.
  void update(HxGsDCRect* pUpdatedRect = nullptr) override;

private:
  struct RenderDeviceInfo
  {
    HxGsDevicePtr device;
    HxGsDevicePtr layoutHelper;
  };
  HxGsDevicePtr createRenderDevice(HxGsViewImpl* pView) const;
  void createRenderDevices(const std::vector<HxGsViewImpl*>& views);
  // The device that draws render device `index`: its layout helper, else itself.
  HxGsDevice* drawingDeviceAt(int index) const;
  bool viewHasMatchingRenderDevice(const HxGsViewImpl* pView, int index) const;
  // Hides the pictures of views their render device does not draw, and leaves the views
  // it draws to their pictures.
  void setupViewsVisibility();
  // Draws every rendered viewport into the page as pictures, before the line work.
  void updateRenderedViews();
  // The device rectangle (export units) and render rectangle (pixels) of the views of
  // render device `index` that are visible on `pDevice`, with their outline clip.
  void calculateRenderDeviceClipping(HxGsDevice* pDevice, HxGeExtents3d& renderArea, HxGeExtents3d& exportArea,
                                     std::vector<int>& clipCounts, std::vector<HxGsDCPoint>& clipPoints, int index,
                                     bool& found) const;
  void exportAsPicture(HxGsDevice* pDevice, const HxGeExtents3d& renderArea, const HxGeExtents3d& exportArea,
                       const std::vector<int>& clipCounts, const std::vector<HxGsDCPoint>& clipPoints, unsigned width,
                       unsigned height, ShadedViewportExportMode mode);

  // Asks the 3D service for each gathered viewport's stream and places it on the page as
  // a 3D annotation over the viewport's drawables.
  void finishPRCVectorization();

  PdfExportParamsHolder* m_pHolder = nullptr;
  PDF2dExportGeometry m_geometry;
  std::vector<RenderDeviceInfo> m_renderDevices;
  // Viewport object ids to indices of m_renderDevices.
  std::map<uint64_t, int> m_viewportDevices;
  bool m_useHLR = true;
  bool m_blockCache = false;
  bool m_cacheOption = false;
  std::vector<HxGsDCPoint> m_clipOutline;
  std::shared_ptr<DbLayout2Page> m_layoutPages;
};

} // namespace SX_PDF_2D_EXPORT
