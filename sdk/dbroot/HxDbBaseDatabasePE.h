#pragma once

#include "db/HxDbBaseHostAppServices.h"
#include "dbroot/HxDbTextIterator.h"
#include "ge/HxGeExtents3d.h"
#include "gi/HxGiContext.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDCRect.h"
#include "gs/HxGsDevice.h"
#include "kit/HxRxClass.h"
#include "kit/HxString.h"

#include <memory>
#include <vector>

struct HxGiTextStyle;

// What any drawing database offers its exporters, registered as a protocol extension of
// the database's class: its host services, a drawing context, the views of its active
// layout set up on a device, and (for databases that have them) transactions, layouts
// and layers. A database without layouts or transactions keeps the defaults.
class HxDbBaseDatabasePE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxDbBaseDatabasePE);

  virtual HxDbBaseHostAppServices* appServices(HxRxObject* pDb) const = 0;
  virtual HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject* pDb) const = 0;
  // Adds the active layout's views to the device and answers the device to draw with.
  virtual HxGsBaseVectorizeDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                            HxGiDefaultContext* pContext) const = 0;

  // Opens a transaction; everything changed until the matching abort is undone by it.
  virtual void startTransaction(HxRxObject* pDb) const {}
  // Undoes and closes the innermost open transaction.
  virtual void abortTransaction(HxRxObject* pDb) const {}
  // The layout of that name (with an HxDbBaseLayoutPE), or null.
  virtual HxRxObjectPtr findLayout(HxRxObject* pDb, const HxString& name) const { return HxRxObjectPtr(); }
  // The current layout, or null for a database without layouts.
  virtual HxRxObjectPtr currentLayout(HxRxObject* pDb) const { return HxRxObjectPtr(); }
  // Makes the layout of that name current; false when there is none.
  virtual bool setCurrentLayout(HxRxObject* pDb, const HxString& name) const { return false; }
  // Brings the database's fields up to date for the given evaluation context.
  virtual void evaluateFields(HxRxObject* pDb, int context) const {}
  // Every layer (each with an HxDbBaseLayerPE), in the database's order.
  virtual std::vector<HxRxObjectPtr> layers(HxRxObject* pDb) const { return {}; }
  // Sets the current layout's views on the helper device up for the paper rectangle (device
  // units), which comes back as the printable area; geomDPI is the device units per inch.
  // The mode bits are the exporter's: 1 and 2 its own set-up options, 4 when the drawing's
  // extents are handed over, 8 for the page's own helper.
  virtual void setupLayoutViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pHelper, HxGsDCRect& rect, std::uint32_t mode,
                                std::uint16_t geomDPI) const
  {}
  // Fits the current layout's views to the drawing within the rectangle and adds the
  // drawing's extents to the box; mode as above. The layout object is the page's (see
  // layoutObject), null when the page shows the active layout as it is.
  virtual void zoomLayoutViewsToExtents(HxRxObject* pDb, HxGsBaseVectorizeDevice* pHelper, const HxGsDCRect& rect,
                                        HxGeExtents3d& extents, std::uint32_t mode, HxRxObject* pLayoutObject) const
  {}
  // The layout object of a drawing context: given none, that of the active layout; given
  // the object of the page before, the one the next page of the same layout shows, so that
  // a layout exported on consecutive pages goes on where the page before left it. Null for
  // a database without layout objects, whose pages all show the active layout.
  virtual HxRxObjectPtr layoutObject(HxRxObject* pDb, HxGiDefaultContext* pContext, HxRxObject* pPrevious) const
  {
    return HxRxObjectPtr();
  }
  // Adds the views of a layout object to the device and answers the device to draw with;
  // by default those of the active layout.
  virtual HxGsBaseVectorizeDevicePtr setupLayoutObjectViews(HxRxObject* pDb, HxGsBaseVectorizeDevice* pDevice,
                                                            HxGiDefaultContext* pContext,
                                                            HxRxObject* pLayoutObject) const
  {
    return setupActiveLayoutViews(pDb, pDevice, pContext);
  }
  // The same for a render device, whose views draw into pixels. The device answered
  // draws the active layout's views; by default the device itself, with the views its
  // host gave it when making it, which the two set-ups then leave as they are.
  virtual HxGsDevicePtr setupActiveLayoutViews(HxRxObject* pDb, HxGsDevice* pDevice, HxGiDefaultContext* pContext) const
  {
    return HxGsDevicePtr(pDevice);
  }
  virtual void setupLayoutViews(HxRxObject* pDb, HxGsDevice* pHelper, HxGsDCRect& rect, std::uint32_t mode,
                                std::uint16_t geomDPI) const
  {}
  virtual void zoomLayoutViewsToExtents(HxRxObject* pDb, HxGsDevice* pHelper, const HxGsDCRect& rect,
                                        HxGeExtents3d& extents, std::uint32_t mode) const
  {}
  virtual HxGsDevicePtr setupLayoutObjectViews(HxRxObject* pDb, HxGsDevice* pDevice, HxGiDefaultContext* pContext,
                                               HxRxObject* pLayoutObject) const
  {
    return setupActiveLayoutViews(pDb, pDevice, pContext);
  }
  // An iterator over the characters of a text of the database as it shows them (see
  // HxDbTextIterator); the text must outlive it. The style is the text's, null for none.
  virtual std::unique_ptr<HxDbTextIterator> createTextIterator(HxRxObject* pDb, const wchar_t* text, int length,
                                                               bool raw, const HxGiTextStyle* pStyle) const;
  // The file the database was read from; empty for one never saved.
  virtual HxString getFilename(HxRxObject* pDb) const { return HxString(); }
  // The 256 colours the database's colour indices stand for on a device of that background
  // (colours with red in the low byte): the standard index colours, index 7 drawn black on
  // a light background and white on a dark one.
  virtual std::vector<std::uint32_t> devicePalette(HxRxObject* pDb, std::uint32_t background) const;
};

typedef HxSmartPtr<HxDbBaseDatabasePE> HxDbBaseDatabasePEPtr;
