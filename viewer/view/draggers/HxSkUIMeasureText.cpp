// The distance text of a measurement.
#include "view/draggers/HxSkUIMeasureText.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <algorithm>
#include <cmath>

namespace {
int g_textCounter = 0;
const wchar_t* const kTextStyleName = L"$SnapTextStyle";
// Variable pitch, Swiss family: a plain sans-serif face.
constexpr int kPitchAndFamily = 34;
// The box hides most of the scene behind it, so that the text is read against the box alone.
constexpr double kBoxTransparency = 0.15;
constexpr std::uint32_t kLightBox = 210;
constexpr std::uint32_t kDarkBox = 64;
constexpr std::uint32_t kBlackText = 5;
constexpr std::uint32_t kWhiteText = 250;

// The screen's axes in the world: x to the right, up, and the normal towards the viewer. They
// come from the view's own device mapping (device y grows downwards), so that no convention of
// eye coordinates can turn the letters over or mirror them.
struct ScreenAxes
{
  HxGeVector3d x, up, normal;
};

ScreenAxes screenAxes(const HxSkGsViewId& view)
{
  constexpr double kStep = 100.0;
  const HxGePoint3d origin = toWorldPoint(view, 0, 0);
  ScreenAxes axes;
  axes.x = (toWorldPoint(view, kStep, 0) - origin).normal();
  axes.up = (origin - toWorldPoint(view, 0, kStep)).normal();
  axes.normal = axes.x.crossProduct(axes.up).normal();
  return axes;
}
} // namespace

// Of two greys, the one that contrasts more with a luminance.
std::uint8_t HxSkUIMeasureText::greyAgainst(double l, std::uint32_t first, std::uint32_t second)
{
  const bool firstWins = contrast(l, luminance(first * 0x010101u)) >= contrast(l, luminance(second * 0x010101u));
  return std::uint8_t(firstWins ? first : second);
}

std::uint8_t HxSkUIMeasureText::boxShadeOn(std::uint32_t background)
{
  return greyAgainst(luminance(background), kLightBox, kDarkBox);
}

std::uint8_t HxSkUIMeasureText::textShadeOn(std::uint8_t box)
{
  // Near black or near white: the device draws a text of exactly the background's colour in
  // the opposite one.
  return greyAgainst(luminance(box * 0x010101u), kBlackText, kWhiteText);
}

double HxSkUIMeasureText::contrast(double luminanceA, double luminanceB)
{
  return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

double HxSkUIMeasureText::luminance(std::uint32_t packed)
{
  auto linear = [](std::uint32_t channel) {
    const double c = double(channel & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(packed) + 0.7152 * linear(packed >> 8) + 0.0722 * linear(packed >> 16);
}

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
  box->setTransparency(kBoxTransparency);
  box.release();
  m_geometryId = entity->appendText(HxString(), origin, 1.0);
  auto text = m_geometryId.openAsText(HxSk::kForWrite);
  text->setTextStyle(m_textStyleId);
  text->setAlignmentMode(HxSkTextData::kBottomCenter);
  text->setNonRotatable(true);
  text.release();
  entity.release();
  chooseShades(view);
}

// The box against the view's background, the text against the box.
void HxSkUIMeasureText::chooseShades(const HxSkGsViewId& view)
{
  if (view.isNull() || m_boxId.isNull() || m_geometryId.isNull())
    return;
  const HxSkGsDeviceId device = view.openObject()->getDevice();
  const std::uint8_t box = boxShadeOn(device.isNull() ? 0xFFFFFFu : device.openObject()->getBackgroundColor());
  const std::uint8_t text = textShadeOn(box);
  if (box == m_boxShade)
    return;
  m_boxShade = box;
  m_boxId.openAsPolygon(HxSk::kForWrite)->setColor(HxSkColorDef(box, box, box));
  m_geometryId.openAsText(HxSk::kForWrite)->setColor(HxSkColorDef(text, text, text));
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
  chooseShades(view);
}

// A text that does not turn with the model: it lies in the screen's plane, reading along
// the screen's x axis with its letters upright.
void HxSkUIMeasureText::faceTheScreen(const HxSkGsViewId& view, double size)
{
  const ScreenAxes axes = screenAxes(view);
  const HxGeVector3d& screenX = axes.x;
  const HxGeVector3d& normal = axes.normal;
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
// It lies in the text's own plane, a text height behind it: in the view's target plane it
// stood in front of a text farther away than the target and hid it.
void HxSkUIMeasureText::fitBox(const HxSkGsViewId& view)
{
  if (view.isNull() || m_boxId.isNull() || m_snapViewId.isNull())
    return;
  const double dpr = measureDpr();
  const double w = std::trunc(dpr * 5 * m_text.size());
  const double h = std::trunc(dpr * 20);
  const HxGePoint2d density = m_snapViewId.openObject()->getNumPixelsInUnitSquare(m_position);
  if (!(density.x > 0.0) || !(density.y > 0.0))
    return;
  const ScreenAxes axes = screenAxes(m_snapViewId);
  const double depth = std::trunc(dpr * 8.0) / std::max(density.x, density.y);
  const HxGePoint3d base = m_position - axes.normal * depth;
  auto at = [&](double x, double up) { return base + axes.x * (x / density.x) + axes.up * (up / density.y); };
  m_boxId.openAsPolygon(HxSk::kForWrite)->setPoints({at(-w, h), at(-w, 0), at(w, 0), at(w, h)});
}
