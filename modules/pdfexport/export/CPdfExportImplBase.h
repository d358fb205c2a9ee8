#pragma once

#include <memory>

#include "export/DbLayout2Page.h"
#include <cstdint>
#include <map>

#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "ge/HxGeExtents3d.h"

class HxDbBaseDatabasePE;
class HxGiDefaultContext;

namespace SX_PDF_2D_EXPORT {

// Base of the export drivers: the database transactions that leave every exported
// database as it was, and the page loop with one export device per layout.
class CPdfExportImplBase
{
public:
  CPdfExportImplBase() = default;
  virtual ~CPdfExportImplBase();
  CPdfExportImplBase(const CPdfExportImplBase&) = delete;
  CPdfExportImplBase& operator=(const CPdfExportImplBase&) = delete;

  virtual uint32_t init(const PDFExportParams& params) = 0;
  virtual uint32_t run() = 0;

  // One transaction on each database of the export; 0x10005 for a null database.
  uint32_t startTransactions(const PDFExportParams& params);
  // The page loop: pages of the document (intoForm false) or the form in hand (true).
  uint32_t base_run(PdfExportParamsHolder& holder, bool intoForm);

protected:
  // The page's paper in device units, its layout's views set up on it (through the page's
  // layout object, null for none), its printable area and render devices.
  void setupPdfLayout(PdfExportParamsHolder& holder, HxGsPageParams& page, PDF2dExportDevice& device,
                      HxRxObject* pLayoutObject);
  // The mode the database's layout set-up is asked with: 1 unless the parameters' set-up
  // bits have bit 0, 2 with their set-up option.
  static uint32_t layoutSetupMode(const PDFExportParams& params);
  static constexpr uint32_t kOwnLayoutHelper = 8;
  // Device units per hundredth of a millimetre of lineweight.
  static double lineweightToDcScale(const PDFExportParams& params);
  // Every render device of the page's device set up for the layout over the rectangle
  // (device units), fitted to the drawing's extents in kZoomToExtents mode; the device keeps
  // the layout helper each answers.
  void setupPdfRenderDevices(const PDFExportParams& params, HxGiDefaultContext* pContext, PDF2dExportDevice& device,
                             HxRxObject* pLayoutObject, const HxGsDCRect& rect, const HxGeExtents3d& extents);
  // One render device given the pages' background and palette, and its layout helper: the
  // layout object's views as that object set them up, else the active layout's views set up
  // for the rectangle. Every view of the helper draws lineweights in hundredths of a
  // millimetre. Answers the helper.
  static HxGsDevicePtr setupPdfRenderDevice(const PDFExportParams& params, const HxDbBaseDatabasePE& dbPE,
                                            HxGiDefaultContext* pContext, HxGsDevice* pRenderDevice, bool zoomToExtents,
                                            uint32_t mode, HxRxObject* pLayoutObject, const HxGsDCRect& rect,
                                            const HxGeExtents3d& extents);
  static constexpr uint32_t kExtentsHandedOver = 4;
  // Lineweights in hundredths of a millimetre to device units, for layouts that scale them.
  void applyLineweightToDcScale(const PDFExportParams& params, PDF2dExportDevice& device);
  // The page's measuring viewport over its printable area, measured in drawing units: by
  // the drawing's extents fitted to the page (both given when zoomed to extents), else by
  // the layout's scale.
  void setMeasuringViewport(PdfExportParamsHolder& holder, const HxGsDCRect& deviceRect, const HxGeExtents3d* pExtents,
                            const HxGsPageParams* pPage);

private:
  uint32_t exportPage(PdfExportParamsHolder& holder, unsigned index, bool intoForm);
  void abortTransactions();

  HxGsBaseVectorizeDevicePtr m_layoutHelper;
  // The layout object of the page drawn last, which the next page of the same layout goes
  // on from.
  HxRxObjectPtr m_pLayoutObject;
  std::shared_ptr<DbLayout2Page> m_layoutPages;
  bool m_usedIndexedColors = false;
  // Databases with a transaction of this export open, in address order, each with the
  // graphics-model state saved when its transaction started.
  class DatabasesHolder
  {
  public:
    // Opens the transaction unless one is open; saveGsModel keeps the model's state too.
    void startDbTransaction(HxRxObject* pDb, bool saveGsModel);
    // Aborts every open transaction, lowest address first.
    void abortTransactions();

  private:
    std::map<HxRxObject*, SavedGsModelData> m_databases;
  };
  DatabasesHolder m_databasesHolder;
};

} // namespace SX_PDF_2D_EXPORT
