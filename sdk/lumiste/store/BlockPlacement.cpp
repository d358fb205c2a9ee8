#include "lumiste/store/BlockPlacement.h"

#include <set>

namespace lumiste {
namespace {

bool reaches(const SceneStore& store, Handle block, Handle owner, std::set<Handle>& visited)
{
  if (block == owner)
    return true;
  const ContainerRecord* b = store.blocks.find(block);
  if (!b || !visited.insert(block).second)
    return false;
  for (Handle e : b->entities)
  {
    const EntityRecord* entity = store.entities.find(e);
    if (!entity)
      continue;
    if (entity->kind == 1 && reaches(store, entity->insert.block, owner, visited))
      return true;
    for (Handle g : entity->geometries)
    {
      const GeometryRecord* geometry = store.geometries.find(g);
      if (geometry && geometry->type == GeometryType::SubInsert && reaches(store, geometry->block, owner, visited))
        return true;
    }
  }
  return false;
}

} // namespace

bool placesContainer(const SceneStore& store, Handle block, Handle owner)
{
  std::set<Handle> visited;
  return reaches(store, block, owner, visited);
}

} // namespace lumiste
