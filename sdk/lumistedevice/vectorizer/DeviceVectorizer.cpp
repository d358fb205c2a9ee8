#include "vectorizer/DeviceVectorizer.h"
#include "vectorizer/EntityVectorizer.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

namespace lumistedevice {

void DeviceVectorizer::update()
{
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject();
  std::map<std::uint64_t, DisplayView> kept;
  for (const HxSkGsViewId& view : device->getViews())
  {
    updateView(view);
    kept[view.getHandle()] = std::move(m_views[view.getHandle()]);
  }
  m_views = std::move(kept);
}

void DeviceVectorizer::updateView(const HxSkGsViewId& viewId)
{
  HxSkSmartPtr<HxSkGsView> view = viewId.openObject();
  DisplayView& display = m_views[viewId.getHandle()];
  const VectorizeContext context{m_device, int(view->getRenderMode()), m_device.openObject()->getBackgroundColor()};
  // A new look for every entity when the render mode or the background changes.
  const bool restyled = display.renderMode != context.renderMode || display.background != context.background;
  std::map<std::uint64_t, std::shared_ptr<DisplayEntity>> previous;
  if (!restyled)
    for (const std::shared_ptr<DisplayEntity>& e : display.entities)
      previous[e->entity] = e;
  display.view = viewId.getHandle();
  display.renderMode = context.renderMode;
  display.background = context.background;
  display.entities.clear();
  display.cuttingPlanes.clear();
  for (unsigned i = 0; i < view->numCuttingPlanes(); ++i)
  {
    HxGePlane plane;
    view->getCuttingPlane(i, plane);
    display.cuttingPlanes.push_back(plane);
  }

  std::vector<std::uint64_t> highlighted;
  for (const HxSkSubItemPath& path : view->getHighlighted())
    highlighted.push_back(path.entities.front().getHandle());
  for (const HxSkModelId& modelId : view->getModels())
  {
    HxSkSmartPtr<HxSkModel> model = modelId.openObject();
    for (const HxSkEntityId& entity : model->getEntities())
    {
      if (!entity.openObject()->getVisibility() || model->isHiddenForSession(entity))
        continue;
      std::shared_ptr<DisplayEntity>& cached = previous[entity.getHandle()];
      if (!cached || cached->changeSerial != displaySerial(entity))
      {
        cached = std::make_shared<DisplayEntity>(vectorizeEntity(entity, context));
        ++m_vectorizations;
      }
      cached->highlighted = std::find(highlighted.begin(), highlighted.end(), entity.getHandle()) != highlighted.end();
      display.entities.push_back(cached);
    }
  }
}

} // namespace lumistedevice
