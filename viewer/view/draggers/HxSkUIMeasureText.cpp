// The distance text of a measurement.
#include "view/draggers/HxSkUIMeasureText.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <cmath>

namespace {
int g_textCounter = 0;
const wchar_t* const kTextStyleName = L"$SnapTextStyle";
// Variable pitch, Swiss family: a plain sans-serif face.
constexpr int kPitchAndFamily = 34;
} // namespace

HxSkUIMeasureText::~HxSkUIMeasureText()
{
  if (m_databaseId.isNull() || m_textStyleId.isNull())
    return;
  try {
    HxSkResult result = eHxSkOk;
    if (auto database = m_databaseId.openObject(HxSk::kForWrite, &result))
      database->removeTextStyle(m_textStyleId);
  } catch (...) {
    // Nothing to report from a destructor: the style stays behind.
  }
}

void HxSkUIMeasureText::init(const HxSkModelId& model, const HxSkGsViewId& view, HxSkUISnapOptions* options)
{
  if (model.isNull())
    return;
  HxSkUIBaseMeasureObject::init(model, view, options);
  m_unit = QString::fromStdWString(model.openObject()->getDatabase().openObject()->getLengthUnit().c_str());
  // One style for every measurement's text; it stays in the database for the next one.
  m_databaseId = model.openObject()->getDatabase();
  if (m_textStyleId.isNull()) {
    auto database = m_databaseId.openObject(HxSk::kForWrite);
    m_textStyleId = database->findTextStyle(HxString(kTextStyleName));
    if (m_textStyleId.isNull()) {
      m_textStyleId = database->createTextStyle(HxString(kTextStyleName));
      auto style = m_textStyleId.openObject(HxSk::kForWrite);
      style->setFont(HxString(L"Arial"), false, false, 0, kPitchAndFamily);
      // The text stands above its alignment point.
      style->setAlignmentMode(HxSkTextData::kBottomCenter);
    }
  }
  if (!appendEntity(model, "TextEntity_%d", g_textCounter))
    return;
  const HxGePoint3d origin;
  auto entity = m_entityId.openObject(HxSk::kForWrite);
  m_boxId = entity->appendPolygon({origin, origin, origin, origin});
  auto box = m_boxId.openAsPolygon(HxSk::kForWrite);
  box->setFilled(true);
  box->setColor(HxSkColorDef(210, 210, 210));
  box->setTransparency(0.8);
  m_geometryId = entity->appendText(HxString(), origin, 1.0);
  auto text = m_geometryId.openAsText(HxSk::kForWrite);
  text->setTextStyle(m_textStyleId);
  text->setAlignmentMode(HxSkTextData::kBottomCenter);
  text->setNonRotatable(true);
}

void HxSkUIMeasureText::setPoints(const HxGePoint3d* first, const HxGePoint3d* second)
{
  if (!first || !second || m_geometryId.isNull())
    return;
  m_text = QString::asprintf("%.3f", first->distanceTo(*second));
  if (!m_unit.isEmpty())
    m_text += QLatin1Char(' ') + m_unit;
  m_position = HxGePoint3d((first->x + second->x) / 2, (first->y + second->y) / 2, (first->z + second->z) / 2);
  auto text = m_geometryId.openAsText(HxSk::kForWrite);
  text->setString(HxString(m_text.toStdWString().c_str()));
  text->setPosition(m_position);
  text->setAlignmentPoint(m_position);
  text.release();
  fitBox(m_snapViewId);
}

void HxSkUIMeasureText::update(const HxSkGsViewId& view)
{
  if (view.isNull() || m_geometryId.isNull())
    return;
  const double k = std::trunc(measureDpr() * 8.0);
  const double size = toWorldPoint(view, 0, 0).distanceTo(toWorldPoint(view, k, k));
  faceTheScreen(view, size);
  fitBox(view);
}

// A text that does not turn with the model: it lies in the screen's plane, reading along
// the screen's x axis with its letters upright. The axes come from the view's own device
// mapping (device y grows downwards), so that no convention of eye coordinates can turn the
// letters over or mirror them.
void HxSkUIMeasureText::faceTheScreen(const HxSkGsViewId& view, double size)
{
  constexpr double kStep = 100.0;
  const HxGePoint3d origin = toWorldPoint(view, 0, 0);
  const HxGeVector3d screenX = (toWorldPoint(view, kStep, 0) - origin).normal();
  const HxGeVector3d screenUp = (origin - toWorldPoint(view, 0, kStep)).normal();
  const HxGeVector3d normal = screenX.crossProduct(screenUp).normal();
  const HxGeVector3d start = normal.perpVector().normal();
  const double rotation = std::atan2(start.crossProduct(screenX).dotProduct(normal), start.dotProduct(screenX));
  auto text = m_geometryId.openAsText(HxSk::kForWrite);
  if (text->getTextSize() == size && text->getNormal() == normal && text->getRotation() == rotation)
    return;
  text->setTextSize(size);
  text->setNormal(normal);
  text->setRotation(rotation);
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
