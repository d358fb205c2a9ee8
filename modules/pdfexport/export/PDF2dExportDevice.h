#pragma once

#include <map>
#include <memory>
#include <vector>

#include "export/DbLayout2Page.h"
#include "export/Hx2dExportDevice.h"
#include "export/PDF2dExportGeometry.h"
#include "pdfexport/PictureTiles.h"
#include "ge/HxGeExtents3d.h"
#include "gs/HxGsDevice.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDCRect.h"

namespace SX_PDF_2D_EXPORT {

class PdfExportParamsHolder;

// The device of one exported page: the layout's views are added to it and vectorized
// into its PDF geometry, which writes the page's content during update only.
class PDF2dExportDevice : public Hx2dExportDevice
{
public:
  void setParams(PdfExportParamsHolder* pHolder);
  PdfExportParamsHolder* params() const { return m_pHolder.get(); }
  PDF2dExportGeometry& geometry() { return static_cast<PDF2dExportGeometry&>(Hx2dExportDevice::geometry()); }
  // Reads the parameters' switches again, then rebuilds the render devices.
  void setRenderDevice(bool enable) override;
  // None with the parameters' shaded-viewport images switched off.
  bool isRenderDeviceRequired(const HxGsViewImpl& view) const override;
  // The scale from device units to render pixels for a region of that size, and the way
  // the pictures are cut (never kNone here).
  double renderAreaMultiplier(unsigned width, unsigned height, ShadedViewportExportMode& mode) const override;
  // Block cache: views record their drawables into metafiles in a cache pass and play
  // them into the page in the display pass that follows.
  void enableBlockCachSupport(bool on) { setFlags(kFirstFlags, kBlockCacheFlag, on); }
  bool supportPartialUpdate() const { return isFlagSet(kFirstFlags, kBlockCacheFlag); }
  // Whether a view may vectorize its drawables with several vectorizers (the parameters'
  // m_deviceCacheOption).
  void setMultithreadedVectorization(bool on) { setFlags(kSecondFlags, kMultithreadedVectorizationFlag, on); }
  bool multithreadedVectorization() const { return isFlagSet(kSecondFlags, kMultithreadedVectorizationFlag); }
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
  // The framework's pass over the views with no page to write into, to measure them.
  void doUpdateGeometry();

protected:
  std::unique_ptr<Hx2dExportGeometry> createGeometry() const override;
  // From the host's extension when it makes them, else one per viewport object from the
  // database's host services, on the pages' background.
  bool createRenderDevices(const std::vector<HxGsViewImpl*>& views) override;
  void exportAsPicture(HxGsDevice* pDevice, const HxGeExtents3d& renderArea, const HxGeExtents3d& exportArea,
                       const std::vector<int>& clipCounts, const std::vector<HxGsDCPoint>& clipPoints, unsigned width,
                       unsigned height, ShadedViewportExportMode mode) override;

private:
  // The render devices' database, the hidden-line and searchable-text switches, from the
  // parameters.
  void syncWithParams();
  // While a pass of hatches exported as paths runs, the drawing context is told so.
  class ContextModeScope;
  // Asks the 3D service for each gathered viewport's stream and places it on the page as
  // a 3D annotation over the viewport's drawables.
  void finishPRCVectorization();

  PdfExportParamsHolderPointer m_pHolder;
  std::vector<HxGsDCPoint> m_clipOutline;
  std::shared_ptr<DbLayout2Page> m_layoutPages;
};

// Every visible view of the device drops what its changes since the last update left stale.
void invalidateViewModelChanges(HxGsBaseVectorizeDevice& device);

} // namespace SX_PDF_2D_EXPORT
