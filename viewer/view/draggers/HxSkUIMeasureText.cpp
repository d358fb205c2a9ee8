// The distance text of a measurement.
#include "view/draggers/HxSkUIMeasureText.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkPolylineData.h"

#include <cmath>

namespace {
int g_textCounter = 0;
} // namespace

void HxSkUIMeasureText::init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options)
{
  if (model.isNull())
    return;
  HxSkUIBaseMeasureObject::init(model, view, options);
  if (!appendEntity(model, "TextEntity_%d", g_textCounter))
    return;
  const HxGePoint3d origin;
  m_boxId = m_entityId.openObject(HxSk::kForWrite)->appendPolygon({origin, origin, origin, origin});
  auto box = m_boxId.openAsPolygon(HxSk::kForWrite);
  box->setFilled(true);
  box->setColor(HxSkColorDef(210, 210, 210));
  box->setTransparency(0.8);
  m_geometryId = m_boxId;
}

void HxSkUIMeasureText::setPoints(const HxGePoint3d* first, const HxGePoint3d* second)
{
  if (!first || !second || m_geometryId.isNull())
    return;
  m_text = QString::asprintf("%.3f", first->distanceTo(*second));
  m_position = HxGePoint3d((first->x + second->x) / 2, (first->y + second->y) / 2, (first->z + second->z) / 2);
  fitBox(m_snapViewId);
}

void HxSkUIMeasureText::update(const HxSkGsViewId& view)
{
  if (!view.isNull() && !m_geometryId.isNull())
    fitBox(view);
}

// The box: 5 device pixels of half width per character, 20 high, standing on the midpoint.
void HxSkUIMeasureText::fitBox(const HxSkGsViewId& view)
{
  if (view.isNull() || m_boxId.isNull())
    return;
  const double dpr = measureDpr();
  const HxGePoint3d at = toDevicePoint(view, m_position);
  const double w = std::trunc(dpr * 5 * m_text.size());
  const double t = std::trunc(at.y - std::trunc(dpr * 20));
  auto back = [&](double x, double y) { return toWorldPoint(m_snapViewId, x, y); };
  m_boxId.openAsPolygon(HxSk::kForWrite)
      ->setPoints({back(at.x - w, t), back(at.x - w, at.y), back(at.x + w, at.y), back(at.x + w, t)});
}
