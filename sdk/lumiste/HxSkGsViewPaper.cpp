/*
 * Links a view to other views of its device, as siblings that may follow its camera and as
 * viewports with a rectangle and optional contours, and keeps its border settings. The links are
 * handles on the owner's record alone, so finding the owner of a view means searching the store
 * for a record that lists it. New links pass through paperPeer before they are stored. Followers
 * hold their own copy of the camera, refreshed when a follower is added and when
 * updateCameraFollowers is called.
 */
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/ObjectTables.h"

#include <algorithm>

using namespace lumiste;

// Gives the handle of a view that may be linked to this one. The record is fetched first because
// the device test reads it; a view of another device gives eHxSkInvalidObjectId. The view itself
// passes that test, so it needs its own check and gives eHxSkInvalidInput.
std::uint64_t HxSkGsView::paperPeer(const HxSkGsViewId& view) const
{
  const Handle h = handleIn(view, data());
  const ViewRecord& peer = requireRecord(data().store.views, h);
  if (peer.device != record().device)
    fail(eHxSkInvalidObjectId);
  if (h == handle())
    fail(eHxSkInvalidInput);
  return h;
}

namespace {

// Keeps the order of first insertion: adding 7 to {5, 7} changes nothing, adding 9 gives {5, 7,
// 9}.
void addOnce(std::vector<Handle>& handles, Handle h)
{
  if (std::find(handles.begin(), handles.end(), h) == handles.end())
    handles.push_back(h);
}

// Copies the camera fields and rect alone, so a follower keeps its own links and border. A camera
// field added to ViewRecord must be added here too, or followers keep their old value of it.
void copyCamera(const ViewRecord& from, ViewRecord& to)
{
  to.projection = from.projection;
  to.position = from.position;
  to.target = from.target;
  to.up = from.up;
  to.fieldWidth = from.fieldWidth;
  to.fieldHeight = from.fieldHeight;
  to.lensLength = from.lensLength;
  to.frontClip = from.frontClip;
  to.backClip = from.backClip;
  std::copy(std::begin(from.rect), std::end(from.rect), std::begin(to.rect));
}

} // namespace

void HxSkGsView::addSiblingView(const HxSkGsViewId& view, bool followsCamera)
{
  assertWriteEnabled();
  const Handle h = paperPeer(view);
  ViewRecord& r = record();
  addOnce(r.siblingViews, h);
  std::vector<Handle>& followers = r.cameraFollowers;
  // Erased first in both cases: adding a known sibling again with followsCamera false ends the
  // following, and with true it is not listed twice.
  followers.erase(std::remove(followers.begin(), followers.end(), h), followers.end());
  if (followsCamera) {
    followers.push_back(h);
    updateCameraFollowers();
  }
}

// The handle must leave both lists, or a removed sibling would go on receiving the camera. The
// removed view keeps the camera last copied to it.
void HxSkGsView::removeSiblingView(const HxSkGsViewId& view)
{
  assertWriteEnabled();
  const Handle h = handleIn(view, data());
  ViewRecord& r = record();
  r.siblingViews.erase(std::remove(r.siblingViews.begin(), r.siblingViews.end(), h), r.siblingViews.end());
  r.cameraFollowers.erase(std::remove(r.cameraFollowers.begin(), r.cameraFollowers.end(), h), r.cameraFollowers.end());
}

std::vector<HxSkGsViewId> HxSkGsView::getSiblingViews() const
{
  std::vector<HxSkGsViewId> views;
  for (Handle h : record().siblingViews)
    views.push_back(makeId<HxSkGsViewId>(h));
  return views;
}

std::vector<HxSkGsViewId> HxSkGsView::getCameraFollowingSiblings() const
{
  std::vector<HxSkGsViewId> views;
  for (Handle h : record().cameraFollowers)
    views.push_back(makeId<HxSkGsViewId>(h));
  return views;
}

// Copies one level deep: the followers of a follower are not updated, so two views that follow
// each other cause no endless loop.
void HxSkGsView::updateCameraFollowers()
{
  const ViewRecord& r = record();
  // A follower erased since it was added is passed over.
  for (Handle h : r.cameraFollowers)
    if (ViewRecord* follower = data().store.views.find(h))
      copyCamera(r, *follower);
}

// Adds the viewport or replaces the one already stored for this view. The contour data is checked
// before the record is touched, so refused input leaves an earlier viewport as it was.
void HxSkGsView::setViewportView(const HxSkGsViewId& view, const HxSkViewportDesc& viewport)
{
  assertWriteEnabled();
  const Handle h = paperPeer(view);
  std::size_t total = 0;
  for (std::int32_t count : viewport.contourCounts) {
    // A contour needs three points to enclose an area; the test also keeps a negative count from
    // turning into a huge std::size_t in the sum.
    if (count < 3)
      fail(eHxSkInvalidInput);
    total += std::size_t(count);
  }
  // Counts {4, 3} need exactly 7 points, stored below as 14 coordinates. With no contours the
  // point list must be empty too.
  if (total != viewport.contourPoints.size())
    fail(eHxSkInvalidInput);

  ViewportRecord stored;
  stored.view = h;
  // Any two opposite corners will do: (10, 0) and (0, 5) are stored as lower left (0, 0) and upper
  // right (10, 5).
  stored.lowerLeft[0] = std::min(viewport.lowerLeft.x, viewport.upperRight.x);
  stored.lowerLeft[1] = std::min(viewport.lowerLeft.y, viewport.upperRight.y);
  stored.upperRight[0] = std::max(viewport.lowerLeft.x, viewport.upperRight.x);
  stored.upperRight[1] = std::max(viewport.lowerLeft.y, viewport.upperRight.y);
  stored.contourCounts = viewport.contourCounts;
  for (const HxGePoint2d& point : viewport.contourPoints) {
    stored.contourPoints.push_back(point.x);
    stored.contourPoints.push_back(point.y);
  }
  std::vector<ViewportRecord>& viewports = record().viewports;
  // Replacing in place keeps the viewport's position in the list and at most one entry for each
  // view.
  const auto same =
      std::find_if(viewports.begin(), viewports.end(), [h](const ViewportRecord& v) { return v.view == h; });
  if (same != viewports.end())
    *same = std::move(stored);
  else
    viewports.push_back(std::move(stored));
}

void HxSkGsView::removeViewportView(const HxSkGsViewId& view)
{
  assertWriteEnabled();
  std::vector<ViewportRecord>& viewports = record().viewports;
  // A null id is ignored rather than passed to handleIn, though the write check above still
  // applies.
  if (view.isNull())
    return;
  const Handle h = handleIn(view, data());
  viewports.erase(
      std::remove_if(viewports.begin(), viewports.end(), [h](const ViewportRecord& v) { return v.view == h; }),
      viewports.end());
}

std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> HxSkGsView::getViewportViews() const
{
  std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> views;
  for (const ViewportRecord& stored : record().viewports) {
    HxSkViewportDesc viewport;
    viewport.lowerLeft = HxGePoint2d(stored.lowerLeft[0], stored.lowerLeft[1]);
    viewport.upperRight = HxGePoint2d(stored.upperRight[0], stored.upperRight[1]);
    viewport.contourCounts = stored.contourCounts;
    for (std::size_t i = 0; i + 1 < stored.contourPoints.size(); i += 2)
      viewport.contourPoints.emplace_back(stored.contourPoints[i], stored.contourPoints[i + 1]);
    views.emplace_back(makeId<HxSkGsViewId>(stored.view), std::move(viewport));
  }
  return views;
}

// Returns the first view in the store's order that lists this one, or a null id when none does;
// several views may list the same sibling.
HxSkGsViewId HxSkGsView::getSiblingOwner() const
{
  const Handle self = handle();
  for (const auto& [h, view] : data().store.views.all())
    if (view.device == record().device &&
        std::find(view.siblingViews.begin(), view.siblingViews.end(), self) != view.siblingViews.end())
      return makeId<HxSkGsViewId>(h);
  return HxSkGsViewId();
}

// Searches the viewport lists instead of the sibling lists. The two kinds of link are independent,
// so this and getSiblingOwner can name different views.
HxSkGsViewId HxSkGsView::getViewportObjectOwner() const
{
  const Handle self = handle();
  for (const auto& [h, view] : data().store.views.all())
    if (view.device == record().device &&
        std::any_of(view.viewports.begin(), view.viewports.end(),
                    [self](const ViewportRecord& viewport) { return viewport.view == self; }))
      return makeId<HxSkGsViewId>(h);
  return HxSkGsViewId();
}

bool HxSkGsView::isBorderVisible() const
{
  return record().borderVisible;
}

void HxSkGsView::setBorderVisible(bool visible)
{
  assertWriteEnabled();
  record().borderVisible = visible;
}

void HxSkGsView::getBorderProperties(std::uint32_t& color, int& width) const
{
  color = record().borderColor;
  width = record().borderWidth;
}

void HxSkGsView::setBorderProperties(std::uint32_t color, int width)
{
  assertWriteEnabled();
  if (width < 1)
    fail(eHxSkInvalidInput);
  record().borderColor = color;
  record().borderWidth = width;
}
