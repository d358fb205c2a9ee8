#include "lumiste/detail/ViewScene.h"

#include <algorithm>

namespace lumiste {

bool isTemporaryContainer(const ContainerRecord& model)
{
  return !model.name.empty() && model.name.front() == L'$';
}

bool isEntityShown(const ContainerRecord& model, Handle entity, const EntityRecord& record)
{
  return record.visible
         && std::find(model.sessionHidden.begin(), model.sessionHidden.end(), entity) == model.sessionHidden.end();
}

void forEachShownGeometry(const SceneStore& store, const ViewRecord& view, Handle model,
                          const ShownGeometryVisitor& visit)
{
  for (Handle m : view.models)
  {
    const ContainerRecord* container = store.models.find(m);
    if (!container || (model != kNullHandle ? m != model : isTemporaryContainer(*container)))
      continue;
    for (Handle e : container->entities)
    {
      const EntityRecord* entity = store.entities.find(e);
      if (!entity || entity->autoRegen || !isEntityShown(*container, e, *entity))
        continue;
      for (Handle g : entity->geometries)
        if (const GeometryRecord* geometry = store.geometries.find(g))
          visit(e, g, *geometry);
    }
  }
}

} // namespace lumiste
