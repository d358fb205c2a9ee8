// The snap point marker.
#include "view/draggers/HxSkUISnapPoint.h"

#include "view/draggers/HxSkUISnapOptions.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkPolylineData.h"

namespace {
int g_markerCounter = 0;
} // namespace

void HxSkUISnapPoint::init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options)
{
  if (model.isNull())
    return;
  HxSkUIBaseMeasureObject::init(model, view, options);
  appendEntity(model, "Snap_Entity_%d", g_markerCounter);
}

void HxSkUISnapPoint::setType(Type type)
{
  m_type = type;
}

void HxSkUISnapPoint::setPoints(const HxGePoint3d* first, const HxGePoint3d*)
{
  if (!first || m_snapViewId.isNull())
    return;
  m_position = *first;
  placeShape(m_snapViewId);
}

void HxSkUISnapPoint::update(const HxSkGsViewId& view)
{
  if (!view.isNull())
    placeShape(view);
}

// The scene keeps one shape per marker: the geometry of the old type goes, that of the
// current type is made anew, so a changed type never leaves the old shape behind.
void HxSkUISnapPoint::placeShape(const HxSkGsViewId& view)
{
  if (m_entityId.isNull() || !m_pOptions)
    return;
  auto entity = m_entityId.openObject(HxSk::kForWrite);
  for (const HxSkGeometryDataId& g : entity->getGeometryDataList())
    entity->removeGeometryData(g);
  const double dpr = measureDpr();
  const double unit = dpr * m_pOptions->m_snapSize;
  const HxGePoint3d at = toDevicePoint(view, m_position);
  auto back = [&](double dx, double dy) { return toWorldPoint(m_snapViewId, at.x + dx, at.y + dy); };
  switch (m_type)
  {
  case kCircle:
  {
    const auto v = view.openObject();
    const double k = std::trunc(unit);
    const double radius = toWorldPoint(view, 0, 0).distanceTo(toWorldPoint(view, k, k));
    entity->appendCircle(m_position, radius > 0.0 ? radius : 0.001, v->position() - v->target());
    break;
  }
  case kSquare:
  {
    const double h = std::trunc(unit * 1.2);
    entity->appendPolygon({back(-h, -h), back(-h, h), back(h, h), back(h, -h)});
    break;
  }
  case kCross:
  {
    const double h = std::trunc(unit * 1.1);
    entity->appendPolyline({back(-h, -h), back(h, h)});
    entity->appendPolyline({back(h, -h), back(-h, h)});
    break;
  }
  case kTriangle:
  {
    const double h = std::trunc(unit * 1.2);
    const HxGePoint3d a = back(-h, -h), b = back(0, h), c = back(h, -h);
    entity->appendPolyline({a, b});
    entity->appendPolyline({b, c});
    entity->appendPolyline({c, a});
    break;
  }
  }
}
