// Measure objects: the shared entity handling and the measured segment.
#include "view/draggers/HxSkUIBaseMeasureObject.h"

#include "view/draggers/HxSkUISnapOptions.h"

#include "common/EyeToWorld.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"

#include <QGuiApplication>

#include <cmath>
#include <string>

namespace {
// Shared by all measure lines and only counted up, so the names run LineEntity_0, LineEntity_1 and
// so on.
int g_lineCounter = 0;

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
HxSkColorDef colorOf(std::uint32_t packed)
{
  return HxSkColorDef(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}
} // namespace

double measureDpr()
{
  return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

HxGePoint3d toDevicePoint(const HxSkGsViewId& view, const HxGePoint3d& world)
{
  return view.openObject()->worldToDeviceMatrix().transformPoint(world);
}

HxGePoint3d toWorldPoint(const HxSkGsViewId& view, double x, double y)
{
  // Truncation goes toward zero: 10.9 becomes 10 and -0.5 becomes 0.
  return toEyeToWorld(int(std::trunc(x)), int(std::trunc(y)), view);
}

void HxSkUIBaseMeasureObject::init(const HxSkModelId&, const HxSkGsViewId& view, HxSkUISnapOptions* options)
{
  m_snapViewId = view;
  m_pOptions = options;
}

bool HxSkUIBaseMeasureObject::appendEntity(const HxSkModelId& model, const char* nameFormat, int& counter)
{
  // The counter advances even when the entity cannot be made. The name is widened byte by byte, so
  // nameFormat must be plain ASCII.
  const std::string name = QString::asprintf(nameFormat, counter++).toStdString();
  m_entityId =
      model.openObject(HxSk::kForWrite)->appendEntity(HxString(std::wstring(name.begin(), name.end()).c_str()));
  if (m_entityId.isNull())
    return false;
  auto entity = m_entityId.openObject(HxSk::kForWrite);
  // Matches the initial m_bVisible; the object appears with setVisible(true).
  entity->setVisibility(false);
  entity->setColor(colorOf(m_pOptions ? m_pOptions->m_snapColor : HxSkUISnapOptions().m_snapColor));
  return true;
}

void HxSkUIBaseMeasureObject::setVisible(bool visible)
{
  // Recorded even without an entity, so isVisible() reports the last request.
  m_bVisible = visible;
  if (!m_entityId.isNull())
    m_entityId.openObject(HxSk::kForWrite)->setVisibility(visible);
}

void HxSkUIBaseMeasureObject::setColor(std::uint32_t color)
{
  if (!m_entityId.isNull())
    m_entityId.openObject(HxSk::kForWrite)->setColor(colorOf(color));
}

void HxSkUIMeasureLine::init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options)
{
  // With a null model no entity is made, and the later setters leave the model untouched.
  if (model.isNull())
    return;
  // Must precede appendEntity(), which takes the colour from the options stored here.
  HxSkUIBaseMeasureObject::init(model, view, options);
  if (!appendEntity(model, "LineEntity_%d", g_lineCounter))
    return;
  // Heavier than the markers and see-through, so that it does not hide what it spans.
  auto entity = m_entityId.openObject(HxSk::kForWrite);
  // The ratio is cut to a whole number: 1 and 1.5 both give weight 4, and 2 gives 5.
  entity->setLineWeight(HxSkLineWeightDef(std::uint8_t(int(measureDpr()) + 3)));
  entity->setTransparency(HxSkTransparencyDef(0.35));
  // Two placeholder points; setPoints() replaces them through the geometry id kept here.
  m_geometryId = entity->appendPolyline({HxGePoint3d(), HxGePoint3d()});
}

void HxSkUIMeasureLine::setPoints(const HxGePoint3d* first, const HxGePoint3d* second)
{
  if (first && second && !m_geometryId.isNull())
    m_geometryId.openAsPolyline(HxSk::kForWrite)->setPoints({*first, *second});
}
