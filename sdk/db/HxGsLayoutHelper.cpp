/*
 * Builds a device for a layout and draws the database's entities into the models of its views.
 * View 0 covers the whole device rectangle; in a paper layout, view i above 0 belongs to
 * m_viewports[i - 1], a list read once in the constructor. The target database, the shared model
 * name and the user-data switch come from the vectorize device's properties. The first update
 * creates the device and frames paper views from the rectangle stored by then, so onSize has to
 * come before it. Later updates set the background and refill the models.
 */
#include "db/HxGsLayoutHelper.h"

#include "db/HxDbDrawingWriter.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const wchar_t kDatabaseProperty[] = L"SkDatabaseID";
const wchar_t kUserDataProperty[] = L"WriteUserData";
const wchar_t kModelNameProperty[] = L"ModelName";

// A setting of the device; the fallback where the device does not offer it.
HxRxVariantValue setting(const HxRxDictionary& properties, const wchar_t* name, const HxRxVariantValue& fallback)
{
  const HxRxVariantValue value(properties.getAt(name).get());
  return value.isNull() ? fallback : value;
}

} // namespace

std::shared_ptr<HxGsLayoutHelper> HxGsLayoutHelper::setupLayoutViews(const std::shared_ptr<HxDbDatabase>& database,
                                                                     HxDbHandle layout,
                                                                     const HxGsBaseVectorizeDevicePtr& device)
{
  if (!database)
    throw HxError(kNullObjectPointer);
  const HxDbLayout read = database->getLayout(layout);
  if (read.blockTableRecord != database->modelSpaceId())
    return std::shared_ptr<HxGsLayoutHelper>(new HxGsPaperLayoutHelper(database, read, device));
  return std::shared_ptr<HxGsLayoutHelper>(new HxGsLayoutHelper(database, read, false, device));
}

HxGsLayoutHelper::HxGsLayoutHelper(const std::shared_ptr<HxDbDatabase>& database, const HxDbLayout& layout, bool paper,
                                   const HxGsBaseVectorizeDevicePtr& device)
    : m_database(database),
      m_layout(layout.handle),
      m_blockTableRecord(layout.blockTableRecord),
      m_paper(paper),
      m_gsDevice(device ? device : HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject())
{
  HxDbClientViewInfo view;
  view.viewportId = paper ? 1 : 2;
  view.flags = paper ? std::uint32_t(HxDbClientViewInfo::kPaperSpaceView) : 0u;
  m_views.push_back(view);
  if (!paper)
    return;
  m_viewports = database->layoutViewports(layout.handle);
  for (const HxDbViewport& viewport : m_viewports) {
    // numViews() is taken before the push, so it is the index this viewport is about to get: 1 for
    // the first, 2 for the second. If several are active, the last one wins.
    if (viewport.active)
      m_activeView = numViews();
    m_views.push_back(HxDbClientViewInfo{viewport.number, 0u});
  }
}

// The stored order is x min, x max, y min, y max, the same as in the rectangles getViewport
// returns.
void HxGsLayoutHelper::onSize(int xMin, int xMax, int yMin, int yMax)
{
  m_deviceRect[0] = xMin;
  m_deviceRect[1] = xMax;
  m_deviceRect[2] = yMin;
  m_deviceRect[3] = yMax;
}

// Null stands for view 0, which has no viewport record; an index outside the views throws.
const HxDbViewport* HxGsLayoutHelper::viewportOf(int view) const
{
  if (view < 0 || view >= numViews())
    throw HxError(kInvalidIndex);
  return view == 0 ? nullptr : &m_viewports[std::size_t(view - 1)];
}

HxGeMatrix3d HxGsLayoutHelper::sheetToDevice() const
{
  // Flip y about the device's top and bottom so that the sheet's origin is at its lower left.
  HxGeMatrix3d m;
  // One sheet unit is one device unit, and y is measured up from the bottom edge: with x from 0 to
  // 800 and y from 0 to 600, sheet point (10, 20) lands on (10, 580).
  m(1, 1) = -1.0;
  m(0, 3) = m_deviceRect[0];
  m(1, 3) = m_deviceRect[3];
  return m;
}

HxGeMatrix3d HxGsLayoutHelper::worldToDeviceMatrix(int view) const
{
  const HxDbViewport* viewport = viewportOf(view);
  if (!viewport)
    return sheetToDevice();
  // The model view's centre lands on the viewport's centre, its height on the viewport's.
  const double scale = (viewport->upperRight[1] - viewport->lowerLeft[1]) / viewport->viewHeight;
  // A viewport from (100, 100) to (300, 200) with view height 50 has scale 2. For view centre (10,
  // 5) the shift is (180, 140), and the centre lands on 2 * (10, 5) + (180, 140) = (200, 150), the
  // middle of the viewport.
  const HxGeVector3d toSheet(0.5 * (viewport->lowerLeft[0] + viewport->upperRight[0]) - scale * viewport->viewCenter[0],
                             0.5 * (viewport->lowerLeft[1] + viewport->upperRight[1]) - scale * viewport->viewCenter[1],
                             0.0);
  // The factors apply from right to left: scale the world, shift it onto the sheet, then flip to
  // the device.
  return sheetToDevice() * HxGeMatrix3d::translation(toSheet) * HxGeMatrix3d::scaling(scale);
}

void HxGsLayoutHelper::getViewport(int view, int rect[4]) const
{
  const HxDbViewport* viewport = viewportOf(view);
  if (!viewport) {
    std::copy(m_deviceRect, m_deviceRect + 4, rect);
    return;
  }
  const HxGeMatrix3d toDevice = sheetToDevice();
  const HxGePoint3d a = toDevice.transformPoint(HxGePoint3d(viewport->lowerLeft[0], viewport->lowerLeft[1], 0.0));
  const HxGePoint3d b = toDevice.transformPoint(HxGePoint3d(viewport->upperRight[0], viewport->upperRight[1], 0.0));
  // The flip swaps the y order, hence min and max: with the device bottom at 600, sheet heights
  // 100 and 200 become 500 and 400, stored as 400 to 500.
  rect[0] = int(std::lround(std::min(a.x, b.x)));
  rect[1] = int(std::lround(std::max(a.x, b.x)));
  rect[2] = int(std::lround(std::min(a.y, b.y)));
  rect[3] = int(std::lround(std::max(a.y, b.y)));
}

void HxGsLayoutHelper::viewportClipRegion(int view, std::vector<std::int32_t>& counts,
                                          std::vector<double>& points) const
{
  // Clearing first leaves both lists empty for view 0, and also when viewportOf throws.
  counts.clear();
  points.clear();
  const HxDbViewport* viewport = viewportOf(view);
  if (!viewport)
    return;
  counts = viewport->contourCounts;
  const HxGeMatrix3d toDevice = sheetToDevice();
  // Coordinates are taken in pairs; the bound keeps the second one inside the list.
  for (std::size_t i = 0; i + 1 < viewport->contourPoints.size(); i += 2) {
    const HxGePoint3d p =
        toDevice.transformPoint(HxGePoint3d(viewport->contourPoints[i], viewport->contourPoints[i + 1], 0.0));
    points.push_back(p.x);
    points.push_back(p.y);
  }
}

bool HxGsLayoutHelper::showsModelSpace(int view) const
{
  return !(m_paper && (m_views[std::size_t(view)].flags & HxDbClientViewInfo::kPaperSpaceView));
}

HxSkModelId HxGsLayoutHelper::modelFor(int view, const HxString& name) const
{
  HxSkSmartPtr<HxSkDatabase> db = m_target.openObject(HxSk::kForWrite);
  const HxString shared = setting(properties(), kModelNameProperty, HxString())->getString();
  // Only views of the model space may share a model. The paper sheet needs its own, or its
  // entities would mix with the model's. When no model has the shared name, one is created under
  // the view's provisional name.
  if (showsModelSpace(view) && !shared.isEmpty()) {
    const HxSkModelId model = db->findModel(shared);
    if (!model.isNull())
      return model;
  }
  return db->createModel(name);
}

void HxGsLayoutHelper::createDevice()
{
  HxSkSmartPtr<HxSkDatabase> db = m_target.openObject(HxSk::kForWrite);
  // Provisional names, unique in the database; the import names them after the layout.
  const HxString base = HxString().format(L"Layout_%llX", static_cast<unsigned long long>(m_layout));
  m_device = db->createGsDevice(base);
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject(HxSk::kForWrite);
  for (int i = 0; i < numViews(); ++i) {
    const HxString name = base + HxString().format(L"_%d", i);
    HxSkSmartPtr<HxSkGsView> view = device->createView(name).openObject(HxSk::kForWrite);
    view->addModel(modelFor(i, name));
    // The view of a model layout gets no rectangle or camera here.
    if (m_paper)
      frameView(i, *view);
  }
}

void HxGsLayoutHelper::frameView(int index, HxSkGsView& view) const
{
  int rect[4];
  getViewport(index, rect);
  view.setDeviceRect(HxSkDCRect(rect[0], rect[1], rect[2], rect[3]));
  // At least one pixel each way keeps an empty rectangle from giving the camera a field of zero
  // size.
  const double width = std::max(rect[1] - rect[0], 1);
  const double height = std::max(rect[3] - rect[2], 1);
  // The camera looks straight down on the point the view's device centre shows.
  const HxGePoint3d centre = worldToDeviceMatrix(index).inverse().transformPoint(
      HxGePoint3d(0.5 * (rect[0] + rect[1]), 0.5 * (rect[2] + rect[3]), 0.0));
  // Converts the pixel size to world units: at scale 2, a view 200 pixels wide shows 100 units.
  const double pixelsPerUnit = worldToDeviceMatrix(index).scale();
  view.setView(HxGePoint3d(centre.x, centre.y, 1.0), HxGePoint3d(centre.x, centre.y, 0.0), HxGeVector3d(0.0, 1.0, 0.0),
               width / pixelsPerUnit, height / pixelsPerUnit);
}

void HxGsLayoutHelper::drawViews()
{
  // The paper view shows the layout's own sheet, every other view the model space.
  HxDbDrawingWriter writer(*m_database, m_target);
  // The writer is new for each update, so its caches start empty and blocks and layers are read
  // from the drawing again.
  writer.setWriteSourceHandles(setting(properties(), kUserDataProperty, false)->getBool());
  const std::vector<HxSkGsViewId> views = m_device.openObject()->getViews();
  // Viewports that share the model space fill it once.
  std::set<HxSkModelId> filled;
  // Views are matched to m_views by position, which relies on getViews keeping the order of
  // creation; views beyond m_views are left alone.
  for (std::size_t i = 0; i < views.size() && int(i) < numViews(); ++i) {
    const std::vector<HxSkModelId> models = views[i].openObject()->getModels();
    // fillModel empties a model before writing, so filling a shared one again would only repeat
    // the work.
    if (models.empty() || !filled.insert(models.front()).second)
      continue;
    writer.fillModel(models.front(), showsModelSpace(int(i)) ? m_database->modelSpaceId() : m_blockTableRecord);
  }
}

HxSkGsDeviceId HxGsLayoutHelper::update()
{
  // The layout must still be there: a revision switch may have taken it away.
  m_database->getLayout(m_layout);
  if (m_device.isNull()) {
    // The id behind the address lives only while the device is first drawn: keep a copy.
    const auto* target =
        reinterpret_cast<const HxSkDatabaseId*>(setting(properties(), kDatabaseProperty, std::int64_t(0))->getInt64());
    // Covers both a property that is absent, where the fallback 0 becomes a null address, and an
    // address that holds a null id.
    if (!target || target->isNull())
      throw HxError(kNullObjectPointer, L"The layout device has no Lumiste database to draw into");
    m_target = *target;
    createDevice();
  }
  m_device.openObject(HxSk::kForWrite)->setBackgroundColor(m_background);
  // Runs on every update, so changed entities show up without the device being made again.
  drawViews();
  return m_device;
}
