/*
 * Stores the grid options in the application settings, loads them back and applies them to a scene
 * entity and its grid data. The switches and the cross size share one packed word, while points,
 * counts, colours and the minimum area have keys of their own under a common prefix. To build a
 * grid, createGrid comes before the setupGrid overload that takes grid data. The comparison lets
 * the settings page tell whether the user changed something.
 */
#include "params/options/HxSkUIGridOptions.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGridData.h"

#include <QColor>
#include <cmath>

namespace {

const QString kPrefix = QStringLiteral("settings/grid/");
QString key(const char* name) { return kPrefix + QLatin1String(name); }

QColor toQColor(const HxSkColorDef& color)
{
  const HxSkRGBColor rgb = color.getColor();
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// Keeps red, green and blue only; alpha is dropped.
HxSkColorDef readColor(const QSettings& s, const char* name, const QColor& fallback)
{
  const QColor c = s.value(key(name), fallback).value<QColor>();
  return HxSkColorDef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// Writes one key per coordinate, for example settings/grid/originx.
void writePoint(QSettings& s, const char* name, const HxGePoint3d& p)
{
  s.setValue(key(name) + QLatin1Char('x'), p.x);
  s.setValue(key(name) + QLatin1Char('y'), p.y);
  s.setValue(key(name) + QLatin1Char('z'), p.z);
}

// A missing coordinate reads as 0 without affecting the other two.
HxGePoint3d readPoint(const QSettings& s, const char* name)
{
  return HxGePoint3d(s.value(key(name) + QLatin1Char('x'), 0.0).toDouble(),
                     s.value(key(name) + QLatin1Char('y'), 0.0).toDouble(),
                     s.value(key(name) + QLatin1Char('z'), 0.0).toDouble());
}

} // namespace

// A default object has type 0, style 0, the minor grid on and cross size 2, which gives 1 + 4 + 32
// + 512 = 549.
int16_t HxSkUIGridOptions::packFlags() const
{
  // A type or style other than 0 or 1 sets neither of its bits and reads back as 1.
  unsigned word = (m_type == 0 ? 1u : 0u) | (m_type == 1 ? 2u : 0u) | (m_style == 0 ? 4u : 0u) |
                  (m_style == 1 ? 8u : 0u) | (m_autoRegen ? 16u : 0u) | (m_minorGrid ? 32u : 0u) |
                  (unsigned(uint8_t(m_crossSize)) << 8);
  return int16_t(word);
}

// Type and style are decided by bits 1 and 4 alone; bits 2 and 8 are not read. 549 gives type 0,
// style 0, no automatic regeneration, the minor grid on and cross size 2.
void HxSkUIGridOptions::unpackFlags(int word)
{
  m_type = (word & 1) ? 0 : 1;
  m_style = (word & 4) ? 0 : 1;
  m_autoRegen = word & 16;
  m_minorGrid = word & 32;
  // The mask cuts off the sign bits of a negative word, and the cast restores the sign of the
  // size: -2 is packed as 254 and comes back as -2.
  m_crossSize = int8_t((word >> 8) & 0xFF);
}

void HxSkUIGridOptions::writeInRegister() const
{
  ViewerSettings s;
  s.setValue(key("flag"), int(packFlags()));
  s.setValue(key("minarea"), m_minCellArea);
  writePoint(s, "origin", m_origin);
  writePoint(s, "firstpoint", m_firstPoint);
  writePoint(s, "secondpoint", m_secondPoint);
  // The counts are widened for storage and narrowed again on loading, which loses nothing for
  // values written here.
  s.setValue(key("firstcnt"), qlonglong(m_firstCount));
  s.setValue(key("secondcnt"), qlonglong(m_secondCount));
  s.setValue(key("xdivide"), qlonglong(m_minorXDiv));
  s.setValue(key("ydivide"), qlonglong(m_minorYDiv));
  s.setValue(key("majorcolor"), toQColor(m_majorColor));
  s.setValue(key("minorcolor"), toQColor(m_minorColor));
}

void HxSkUIGridOptions::loadFromRegister()
{
  ViewerSettings s;
  // Each missing key falls back on its own, to the value given here and not to the member's
  // initialiser; a missing minarea gives 0.001.
  unpackFlags(s.value(key("flag"), 165).toInt());
  m_minCellArea = s.value(key("minarea"), 0.001).toDouble();
  m_origin = readPoint(s, "origin");
  m_firstPoint = readPoint(s, "firstpoint");
  m_secondPoint = readPoint(s, "secondpoint");
  m_firstCount = int32_t(s.value(key("firstcnt"), 0).toLongLong());
  m_secondCount = int32_t(s.value(key("secondcnt"), 0).toLongLong());
  m_minorXDiv = int32_t(s.value(key("xdivide"), 2).toLongLong());
  m_minorYDiv = int32_t(s.value(key("ydivide"), 2).toLongLong());
  m_majorColor = readColor(s, "majorcolor", QColor(194, 194, 255));
  m_minorColor = readColor(s, "minorcolor", QColor(230, 230, 255));
}

void HxSkUIGridOptions::createGrid(const HxSkSmartPtr<HxSkEntity>& entity) const
{
  // Lines to start with; setupGrid gives the grid its style.
  entity->appendGrid(m_origin, m_firstPoint, m_secondPoint, m_firstCount, m_secondCount, m_type, 0);
}

// Only the major colour goes to the entity. The minor colour is passed with the minor grid in the
// other overload.
void HxSkUIGridOptions::setupGrid(const HxSkSmartPtr<HxSkEntity>& entity) const
{
  entity->setColor(m_majorColor, true);
  entity->setAutoRegen(m_autoRegen);
}

// Passes the points, counts and type once more, so the grid data follows the current options and
// not just those given to createGrid. A minimum area of 0.001 is handed over as 1.
void HxSkUIGridOptions::setupGrid(const HxSkSmartPtr<HxSkGridData>& grid) const
{
  grid->setParams(m_origin, m_firstPoint, m_secondPoint, m_firstCount, m_secondCount, m_type);
  grid->setStyle(m_style);
  grid->setCrossSize(int32_t(m_crossSize));
  // The page shows the area in percent; the grid data counts it in thousandths.
  grid->setMinCellArea(m_minCellArea * 1000.0);
  grid->setMinorGrid(m_minorGrid, m_minorColor, m_minorXDiv, m_minorYDiv);
}

// The area is compared with a tolerance of 1e-6, far below the page's step of 0.0001, so rounding
// noise is not a change but one step is. m_autoAxisLength is left out, so a new automatic length
// alone does not make two objects differ.
bool HxSkUIGridOptions::operator!=(const HxSkUIGridOptions& o) const
{
  return m_autoRegen != o.m_autoRegen || m_type != o.m_type || m_style != o.m_style ||
         m_crossSize != o.m_crossSize || std::fabs(m_minCellArea - o.m_minCellArea) > 1e-6 ||
         !m_origin.isEqualTo(o.m_origin) || !m_firstPoint.isEqualTo(o.m_firstPoint) ||
         !m_secondPoint.isEqualTo(o.m_secondPoint) || m_firstCount != o.m_firstCount ||
         m_secondCount != o.m_secondCount || m_majorColor != o.m_majorColor ||
         m_minorColor != o.m_minorColor || m_minorGrid != o.m_minorGrid ||
         m_minorXDiv != o.m_minorXDiv || m_minorYDiv != o.m_minorYDiv;
}
