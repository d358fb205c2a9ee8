// Single-line texts, attributes and multiline texts.
#include "scene/EntityWriter.h"

#include "geometry/Ocs.h"
#include "scene/DrawingText.h"
#include "scene/FlowColumns.h"
#include "scene/MTextLines.h"

#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <cmath>

namespace dxfimport {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// A multiline text's lines stand this many text heights apart at the default spacing.
constexpr double kLineSpacing = 5.0 / 3.0;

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

// One line of text in the plane of the normal, starting at `at` or placed by its alignment
// point; a null id when it would show nothing.
HxSkGeometryDataId appendLine(HxSkEntity& e, const std::wstring& line, const HxGePoint3d& at,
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

} // namespace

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
  const HxSkGeometryDataId id = appendLine(e, shown, at, alignmentPoint, r.real(40, 1.0), rotationAbout(normal, along),
                                           r.real(41, 1.0), alignment, normal, style);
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

bool EntityWriter::multilineText(const DxfRecord& entity, HxSkEntity& e)
{
  // From AutoCAD 2018 on an "Embedded Object" part (101) follows the text's own groups and
  // gives 10, 11, 44, 71 and others again with other meanings: only the groups before it
  // are the text's.
  DxfRecord r;
  for (const DxfGroup& g : entity.groups) {
    if (g.code == 101)
      break;
    r.groups.push_back(g);
  }
  // The text comes in chunks of 250 characters: the 3s in order, then the 1.
  std::string raw;
  for (const DxfGroup& g : r.groups)
    if (g.code == 3)
      raw += g.value;
  raw += r.text(1);
  // Its parts between column breaks, each a paragraph of its own or, in static columns, the
  // text of a column.
  std::vector<std::wstring> parts(1);
  for (const wchar_t c : plainMText(text(raw))) {
    if (c == L'\v')
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  const double height = r.real(40, 1.0);
  HxGeVector3d normal = extrusionOf(r);
  normal = normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal.normal();
  // The direction of its lines: given as a vector, or as an angle in the plane, which for a
  // text facing up or down is taken from the world's x axis, as AutoCAD writes both (a text
  // facing down at 45 degrees gives 45 and the vector (0.71, 0.71, 0)).
  HxGeVector3d direction = pointOf(r, 11, HxGePoint3d(0, 0, 0)) - HxGePoint3d(0, 0, 0);
  if (direction.isZeroLength()) {
    const double angle = r.real(50) * kDegree;
    const bool facingUpOrDown = std::fabs(normal.x) < 1.0 / 64.0 && std::fabs(normal.y) < 1.0 / 64.0;
    const HxGeMatrix3d ocs = facingUpOrDown ? HxGeMatrix3d() : ocsToWorld(normal);
    direction = ocs.transformVector(HxGeVector3d(std::cos(angle), std::sin(angle), 0.0));
  }
  direction = direction.normal();
  // Turned in the plane of its normal, as a single-line text is: a text whose normal points
  // down (a mirrored drawing's) runs the other way in the world.
  const double rotation = rotationAbout(normal, direction);
  const HxGeVector3d up = normal.crossProduct(direction).normal();
  // Its paragraphs, broken at spaces to the width of its reference rectangle (41), or of its
  // columns where it flows through columns.
  const FlowColumns flow = flowColumnsOf(entity);
  const double width = flow.count > 1 ? flow.width : r.real(41);
  // Its letters widened as its style says (simplex at 0.85 in many AutoCAD templates).
  const HxSkTextStyleId style = m_tables.textStyle(r.text(7));
  const double styleWidth = style.isNull() ? 1.0 : style.openObject()->getWidthFactor();
  const double widthFactor = styleWidth > 0.0 && std::isfinite(styleWidth) ? styleWidth : 1.0;
  std::vector<std::wstring> lines;
  std::vector<std::size_t> partOf;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (std::wstring& line : mtextLines(plainText(parts[p]), width, height, widthFactor))
      lines.push_back(std::move(line));
    partOf.resize(lines.size(), p);
  }
  // Attachment 1 to 9: top, middle or bottom row; left, centre or right column.
  const long long attachment = std::clamp<long long>(r.integer(71, 1), 1, 9);
  const int row = int((attachment - 1) / 3), column = int((attachment - 1) % 3);
  const double spacing = height * kLineSpacing * r.real(44, 1.0);
  const std::vector<std::size_t> columnOf = columnOfEachLine(flow, lines.size(), height, spacing, partOf);
  std::vector<std::size_t> linesIn(flow.count, 0);
  for (const std::size_t c : columnOf)
    ++linesIn[c];
  const HxGePoint3d insertion = pointOf(r, 10);
  bool drawn = false;
  for (std::size_t i = 0, first = 0; i < lines.size(); ++i) {
    if (i > 0 && columnOf[i] != columnOf[i - 1])
      first = i;
    // Each column is a block of its own lines, one column width and gutter further along.
    const double block = height + spacing * double(linesIn[columnOf[i]] - 1);
    const double firstBaseline = row == 0 ? -height : row == 1 ? block / 2.0 - height : block - height;
    const HxGePoint3d at = insertion + direction * (double(columnOf[i]) * (flow.width + flow.gutter)) +
                           up * (firstBaseline - spacing * double(i - first));
    if (lines[i].find(L'\t') == std::wstring::npos) {
      drawn = !appendLine(e, lines[i], at, at, height, rotation, widthFactor, column, normal, style).isNull() || drawn;
      continue;
    }
    // A tabbed line: its runs from their tab stops, the whole line aligned as the text is.
    const double length = lineLength(lines[i], height, widthFactor);
    const double left = column == 0 ? 0.0 : column == 1 ? -length / 2.0 : -length;
    for (const TabbedRun& run : tabbedRuns(lines[i], height, widthFactor)) {
      const HxGePoint3d from = at + direction * (left + run.start);
      drawn = !appendLine(e, run.text, from, from, height, rotation, widthFactor, HxSkTextData::kLeft, normal, style)
                   .isNull() ||
              drawn;
    }
  }
  return drawn;
}

} // namespace dxfimport
