#include "vectorizer/DeviceVectorizer.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkDatabase.h"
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
  const VectorizeContext context{m_device, int(view->getRenderMode()), m_device.openObject()->getBackgroundColor(),
                                 view->getVisualStyle()};
  std::uint64_t styleChanges = 0;
  for (const HxSkVisualStyleId& style : m_device.openObject()->getDatabase().openObject()->getVisualStyles())
    styleChanges += style.getChangeSerial();
  // A new look for every entity when the render mode, the background or a visual style changes.
  const bool restyled = display.renderMode != context.renderMode || display.background != context.background
                        || display.visualStyle != context.visualStyle.getHandle()
                        || display.visualStyleChanges != styleChanges;
  std::map<std::uint64_t, std::shared_ptr<DisplayEntity>> previous;
  if (!restyled)
    for (const std::shared_ptr<DisplayEntity>& e : display.entities)
      previous[e->entity] = e;
  display.view = viewId.getHandle();
  display.renderMode = context.renderMode;
  display.background = context.background;
  display.visualStyle = context.visualStyle.getHandle();
  display.visualStyleChanges = styleChanges;
  display.entities.clear();
  display.lights.clear();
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
      if (entity.getType() == kHxSkLight)
      {
        display.lights.push_back({entity.getHandle(), vectorizeLight(entity, context)});
        continue;
      }
      std::shared_ptr<DisplayEntity>& cached = previous[entity.getHandle()];
      if (!cached || cached->changeSerial != entity.getChangeSerial())
      {
        cached = std::make_shared<DisplayEntity>(vectorizeEntity(entity, context));
        ++m_vectorizations;
      }
      cached->sectionable = model->getSectionable();
      cached->highlighted = std::find(highlighted.begin(), highlighted.end(), entity.getHandle()) != highlighted.end();
      display.entities.push_back(cached);
    }
  }
}

} // namespace lumistedevice
