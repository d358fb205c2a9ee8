// The snap point marker.
#include "view/draggers/HxSkUISnapPoint.h"

#include "view/draggers/HxSkUISnapOptions.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkPolylineData.h"

#include <cmath>

namespace {
int g_markerCounter = 0;
} // namespace

void HxSkUISnapPoint::init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options)
{
  if (model.isNull())
    return;
  HxSkUIBaseMeasureObject::init(model, view, options);
  if (!appendEntity(model, "Snap_Entity_%d", g_markerCounter))
    return;
  auto entity = m_entityId.openObject(HxSk::kForWrite);
  entity->setLineWeight(HxSkLineWeightDef(std::uint8_t(int(measureDpr()) + 1)));
  m_circleId = entity->appendCircle(HxGePoint3d(), 0.001, HxGeVector3d(0, 0, 1));
  // A dot, not a ring: a thin ring a few pixels wide is lost against the edges it sits on.
  m_circleId.openAsCircle(HxSk::kForWrite)->setFilled(true);
  m_squareId = entity->appendPolygon({{-0.1, -0.1, 0}, {-0.1, 0.1, 0}, {0.1, 0.1, 0}, {0.1, -0.1, 0}});
  for (HxSkGeometryDataId& line : m_crossLineIds)
    line = entity->appendPolyline({m_position, m_position});
  for (HxSkGeometryDataId& line : m_triangleLineIds)
    line = entity->appendPolyline({m_position, m_position});
  // Every shape starts hidden: the snap search gives the marker its type before showing it.
  for (const HxSkGeometryDataId& shape : entity->getGeometryDataList())
    shape.openObject(HxSk::kForWrite)->setVisibility(false);
}

void HxSkUISnapPoint::setType(Type type)
{
  m_type = type;
  showShapeOfType();
}

void HxSkUISnapPoint::showShapeOfType()
{
  const auto show = [](const HxSkGeometryDataId& id, bool visible) {
    if (!id.isNull())
      id.openObject(HxSk::kForWrite)->setVisibility(visible);
  };
  show(m_circleId, m_type == kCircle);
  show(m_squareId, m_type == kSquare);
  for (const HxSkGeometryDataId& line : m_crossLineIds)
    show(line, m_type == kCross);
  for (const HxSkGeometryDataId& line : m_triangleLineIds)
    show(line, m_type == kTriangle);
}

// A circle only moves here; its size comes with the view's next adaptation.
void HxSkUISnapPoint::setPoints(const HxGePoint3d* first, const HxGePoint3d*)
{
  if (!first || m_snapViewId.isNull())
    return;
  m_position = *first;
  if (m_type != kCircle)
    placeShape(m_snapViewId);
  else if (!m_circleId.isNull()) {
    auto circle = m_circleId.openAsCircle(HxSk::kForWrite);
    circle->set(m_position, circle->getNormal(), circle->getRadius());
  }
}

void HxSkUISnapPoint::update(const HxSkGsViewId& view)
{
  if (!view.isNull())
    placeShape(view);
}

// The shape keeps its size on the screen: it is laid out in device pixels of the view and
// converted back into the world of the marker's own view.
void HxSkUISnapPoint::placeShape(const HxSkGsViewId& view)
{
  if (m_entityId.isNull() || !m_pOptions)
    return;
  const double unit = measureDpr() * m_pOptions->m_snapSize;
  const HxGePoint3d at = toDevicePoint(view, m_position);
  auto back = [&](double dx, double dy) { return toWorldPoint(m_snapViewId, at.x + dx, at.y + dy); };
  const auto setLine = [](const HxSkGeometryDataId& id, const HxGePoint3d& from, const HxGePoint3d& to) {
    if (!id.isNull())
      id.openAsPolyline(HxSk::kForWrite)->setPoints({from, to});
  };
  switch (m_type) {
  case kCircle: {
    if (m_circleId.isNull())
      return;
    const auto v = view.openObject();
    const double k = std::trunc(unit);
    const double radius = toWorldPoint(view, 0, 0).distanceTo(toWorldPoint(view, k, k));
    auto circle = m_circleId.openAsCircle(HxSk::kForWrite);
    circle->set(circle->getCenter(), v->position() - v->target(), radius > 0.0 ? radius : 0.001);
    break;
  }
  case kSquare: {
    const double h = std::trunc(unit * 1.2);
    if (!m_squareId.isNull())
      m_squareId.openAsPolygon(HxSk::kForWrite)->setPoints({back(-h, -h), back(-h, h), back(h, h), back(h, -h)});
    break;
  }
  case kCross: {
    const double h = std::trunc(unit * 1.1);
    setLine(m_crossLineIds[0], back(-h, -h), back(h, h));
    setLine(m_crossLineIds[1], back(h, -h), back(-h, h));
    break;
  }
  case kTriangle: {
    const double h = std::trunc(unit * 1.2);
    const HxGePoint3d a = back(-h, -h), b = back(0, h), c = back(h, -h);
    setLine(m_triangleLineIds[0], a, b);
    setLine(m_triangleLineIds[1], b, c);
    setLine(m_triangleLineIds[2], c, a);
    break;
  }
  }
}
