#pragma once

#include "db/HxDbDatabase.h"
#include "db/HxDbExport.h"
#include "ge/HxGeMatrix3d.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxDictionary.h"
#include "lumiste/HxSkObjectIds.h"

class HxSkGsView;

#include <cstdint>
#include <memory>
#include <vector>

// What a layout view is for: its viewport number and its kind.
struct HxDbClientViewInfo
{
  // Bits of flags.
  enum Flags : std::uint32_t
  {
    kHelperView = 2,
    kPaperSpaceView = 4
  };

  std::int32_t viewportId = -1;
  std::uint32_t flags = 0;
};

// Sets up the views of one layout of a drawing on a GS device and writes the layout, by the
// device's settings, into a Lumiste database as one Lumiste device: one Lumiste view per layout view, each showing one
// model. The model layout has a single view of the model space; a paper layout has its paper-space view followed by one
// view per viewport of the layout, in handle order; its helper is an HxGsPaperLayoutHelper.
class HXDB_EXPORT HxGsLayoutHelper
{
public:
  virtual ~HxGsLayoutHelper() = default;

  // The helper of a layout of the database (kept, not owned) on the device (kept); without a
  // device the helper makes a plain one, which offers no settings until they are put. HxError when the
  // handle is not a layout.
  static std::shared_ptr<HxGsLayoutHelper> setupLayoutViews(const std::shared_ptr<HxDbDatabase>& database,
                                                            HxDbHandle layout,
                                                            const HxGsBaseVectorizeDevicePtr& device = {});

  HxDbHandle layoutId() const { return m_layout; }
  const HxDbDatabase& database() const { return *m_database; }
  // A layout whose block table record is not the model space.
  bool isPaperLayout() const { return m_paper; }

  int numViews() const { return int(m_views.size()); }
  const HxDbClientViewInfo& clientViewInfo(int view) const { return m_views.at(std::size_t(view)); }
  // The index of the view the layout is worked in: the active viewport's on a paper layout
  // that has one, else the first view.
  int activeView() const { return m_activeView; }

  // The device rectangle (x-minimum, x-maximum, y-minimum, y-maximum) in pixels; a new
  // helper has (0, 1000, 0, 1000). The paper view shows one sheet unit per pixel, its
  // origin at the lower left of the device (device y grows downwards).
  void onSize(int xMin, int xMax, int yMin, int yMax);
  // A view's world to device pixels: the paper view's sheet, or a viewport's model view
  // fitted into the viewport's place on the sheet.
  HxGeMatrix3d worldToDeviceMatrix(int view) const;
  // A view's rectangle on the device (x-minimum, x-maximum, y-minimum, y-maximum), rounded
  // to whole pixels.
  void getViewport(int view, int rect[4]) const;
  // A viewport view's clip outline in device pixels; no contours for the paper view or a
  // viewport clipped by its rectangle alone.
  void viewportClipRegion(int view, std::vector<std::int32_t>& counts, std::vector<double>& points) const;

  // The GS device the layout's views are set up on.
  const HxGsBaseVectorizeDevicePtr& gsDevice() const { return m_gsDevice; }
  // The GS device's properties, read by each update:
  // - "SkDatabaseID" (64-bit integer): the address of the id of the Lumiste database the
  //   first update writes into; later updates keep writing into that database;
  // - "WriteUserData" (bool): each drawn entity keeps the handle of the drawing object it
  //   came from, as the 8 bytes of its user data under "ExGsLumisteDevice";
  // - "ModelName" (string): a view of the model space shows the database's model of that
  //   name when there is one, so that the layouts of a drawing share one model space.
  // A setting the device does not offer is taken as 0, false or empty.
  HxRxDictionary& properties() const { return m_gsDevice->properties(); }

  std::uint32_t backgroundColor() const { return m_background; }
  void setBackgroundColor(std::uint32_t color) { m_background = color; }

  // The first update makes the layout's device in the database "SkDatabaseID" names (HxError
  // kNullObjectPointer when it names none); later updates refresh the same device from the
  // layout as it is now. Each update draws what the layout shows into its views' models.
  // Returns the device.
  HxSkGsDeviceId update();
  const HxSkGsDeviceId& device() const { return m_device; }

protected:
  HxGsLayoutHelper(const std::shared_ptr<HxDbDatabase>& database, const HxDbLayout& layout, bool paper,
                   const HxGsBaseVectorizeDevicePtr& device);

private:
  void createDevice();
  void drawViews();
  // The model a new view shows: the shared model space, or a new model of that name.
  HxSkModelId modelFor(int view, const HxString& name) const;
  bool showsModelSpace(int view) const;
  // Places a new paper or viewport view on the device and aims its camera at what it shows.
  void frameView(int index, HxSkGsView& view) const;
  // Sheet units to device pixels.
  HxGeMatrix3d sheetToDevice() const;
  // The viewport behind a view; null for the paper view and model layouts.
  const HxDbViewport* viewportOf(int view) const;

  std::shared_ptr<HxDbDatabase> m_database;
  HxDbHandle m_layout;
  HxDbHandle m_blockTableRecord;
  bool m_paper;
  std::vector<HxDbClientViewInfo> m_views;
  std::vector<HxDbViewport> m_viewports;
  int m_activeView = 0;
  int m_deviceRect[4] = {0, 1000, 0, 1000};
  std::uint32_t m_background = 0x00FFFFFF;
  HxGsBaseVectorizeDevicePtr m_gsDevice;
  HxSkDatabaseId m_target;
  HxSkGsDeviceId m_device;
};

// The helper of a paper layout: its sheet's view and the layout's viewports.
class HXDB_EXPORT HxGsPaperLayoutHelper : public HxGsLayoutHelper
{
  friend class HxGsLayoutHelper;

  HxGsPaperLayoutHelper(const std::shared_ptr<HxDbDatabase>& database, const HxDbLayout& layout,
                        const HxGsBaseVectorizeDevicePtr& device)
      : HxGsLayoutHelper(database, layout, true, device)
  {}
};
