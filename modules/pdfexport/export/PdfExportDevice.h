#pragma once

#include <memory>
#include <vector>

#include "export/DbLayout2Page.h"
#include "export/PDF2dExportGeometry.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDCRect.h"

namespace SX_PDF_2D_EXPORT
{

class PdfExportParamsHolder;

// The device of one exported page: the layout's views are added to it and vectorized
// into its geometry, which writes the page's content during update only.
class PdfExportDevice : public HxGsBaseVectorizeDevice
{
public:
  void setParams(PdfExportParamsHolder* pHolder);
  PdfExportParamsHolder* params() const { return m_pHolder; }
  PDF2dExportGeometry& geometry() { return m_geometry; }
  // Whether shaded viewports may be rendered through render devices.
  void setRenderDevice(bool enabled) { m_renderDevice = enabled; }
  bool renderDevice() const { return m_renderDevice; }
  // Block cache: views record their drawables into metafiles in a cache pass and play
  // them into the page in the display pass that follows.
  void enableBlockCachSupport(bool on) { m_blockCache = on; }
  bool supportPartialUpdate() const { return m_blockCache; }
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
  // Asks the 3D service for each gathered viewport's stream and places it on the page as
  // a 3D annotation over the viewport's drawables.
  void finishPRCVectorization();

  PdfExportParamsHolder* m_pHolder = nullptr;
  PDF2dExportGeometry m_geometry;
  bool m_renderDevice = true;
  bool m_blockCache = false;
  std::vector<HxGsDCPoint> m_clipOutline;
  std::shared_ptr<DbLayout2Page> m_layoutPages;
};

} // namespace SX_PDF_2D_EXPORT
