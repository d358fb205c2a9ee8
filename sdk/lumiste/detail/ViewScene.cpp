#include "lumiste/detail/ViewScene.h"

#include <algorithm>
#include <cmath>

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

CutTest::CutTest(const ViewRecord& view)
{
  for (const std::array<Vec3, 3>& p : view.cuttingPlanes)
  {
    const Vec3& u = p[1];
    const Vec3& v = p[2];
    Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0)
      m_planes.push_back({p[0], Vec3{n.x / length, n.y / length, n.z / length}});
  }
}

bool CutTest::keeps(const Vec3& p) const
{
  for (const Plane& plane : m_planes)
    if ((p.x - plane.origin.x) * plane.normal.x + (p.y - plane.origin.y) * plane.normal.y
            + (p.z - plane.origin.z) * plane.normal.z
        < 0.0)
      return false;
  return true;
}

void forEachShownGeometry(const SceneStore& store, const ViewRecord& view, Handle model,
                          const ShownGeometryVisitor& visit)
{
  const CutTest cut(view);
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
        if (const GeometryRecord* geometry = store.geometries.find(g); geometry && geometry->visible)
          visit(e, g, *geometry, container->sectionable && cut.cuts() ? &cut : nullptr);
    }
  }
}

} // namespace lumiste
