/*
 * Keeps what a view shows and how: its models, hidden layers, visual style, background, render
 * mode and projection. They live in a store record that is looked up by handle on each access, so
 * the object holds no copy. Id arguments are turned into handles before the record is changed, and
 * the getters build ids from the stored handles again. Model and hidden layer lists keep the order
 * of adding and hold a handle once.
 */
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

#include <algorithm>

using namespace lumiste;

HxSkGsView::HxSkGsView(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

ViewRecord& HxSkGsView::record() const
{
  return requireRecord(data().store.views, handle());
}

void HxSkGsView::noteChange() const
{
  data().noteChange(handle(), false);
}

HxSkGsViewId HxSkGsView::getId() const
{
  return makeId<HxSkGsViewId>(handle());
}
HxSkGsDeviceId HxSkGsView::getDevice() const
{
  return makeId<HxSkGsDeviceId>(record().device);
}
HxString HxSkGsView::getName() const
{
  return toHx(record().name);
}
HxSkGsView::RenderMode HxSkGsView::getRenderMode() const
{
  return RenderMode(record().renderMode);
}
HxSkGsView::Projection HxSkGsView::getProjection() const
{
  return Projection(record().projection);
}

void HxSkGsView::setName(const HxString& name)
{
  assertWriteEnabled();
  record().name = toWide(name);
}

void HxSkGsView::addModel(const HxSkModelId& model)
{
  assertWriteEnabled();
  const Handle h = handleIn(model, data());
  requireRecord(data().store.models, h);
  std::vector<Handle>& models = record().models;
  // A repeated model keeps its first position: adding A, B and A again leaves A, B.
  if (std::find(models.begin(), models.end(), h) == models.end())
    models.push_back(h);
}

void HxSkGsView::removeModel(const HxSkModelId& model)
{
  assertWriteEnabled();
  std::vector<Handle>& models = record().models;
  // Compares handles only, without the table lookup that addModel makes. A model that is not in
  // the list leaves it unchanged.
  models.erase(std::remove(models.begin(), models.end(), handleIn(model, data())), models.end());
}

std::vector<HxSkModelId> HxSkGsView::getModels() const
{
  std::vector<HxSkModelId> ids;
  for (Handle h : record().models)
    ids.push_back(makeId<HxSkModelId>(h));
  return ids;
}

HxSkVisualStyleId HxSkGsView::getVisualStyle() const
{
  return record().visualStyle == kNullHandle ? HxSkVisualStyleId() : makeId<HxSkVisualStyleId>(record().visualStyle);
}

void HxSkGsView::setVisualStyle(const HxSkVisualStyleId& style)
{
  assertWriteEnabled();
  // Null is handled first because it means no style, and so is not resolved as an id of this
  // database.
  record().visualStyle = style.isNull() ? kNullHandle : handleIn(style, data());
}

void HxSkGsView::setRenderMode(RenderMode mode)
{
  assertWriteEnabled();
  // The modes run from 0 to 6 without a gap, so two bounds cover them; an integer 7 cast to the
  // enum is refused before it is stored.
  if (mode < k2DOptimized || mode > kGouraudShadedWithWireframe)
    fail(eHxSkInvalidInput);
  record().renderMode = static_cast<std::uint8_t>(mode);
}

void HxSkGsView::setProjection(Projection projection)
{
  assertWriteEnabled();
  if (projection != kParallel && projection != kPerspective)
    fail(eHxSkInvalidInput);
  record().projection = static_cast<std::uint8_t>(projection);
  // Has to follow the assignment, since the siblings that follow this camera take over its
  // projection and would otherwise receive the old one.
  updateCameraFollowers();
}

HxSkGsViewBackgroundId HxSkGsView::getBackground() const
{
  return makeId<HxSkGsViewBackgroundId>(record().background);
}

void HxSkGsView::setBackground(const HxSkGsViewBackgroundId& background)
{
  assertWriteEnabled();
  record().background = tableLink(background, data(), data().store.backgrounds);
}

std::vector<HxSkLayerId> HxSkGsView::getHiddenLayers() const
{
  std::vector<HxSkLayerId> layers;
  for (Handle h : record().hiddenLayers)
    layers.push_back(makeId<HxSkLayerId>(h));
  return layers;
}

bool HxSkGsView::isLayerHidden(const HxSkLayerId& layer) const
{
  const std::vector<Handle>& hidden = record().hiddenLayers;
  // Searches this view's own list only, so a layer switched off elsewhere still answers false
  // here.
  return std::find(hidden.begin(), hidden.end(), handleIn(layer, data())) != hidden.end();
}

void HxSkGsView::hideLayer(const HxSkLayerId& layer)
{
  assertWriteEnabled();
  const Handle h = handleIn(layer, data());
  requireRecord(data().store.layers, h);
  // Hiding a layer twice keeps one entry, so getHiddenLayers lists it once.
  if (!isLayerHidden(layer))
    record().hiddenLayers.push_back(h);
}

void HxSkGsView::unhideLayer(const HxSkLayerId& layer)
{
  assertWriteEnabled();
  std::vector<Handle>& hidden = record().hiddenLayers;
  // A layer that is not hidden here leaves the list as it is.
  hidden.erase(std::remove(hidden.begin(), hidden.end(), handleIn(layer, data())), hidden.end());
}

HxSkEntityId HxSkGsView::getAssignedCamera() const
{
  const Handle camera = record().assignedCamera;
  return camera == kNullHandle ? HxSkEntityId() : makeId<HxSkEntityId>(camera);
}

lumiste::UserDataList* HxSkGsView::userDataList() const
{
  return &record().userData;
}
