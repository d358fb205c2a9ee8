#pragma once

#include "lumistepdf/SceneEntityDrawable.h"
#include "lumistepdf/SceneLayer.h"
#include "lumistepdf/ViewSnapshot.h"

#include "db/HxDbBaseHostAppServices.h"
#include "kit/HxRxClass.h"
#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class HxGsBaseVectorizeDevice;
class HxGsViewImpl;

namespace lumistepdf {

// A device of the scene database exported as one page: the layout the PDF export module
// sees, named after the device, with the page's paper in millimetres.
class SceneLayout : public HxRxObject
{
  HX_DECLARE_MEMBERS(SceneLayout);

  HxString m_name;
  HxSkGsDeviceId m_device;
  double m_width = 210.0, m_height = 297.0;
};

// A view of the page in hand: the scene view it stands for, the camera it is seen through
// and where it lies on the page (fractions from the lower left).
struct PageView
{
  HxSkGsViewId view;
  ViewCamera camera;
  double minX = 0.0, minY = 0.0, maxX = 1.0, maxY = 1.0;
};

class SceneDrawing;

// The host services the export asks for render devices: each draws the page's scene views
// offscreen, in the views' order, so that shaded views become pictures.
class SceneRenderServices : public HxDbBaseHostAppServices
{
public:
  explicit SceneRenderServices(const SceneDrawing& drawing) : m_drawing(drawing) {}
  // One device draws every rendered viewport of a page, a viewport at a time: a device for
  // each, every one of which held a view for each of the page's views, grew with the square
  // of the viewports (5,000 of them took 2.6 GB).
  HxRxObjectPtr gsBitmapDevice(HxGsViewImpl* pView, HxRxObject* pDb, std::uint32_t flags) const override;

private:
  const SceneDrawing& m_drawing;
  // The device made for the page set up last, for the flags it was made with.
  mutable HxRxObjectPtr m_pageDevice;
  mutable std::uint64_t m_pageDeviceSerial = 0;
  mutable std::uint32_t m_pageDeviceFlags = 0;
};

// A scene database as the PDF export module's database: its devices are the layouts, its
// layers the layers, and the entities of a device's views the drawables. The database
// protocol extension that the module asks for is registered on this class
// (SceneExportClasses).
class SceneDrawing : public HxRxObject
{
  HX_DECLARE_MEMBERS(SceneDrawing);

  SceneDrawing();

  // Takes the database's layers; its devices become layouts as they are added.
  void setDatabase(const HxSkDatabaseId& database);
  const HxSkDatabaseId& database() const { return m_database; }
  SceneLayout& addLayout(const HxSkGsDeviceId& device, const HxString& name, double width, double height);
  SceneLayout* findLayout(const HxString& name) const;

  // Frames each view on what it shows rather than through its own camera.
  bool m_zoomToExtents = false;
  // Device units of the export per inch of paper, for viewport outlines.
  double m_geomDPI = 600.0;
  HxString m_current;
  std::vector<HxSmartPtr<SceneLayout>> m_layouts;
  std::vector<HxSmartPtr<SceneLayer>> m_layers;

  // Fills the export device with the views of the current layout's device: its active
  // view and, on a paper view, the views of its viewports.
  void setupCurrentViews(HxGsBaseVectorizeDevice& device);
  const std::vector<PageView>& pageViews() const { return m_pageViews; }
  // Grows with every set-up of a page's views.
  std::uint64_t pageSerial() const { return m_pageSerial; }
  HxDbBaseHostAppServices* services() { return &m_services; }
  // The names of the entities left out of the pages because they lie too far out.
  const std::set<HxString>& leftOut() const { return m_leftOut; }
  // What the pages show otherwise than the scene asks, each said once.
  const std::set<HxString>& notes() const { return m_notes; }

private:
  // Adds the view over that part of the page (fractions), cut to the outline (in device
  // units) when one is given; answers the export view, null when the scene view is gone.
  HxGsViewImpl* addPageView(HxGsBaseVectorizeDevice& device, const HxSkGsViewId& viewId, const ViewCamera& camera,
                            double minX, double minY, double maxX, double maxY);
  // The entity's drawable as the view shows it: filled or not, highlighted or not, with the
  // view's lineweight scale and whether points take their lineweights.
  const HxGiDrawable* drawableFor(const HxSkEntityId& entity, bool filled,
                                  const std::optional<SceneEntityDrawable::Highlight>& highlight,
                                  double lineweightScale, bool pointLineweights);

  HxSkDatabaseId m_database;
  std::vector<PageView> m_pageViews;
  std::uint64_t m_pageSerial = 0;
  // By entity handle, filled, the highlight's face and edge colour words (0 for none), the
  // lineweight scale and whether points take lineweights.
  std::map<std::tuple<std::uint64_t, bool, std::uint64_t, double, bool>, std::unique_ptr<SceneEntityDrawable>>
      m_drawables;
  SceneRenderServices m_services;
  std::set<HxString> m_leftOut;
  std::set<HxString> m_notes;
  // The entities placed by blocks that one export draws at most, over all its pages and passes.
  static constexpr std::uint64_t kPlacementBudget = 200'000;
  std::uint64_t m_placementsLeft = kPlacementBudget;
};

} // namespace lumistepdf
