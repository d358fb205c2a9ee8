// HxSkUIBaseView: the selection relayed between the selection dragger and the explorers,
// the view extents and zooming.
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/draggers/HxSkUIBaseDragger.h"

#include <algorithm>

namespace {

// A paper layout's sheet view shows the model through its viewports, which no entity of the
// sheet bounds: their rectangles on the sheet count with what the sheet draws.
HxGeExtents3d withViewports(const HxSkGsView& view, HxGeExtents3d extents)
{
  for (const auto& [viewport, desc] : view.getViewportViews()) {
    extents.addPoint(HxGePoint3d(desc.lowerLeft.x, desc.lowerLeft.y, 0.0));
    extents.addPoint(HxGePoint3d(desc.upperRight.x, desc.upperRight.y, 0.0));
  }
  return extents;
}

} // namespace

void HxSkUIBaseView::resetBrowserSl()
{
  // Nothing stays highlighted once the explorers forget the selection.
  if (HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr())
    for (const HxSkSubItemPath& path : view->getHighlighted())
      view->highlight(path.entities.back(), path, false);
  m_highlightedSet.release();
  update();
  emit resetBrowserSg();
}

void HxSkUIBaseView::selectSl(const HxSkSelectionSetPtr& set, bool control, bool notify, const HxSkModelId& model)
{
  m_highlightedSet = set;
  emit selectSg(set, control, notify, model);
}

void HxSkUIBaseView::selectMultipleSl(const HxSkSelectionSetPtr& set, bool control, bool notPoint)
{
  m_highlightedSet = set;
  emit selectMultipleSg(set, control, notPoint);
}

void HxSkUIBaseView::deleteSelectedSl(const HxSkModelId& model)
{
  emit deleteSelectedSg(model);
}
void HxSkUIBaseView::isolateSl()
{
  emit isolateSg();
}
void HxSkUIBaseView::hideSl()
{
  emit hideSg();
}
void HxSkUIBaseView::unIsolateSl()
{
  emit unIsolateSg();
}
void HxSkUIBaseView::releaseSelectionSetSl()
{
  emit releaseSelectionSetSg();
}
void HxSkUIBaseView::setNeedActionsWithModelSl(bool need)
{
  emit setNeedActionsWithModelSg(need);
}

HxGePoint3d HxSkUIBaseView::getViewExtentsCenter()
{
  if (m_viewExtentsCenterComputed)
    return m_viewExtentsCenter;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return m_viewExtentsCenter;
  keepViewExtents(worldViewExtents(view));
  return m_viewExtentsCenter;
}

void HxSkUIBaseView::keepViewExtents(const HxGeBoundBlock3d& worldBlock)
{
  m_viewExtentsCenter = worldBlock.center();
  m_draggerCenter = m_viewExtentsCenter;
  if (HxSkExtendedView* extended = getActiveSkExtendedView())
    extended->setViewExtentsForCaching(&worldBlock);
  m_viewExtentsCenterComputed = true;
}

void HxSkUIBaseView::frameScene(HxSkExtendedView& extended)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return;
  HxGeExtents3d world;
  HxGeBoundBlock3d eye;
  // Framing keeps the direction of view, so the box the camera sees before is the box it sees
  // after, and the orbit centre taken from it now is the one a later walk would find.
  if (view->getWorldAndViewExtents(world, eye))
    keepViewExtents(worldViewExtents(view, eye));
  world = withViewports(*view, world);
  view.release();
  extended.zoomToExtents(framed(world), false);
}

HxGePoint3d* HxSkUIBaseView::getDraggerViewCenter()
{
  if (!m_viewExtentsCenterComputed)
    getViewExtentsCenter();
  return &m_draggerCenter;
}

void HxSkUIBaseView::zoomToExtents(HxGeExtents3d* extents)
{
  HxSkExtendedView* extended = getActiveSkExtendedView();
  if (!extents || !extended)
    return;
  extended->zoomToExtents(*extents, m_general.m_useAnimation);
  if (m_general.m_useAnimation)
    startAnimation(extended->getAnimation());
  else if (m_dragger)
    applyFlags(m_dragger->notifyAboutViewChange(HxSkDragger::kZoom));
  update();
}

HxGeExtents3d HxSkUIBaseView::framedExtents() const
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (view.isNull())
    return HxGeExtents3d();
  return framed(withViewports(*view, view->getWorldExtents()));
}

HxGeExtents3d HxSkUIBaseView::framed(const HxGeExtents3d& extents)
{
  if (!extents.isValidExtents())
    return extents;
  // Some room all round, so that nothing of the model touches the view's border.
  constexpr double kMargin = 0.04;
  const double pad = std::max((extents.maxPoint() - extents.minPoint()).length() * kMargin, 1e-9);
  const HxGeVector3d corner(pad, pad, pad);
  HxGeExtents3d framed;
  framed.addPoint(extents.minPoint() - corner);
  framed.addPoint(extents.maxPoint() + corner);
  return framed;
}

void HxSkUIBaseView::zoomExtents()
{
  ErrorText::guard(this, [this] {
    HxGeExtents3d extents = framedExtents();
    if (extents.isValidExtents())
      zoomToExtents(&extents);
  });
}

void HxSkUIBaseView::disableMarkups(bool finishRunningDragger)
{
  if (m_markupsModel.isNull())
    return;
  HxSkSmartPtr<HxSkModel> model = m_markupsModel.openObject(HxSk::kForWrite);
  const std::vector<HxSkEntityId> entities = model->getEntities();
  if (entities.empty())
    return;
  if (finishRunningDragger)
    finishDragger();
  for (const HxSkEntityId& id : entities) {
    HxSkSmartPtr<HxSkEntity> entity = id.openObject(HxSk::kForWrite);
    if (entity->getName() == HxString(L"$MarkupTempEntity"))
      model->removeEntity(id);
    else if (entity->getVisibility())
      entity->setVisibility(false);
  }
}
