// HxSkUICollideDragger: fixing side A, moving its copies, testing and undoing.
#include "view/draggers/HxSkUICollideDragger.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "view/HxSkUIBaseView.h"

#include <algorithm>

namespace {

const wchar_t* const kCollideModelName = L"$HFN_SKVIEWER_COLLIDEMODEL";
constexpr double kTestTolerance = 1e-10;

bool isLight(const HxSkEntityId& entity)
{
  return entity.isNull() || entity.getType() == kHxSkLight;
}

void copyShell(const HxSkGeometryDataId& source, HxSkEntity& target)
{
  if (source.getType() != HxSkGeometryData::kShell)
    return;
  auto shell = source.openAsShell();
  target.appendShell(shell->getVertices(), shell->getFaces());
}

} // namespace

HxSkUICollideDragger::HxSkUICollideDragger(HxSkGsDeviceId& device, HxSkModelId& mainModel,
                                           HxSkModelId& draggersModel, HxSkUIBaseView* view, QWidget* parent)
  : HxSkUISelectDragger(device, mainModel, draggersModel, view, true, parent != nullptr, parent)
{
  m_settingsKey = QStringLiteral("settings/selection_opt/collide_dragger");
  m_bNotifySelection = false;
  m_bHoverHighlight = false;
  m_bNeedFreeDrag = true;
  auto database = mainModel.openObject()->getDatabase().openObject(HxSk::kForWrite);
  m_collideModelId = database->createModel(HxString(kCollideModelName));
  m_collideModelId.openObject(HxSk::kForWrite)->setSectionable(false);
  m_draggersModelId = m_collideModelId;
  if (view)
  {
    HxSkGsViewId active = view->getActiveSkViewId();
    m_axisControl.init(active);
  }
}

HxSkUICollideDragger::~HxSkUICollideDragger()
{
  processEscape();
  removeDraggersModelFromView();
  if (!m_collideModelId.isNull())
    m_collideModelId.openObject()->getDatabase().openObject(HxSk::kForWrite)->removeModel(m_collideModelId);
}

unsigned HxSkUICollideDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView)
{
  return HxSkUIBaseDragger::start(previous, cursor, extendedView);
}

unsigned HxSkUICollideDragger::processEnter()
{
  if (m_collideState == 1)
  {
    if (m_resultA && m_resultB)
      emit onDraggerCollideSg(m_resultA, m_resultB);
    return 0;
  }
  if (m_collideState != 0 || m_sideACopies)
    return 0;
  m_sideACopies = HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(m_selectionOptions));
  if (!m_pSelectionSet)
    return 0;
  for (const HxSkSelectionItem& item : *m_pSelectionSet)
    copyIntoCollideModel(item);
  m_collideState = 1;
  addDraggersModelToView();
  HxGeExtents3d extents = sideAExtents();
  const HxGePoint3d centre = extents.isValidExtents()
                                 ? extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5
                                 : HxGePoint3d::kOrigin;
  m_axisControl.attach(centre);
  // The gizmo must be in sight: a centre off the viewport brings side A into view.
  if (auto view = getActiveSkViewPtr(); view && m_pView && !isInViewport(*view, centre))
    m_pView->zoomToExtents(&extents);
  return kRepaint;
}

HxGeExtents3d HxSkUICollideDragger::sideAExtents() const
{
  HxGeExtents3d extents;
  if (m_pSelectionSet)
    for (const HxSkSelectionItem& item : *m_pSelectionSet)
      if (item.path.geometries.empty() && item.entity.getType() == kHxSkEntity)
        extents.addExt(item.entity.openObject()->getExtents());
  return extents;
}

bool HxSkUICollideDragger::isInViewport(const HxSkGsView& view, const HxGePoint3d& point)
{
  const HxGePoint3d pixel = view.worldToDeviceMatrix().transformPoint(point);
  const HxSkDCRect rect = view.getDeviceRect();
  const auto within = [](double v, std::int64_t a, std::int64_t b) {
    return v >= double(std::min(a, b)) && v <= double(std::max(a, b));
  };
  return within(pixel.x, rect.m_xMin, rect.m_xMax) && within(pixel.y, rect.m_yMin, rect.m_yMax);
}

unsigned HxSkUICollideDragger::nextpoint(int x, int y)
{
  if (m_collideState == 0)
    return HxSkUISelectDragger::nextpoint(x, y);
  if (m_collideState == 1 && m_axisControl.isAttached() && !m_axisControl.hoveredAxis().isNull())
  {
    m_axisControl.start(x, y);
    m_collideState = 2;
  }
  return 0;
}

unsigned HxSkUICollideDragger::drag(int x, int y)
{
  switch (m_collideState)
  {
  case 0: return HxSkUISelectDragger::drag(x, y);
  case 1: return m_axisControl.isAttached() && m_axisControl.hover(x, y) ? unsigned(kRepaint) : 0u;
  default:
  {
    HxGeMatrix3d step;
    m_axisControl.getTransform(x, y, step);
    return moveSideA(step.transformPoint(HxGePoint3d::kOrigin) - HxGePoint3d::kOrigin);
  }
  }
}

unsigned HxSkUICollideDragger::nextpointup(int x, int y)
{
  if (m_collideState != 2 || !m_axisControl.isAttached())
    return 0;
  m_axisControl.finish();
  m_collideState = 1;
  return m_axisControl.hover(x, y) ? unsigned(kRepaint) : 0u;
}

unsigned HxSkUICollideDragger::notifyAboutViewChange(int)
{
  if (m_axisControl.isAttached())
    m_axisControl.scale();
  return 0;
}

// A geometry pick copies that geometry, an entity pick the entity's shells; lights and
// inserts are left out. The sources turn see-through so that the copies show.
void HxSkUICollideDragger::copyIntoCollideModel(const HxSkSelectionItem& item)
{
  if (item.entity.isNull() || item.entity.getType() != kHxSkEntity)
    return;
  auto source = item.entity.openObject();
  const QString name = QString::fromWCharArray(source->getName().c_str()) + QStringLiteral("_copy");
  const HxSkEntityId copy = m_collideModelId.openObject(HxSk::kForWrite)->appendEntity(HxString(name.toStdWString().c_str()));
  auto target = copy.openObject(HxSk::kForWrite);
  const std::vector<HxSkGeometryDataId> geometries =
      item.path.geometries.empty() ? source->getGeometryDataList() : std::vector<HxSkGeometryDataId>{item.path.geometries.front()};
  for (const HxSkGeometryDataId& g : geometries)
  {
    copyShell(g, *target);
    makeSourceTransparent(g);
  }
  m_sideACopies->append(copy, HxSkSubItemPath{{copy}, {}, {}});
}

void HxSkUICollideDragger::makeSourceTransparent(const HxSkGeometryDataId& geometry)
{
  auto g = geometry.openObject(HxSk::kForWrite);
  m_transparentGeometries.emplace_back(geometry, g->getTransparency());
  g->setTransparency(kSourceTransparency);
}

unsigned HxSkUICollideDragger::moveSideA(const HxGeVector3d& step)
{
  if (m_collideState == 0 || !m_sideACopies)
    return 0;
  if (m_pSelectionSet)
    highlight(m_pSelectionSet, false);
  for (const HxSkEntityId& copy : m_collideModelId.openObject()->getEntities())
    for (const HxSkGeometryDataId& g : copy.openObject()->getGeometryDataList())
    {
      auto shell = g.openAsShell(HxSk::kForWrite);
      std::vector<HxGePoint3d> points = shell->getVertices();
      for (HxGePoint3d& p : points)
        p += step;
      shell->setShell(points, shell->getFaces());
    }
  auto view = getActiveSkViewPtr();
  if (!view)
    return 0;
  highlightResults(false);
  m_results.clear();
  HxSkCollisionOptions options;
  options.setLevel(m_selectionOptions.getLevel());
  options.setTolerance(kTestTolerance);
  std::vector<HxSkCollidedPair> pairs;
  if (view->collide(*m_sideACopies, m_modelId, pairs, options) != eHxSkOk)
    return 0;
  m_results = std::move(pairs);
  hxSkSplitCollidedPairs(m_results, m_resultA, m_resultB);
  highlightResults(true);
  return kRepaint;
}

void HxSkUICollideDragger::highlightResults(bool on)
{
  auto view = getActiveSkViewPtr();
  if (!view)
    return;
  if (!on)
  {
    for (const HxSkSelectionItem& item : m_highlighted)
      view->highlight(item.entity, item.path, false);
    m_highlighted.clear();
    return;
  }
  for (const HxSkCollidedPair& pair : m_results)
  {
    const HxSkSelectionItem item{pair.second().entities.front(), pair.second()};
    if (!needHighlight(item))
      continue;
    view->highlight(item.entity, item.path, true);
    m_highlighted.push_back(item);
  }
}

// Lights among the sources are passed over, so a light in side A does not stop the scan.
bool HxSkUICollideDragger::needHighlight(const HxSkSelectionItem& item) const
{
  if (isLight(item.entity))
    return false;
  if (!m_pSelectionSet)
    return true;
  for (const HxSkSelectionItem& source : *m_pSelectionSet)
  {
    if (isLight(source.entity))
      continue;
    if (source.entity == item.entity && (source.path.geometries.empty() || source.path == item.path ||
                                         source.path.geometries == item.path.geometries))
      return false;
  }
  return true;
}

// Everything back as it was: copies, highlight, and each source's own transparency.
unsigned HxSkUICollideDragger::processEscape()
{
  highlightResults(false);
  if (!m_collideModelId.isNull())
  {
    auto model = m_collideModelId.openObject(HxSk::kForWrite);
    for (const HxSkEntityId& e : model->getEntities())
      model->removeEntity(e);
  }
  removeDraggersModelFromView();
  m_axisControl.detach();
  if (m_pSelectionSet)
    highlight(m_pSelectionSet, false);
  for (const auto& [geometry, transparency] : m_transparentGeometries)
  {
    HxSkResult result = eHxSkOk;
    if (auto g = geometry.openObject(HxSk::kForWrite, &result))
      g->setTransparency(transparency);
  }
  m_transparentGeometries.clear();
  m_results.clear();
  emit clearCollisionResultsSg();
  disableTemporaryObjects();
  m_frameMode = 0;
  m_pSelectionSet = HxSkSelectionSetPtr();
  return kRepaint;
}
