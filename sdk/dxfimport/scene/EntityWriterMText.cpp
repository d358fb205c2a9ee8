// Multiline texts: their inline codes read, their lines laid out, and written as runs of text
// and the lines their strokes and stacks draw.
#include "scene/EntityWriter.h"

#include "geometry/Ocs.h"
#include "scene/MTextCodes.h"
#include "scene/MTextLayout.h"

#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <algorithm>
#include <cmath>

namespace dxfimport {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A multiline text's own groups: from AutoCAD 2018 on an "Embedded Object" part (101) follows
// them and gives 10, 11, 44, 71 and others again with other meanings.
DxfRecord ownGroups(const DxfRecord& entity)
{
  DxfRecord r;
  for (const DxfGroup& g : entity.groups) {
    if (g.code == 101)
      break;
    r.groups.push_back(g);
  }
  return r;
}

// The direction of its lines: given as a vector, or as an angle in the plane, which for a
// text facing up or down is taken from the world's x axis, as AutoCAD writes both (a text
// facing down at 45 degrees gives 45 and the vector (0.71, 0.71, 0)).
HxGeVector3d directionOf(const DxfRecord& r, const HxGeVector3d& normal)
{
  HxGeVector3d direction = pointOf(r, 11, HxGePoint3d(0, 0, 0)) - HxGePoint3d(0, 0, 0);
  if (direction.isZeroLength()) {
    const double angle = r.real(50) * kDegree;
    const bool facingUpOrDown = std::fabs(normal.x) < 1.0 / 64.0 && std::fabs(normal.y) < 1.0 / 64.0;
    const HxGeMatrix3d ocs = facingUpOrDown ? HxGeMatrix3d() : ocsToWorld(normal);
    direction = ocs.transformVector(HxGeVector3d(std::cos(angle), std::sin(angle), 0.0));
  }
  return direction.normal();
}

bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

HxSkColorDef EntityWriter::colorOf(const MTextFormat& format) const
{
  if (format.color == MTextFormat::Color::kTrue)
    return HxSkColorDef(std::uint8_t(format.rgb >> 16 & 0xFF), std::uint8_t(format.rgb >> 8 & 0xFF),
                        std::uint8_t(format.rgb & 0xFF));
  if (format.colorIndex == 0)
    return HxSkColorDef::byBlock();
  if (format.colorIndex == 256)
    return HxSkColorDef::byLayer();
  return m_tables.indexColor(format.colorIndex);
}

bool EntityWriter::multilineText(const DxfRecord& entity, HxSkEntity& e, double columnWidth)
{
  const DxfRecord r = ownGroups(entity);
  // The text comes in chunks of 250 characters: the 3s in order, then the 1.
  std::string raw;
  for (const DxfGroup& g : r.groups)
    if (g.code == 3)
      raw += g.value;
  raw += r.text(1);
  HxGeVector3d normal = extrusionOf(r);
  normal = normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal.normal();
  const HxGeVector3d direction = directionOf(r, normal);
  // Turned in the plane of its normal, as a single-line text is: a text whose normal points
  // down (a mirrored drawing's) runs the other way in the world.
  const double rotation = rotationAbout(normal, direction);
  const HxGeVector3d up = normal.crossProduct(direction).normal();

  // Its letters start in its style's lettering at its height, widened as its style says
  // (simplex at 0.85 in many AutoCAD templates), its paragraphs aligned as it is attached.
  const std::string styleName = r.text(7);
  const HxSkTextStyleId style = m_tables.textStyle(styleName);
  const double styleWidth = style.isNull() ? 1.0 : style.openObject()->getWidthFactor();
  const SceneTables::Lettering lettering = m_tables.lettering(styleName);
  MTextFormat format;
  format.height = r.real(40, 1.0);
  format.widthFactor = styleWidth > 0.0 && std::isfinite(styleWidth) ? styleWidth : 1.0;
  format.bold = lettering.bold;
  format.italic = lettering.italic;
  MTextFrame frame;
  frame.attachment = int(std::clamp<long long>(r.integer(71, 1), 1, 9));
  MTextParagraph paragraph;
  const int column = (frame.attachment - 1) % 3;
  paragraph.align = column == 1   ? MTextParagraph::Align::kCenter
                    : column == 2 ? MTextParagraph::Align::kRight
                                  : MTextParagraph::Align::kLeft;
  const MTextContent content = readMTextCodes(text(raw), format, paragraph);

  // Its paragraphs broken at spaces to the width of its reference rectangle (41), or of its
  // columns where it flows through columns.
  frame.width = columnWidth > 0.0 ? columnWidth : r.real(41);
  frame.height = format.height;
  frame.lineSpacing = r.real(44, 1.0);
  frame.columns = flowColumnsOf(entity);
  const MTextLayout layout = layOutMText(content, frame);

  // Each format draws through a style of its lettering (its own where the format keeps it).
  std::vector<HxSkTextStyleId> styles(content.formats.size());
  std::vector<bool> styled(content.formats.size(), false);
  const auto styleFor = [&](std::size_t f) {
    if (!styled[f]) {
      const MTextFormat& drawn = content.formats[f];
      styles[f] = m_tables.textStyle(styleName,
                                     SceneTables::Lettering{drawn.typeface, drawn.bold, drawn.italic, drawn.oblique});
      styled[f] = true;
    }
    return styles[f];
  };
  const HxGePoint3d insertion = pointOf(r, 10);
  const auto inPlane = [&](double x, double y) { return insertion + direction * x + up * y; };
  bool drawn = false;
  for (const MTextRun& run : layout.runs) {
    const MTextFormat& f = content.formats[run.format];
    const HxGePoint3d at = inPlane(run.x, run.y);
    const HxSkGeometryDataId id = appendTextLine(e, run.text, at, at, f.height, rotation, f.widthFactor, run.alignment,
                                                 normal, styleFor(run.format));
    if (id.isNull())
      continue;
    drawn = true;
    if (f.color != MTextFormat::Color::kEntity)
      id.openAsText(HxSk::kForWrite)->setColor(colorOf(f));
  }
  for (const MTextStroke& stroke : layout.strokes) {
    const HxGePoint3d from = inPlane(stroke.x0, stroke.y0), to = inPlane(stroke.x1, stroke.y1);
    if (!finite(from) || !finite(to) || from.isEqualTo(to))
      continue;
    const HxSkGeometryDataId id = e.appendPolyline({from, to});
    const MTextFormat& f = content.formats[stroke.format];
    if (f.color != MTextFormat::Color::kEntity)
      id.openAsPolyline(HxSk::kForWrite)->setColor(colorOf(f));
  }
  return drawn;
}

} // namespace dxfimport
