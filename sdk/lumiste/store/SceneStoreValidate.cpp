#include "lumiste/store/SceneStore.h"

#include "lumiste/store/DeviceOptions.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/GeometryCheck.h"

#include <algorithm>
#include <set>

namespace lumiste {
namespace {

void check(bool ok, const char* what)
{
  if (!ok)
    throw Failure(eHxSkDamagedFile, what);
}

bool contains(const std::vector<Handle>& list, Handle h)
{
  return std::find(list.begin(), list.end(), h) != list.end();
}

template <class R>
bool optionalLink(const RecordTable<R>& table, Handle h)
{
  return h == kNullHandle || table.find(h) != nullptr;
}

bool colorValid(const ColorValue& c)
{
  return c.type <= 3 && (c.type != 2 || c.value <= 1);
}

} // namespace

void SceneStore::validate() const
{
  std::set<Handle> seen;
  auto checkHandles = [&](const auto& table) {
    for (const auto& entry : table.all())
      check(entry.first != kNullHandle && entry.first < m_nextHandle && seen.insert(entry.first).second,
            "duplicate or out-of-range handle");
  };
  checkHandles(models);
  checkHandles(blocks);
  checkHandles(entities);
  checkHandles(geometries);
  checkHandles(layers);
  checkHandles(materials);
  checkHandles(linetypes);
  checkHandles(textStyles);
  checkHandles(devices);
  checkHandles(views);

  auto checkContainers = [this](const RecordTable<ContainerRecord>& table) {
    for (const auto& [h, c] : table.all())
      for (Handle e : c.entities)
      {
        const EntityRecord* entity = entities.find(e);
        check(entity && entity->owner == h, "container lists a foreign entity");
      }
  };
  checkContainers(models);
  checkContainers(blocks);

  for (const auto& [h, e] : entities.all())
  {
    const ContainerRecord* owner = models.find(e.owner);
    if (!owner)
      owner = blocks.find(e.owner);
    check(owner && contains(owner->entities, h), "entity without owner");
    check(colorValid(e.color), "bad entity colour");
    check(optionalLink(layers, e.layer) && optionalLink(materials, e.material)
            && optionalLink(linetypes, e.linetype),
          "entity links a missing table record");
    for (Handle g : e.geometries)
    {
      const GeometryRecord* geometry = geometries.find(g);
      check(geometry && geometry->entity == h, "entity lists a foreign geometry");
    }
    for (const UserDataEntry& u : e.userData)
      check(u.appId >= 1 && u.appId <= registeredApps.size(), "user data of an unregistered application");
  }

  for (const auto& [h, g] : geometries.all())
  {
    const EntityRecord* owner = entities.find(g.entity);
    check(owner && contains(owner->geometries, h), "geometry without entity");
    check(colorValid(g.color) && isGeometryConsistent(g), "inconsistent geometry");
    check(g.pointSize >= 1 && g.pointSize <= 3, "point size out of range");
  }

  for (const auto& [h, l] : layers.all())
    check(colorValid(l.color), "bad layer colour");
  for (const auto& [h, m] : materials.all())
    check(colorValid(m.diffuse), "bad material colour");

  const auto declared = defaultDeviceOptions();
  for (const auto& [h, d] : devices.all())
  {
    for (Handle v : d.views)
    {
      const ViewRecord* view = views.find(v);
      check(view && view->device == h, "device lists a foreign view");
    }
    check(d.activeView == kNullHandle || contains(d.views, d.activeView), "active view not on device");
    check(d.options.size() == declared.size(), "device option set incomplete");
    for (const auto& [code, value] : d.options)
    {
      auto it = declared.find(code);
      check(it != declared.end() && it->second.type == value.type, "device option of a wrong type");
    }
  }

  for (const auto& [h, v] : views.all())
  {
    const DeviceRecord* owner = devices.find(v.device);
    check(owner && contains(owner->views, h), "view without device");
    check(v.renderMode <= 6 && v.projection <= 1, "view mode out of range");
    for (Handle m : v.models)
      check(models.find(m) != nullptr, "view shows a missing model");
  }
}

} // namespace lumiste
