// Single-line texts and attributes.
#include "scene/EntityWriter.h"

#include "geometry/Ocs.h"
#include "scene/DrawingText.h"

#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <cmath>

namespace dxfimport {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The text's alignment by its horizontal (72) and vertical (73 or 74) justification.
int alignmentOf(long long horizontal, long long vertical)
{
  if (vertical <= 0 || vertical > 3 || horizontal > 2)
    return int(std::clamp<long long>(horizontal, 0, 5)); // left, center, right, aligned, middle, fit
  const int column = int(std::clamp<long long>(horizontal, 0, 2));
  const int row = vertical == 3 ? 0 : vertical == 2 ? 1 : 2; // top, middle, bottom
  return HxSkTextData::kTopLeft + row * 3 + column;
}

} // namespace

double rotationAbout(const HxGeVector3d& normal, const HxGeVector3d& along)
{
  // A text's rotation turns its normal's own x axis, the arbitrary axis, about the normal.
  const HxGeVector3d x = normal.perpVector().normal();
  const double angle = std::atan2(x.crossProduct(along).dotProduct(normal), x.dotProduct(along));
  return std::isfinite(angle) ? angle : 0.0;
}

namespace {

bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// One line of text in the plane of the normal, starting at `at` or placed by its alignment
// point; a null id when it would show nothing.
HxSkGeometryDataId appendTextLine(HxSkEntity& e, const std::wstring& line, const HxGePoint3d& at,
                                  const HxGePoint3d& alignmentPoint, double height, double rotation, double widthFactor,
                                  int alignment, const HxGeVector3d& normal, const HxSkTextStyleId& style)
{
  if (line.empty() || !(height > 0.0) || !finite(at) || !finite(alignmentPoint))
    return HxSkGeometryDataId();
  const HxSkGeometryDataId id = e.appendText(line, at, height);
  HxSkSmartPtr<HxSkTextData> text = id.openAsText(HxSk::kForWrite);
  text->setNormal(normal);
  if (!style.isNull())
    text->setTextStyle(style);
  if (rotation != 0.0 && std::isfinite(rotation))
    text->setRotation(rotation);
  if (widthFactor > 0.0 && std::isfinite(widthFactor))
    text->setWidthFactor(widthFactor);
  if (alignment != HxSkTextData::kLeft) {
    text->setAlignmentMode(alignment);
    text->setAlignmentPoint(alignmentPoint);
  }
  return id;
}

bool EntityWriter::singleLineText(const DxfRecord& r, HxSkEntity& e)
{
  const HxGeMatrix3d ocs = ocsToWorld(extrusionOf(r));
  const long long horizontal = r.integer(72), vertical = r.integer(r.type == "TEXT" ? 73 : 74);
  const int alignment = alignmentOf(horizontal, vertical);
  // Texts that are not left on their baseline stand at their alignment point (11); aligned
  // and fitted ones run from their first point (10) to it.
  const bool aligned = (horizontal != 0 || vertical != 0) && r.has(11);
  const HxGePoint3d at = ocs.transformPoint(pointOf(r, 10));
  const HxGePoint3d alignmentPoint = aligned ? ocs.transformPoint(pointOf(r, 11)) : at;
  // The baseline's direction and the letters' up in the plane; a text written backwards
  // (flag 2) runs the other way, one upside down (flag 4) hangs from its baseline. Either
  // turns the letters over, which the text's normal says.
  const double angle = r.real(50) * kDegree;
  HxGeVector3d along = ocs.transformVector(HxGeVector3d(std::cos(angle), std::sin(angle), 0.0));
  HxGeVector3d up = ocs.transformVector(HxGeVector3d(-std::sin(angle), std::cos(angle), 0.0));
  const long long mirror = r.integer(71);
  if (mirror & 2)
    along = -along;
  if (mirror & 4)
    up = -up;
  const HxGeVector3d normal = along.crossProduct(up).normal();
  TextDecorations decorations;
  // An attribute template shows its tag; texts and attributes their value.
  const std::wstring shown = tabsAsSpaces(plainText(text(r.text(r.type == "ATTDEF" ? 2 : 1)), &decorations));
  // Its own obliquing angle leans its letters, whatever its style's; a text that gives none
  // stands upright, as the format's default of 0 says (AutoCAD writes a leaning style's angle
  // into the texts it makes in it).
  const HxSkTextStyleId style = m_tables.textStyle(r.text(7), r.real(51, 0.0));
  const HxSkGeometryDataId id = appendTextLine(e, shown, at, alignmentPoint, r.real(40, 1.0),
                                               rotationAbout(normal, along), r.real(41, 1.0), alignment, normal, style);
  if (id.isNull())
    return false;
  // A line draws its underline and overline across the whole string: a line with a part
  // switched on by its codes is underlined or overlined as a whole.
  if (decorations.underlined || decorations.overlined) {
    HxSkSmartPtr<HxSkTextData> line = id.openAsText(HxSk::kForWrite);
    if (decorations.underlined)
      line->setUnderlined(HxSkTextData::kOn);
    if (decorations.overlined)
      line->setOverlined(HxSkTextData::kOn);
  }
  return true;
}

bool EntityWriter::attributes(const DxfRecord& r, HxSkEntity& e)
{
  std::string handles;
  for (const DxfRecord& attribute : r.children)
    if (attribute.type == "ATTRIB" && !(attribute.integer(70) & 1) && singleLineText(attribute, e)) // 1: invisible
      handles += (handles.empty() ? "" : " ") + attribute.text(5, "0");
  if (m_attributeApp != 0 && !handles.empty())
    e.setUserData(m_attributeApp, HxSkByteUserData(handles.data(), handles.size()));
  return !handles.empty();
}

} // namespace dxfimport
