// Leaders, multileaders, tolerance frames, and the dimensions drawn from their definition
// points where their block is missing.
#include "scene/EntityWriter.h"

#include "document/DxfDocumentReader.h"
#include "geometry/Ocs.h"
#include "scene/DrawingText.h"

#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkTextData.h"

#include <cmath>
#include <cwchar>
#include <map>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// A leader without sizes of its own takes its arrow this fraction of its first segment.
constexpr double kArrowOfSegment = 0.2;
// A tolerance frame's rows are this many text heights high.
constexpr double kFrameRowHeights = 2.0;
// Characters of a frame's texts are about this many text heights wide.
constexpr double kCharacterWidth = 0.8;

bool finite(const HxGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

HxGeVector3d unitNormal(const DxfRecord& r)
{
  const HxGeVector3d n = extrusionOf(r);
  return n.isZeroLength() ? HxGeVector3d(0, 0, 1) : n.normal();
}

// A closed, filled arrowhead with its tip at `tip`, pointing away from `from`.
void appendArrow(HxSkEntity& e, const HxGePoint3d& tip, const HxGePoint3d& from, double size,
                 const HxGeVector3d& normal)
{
  HxGeVector3d along = tip - from;
  if (along.isZeroLength() || !(size > 0.0) || !std::isfinite(size) || !finite(tip))
    return;
  along = along.normal();
  const HxGeVector3d side = normal.crossProduct(along).normal() * (size / 6.0);
  const HxGePoint3d back = tip - along * size;
  e.appendShell({tip, back + side, back - side}, {3, 0, 1, 2});
  // Its outline too: a fill in the background's colour (index 7 on white) keeps that colour,
  // a line takes the one that shows.
  e.appendPolyline({tip, back + side, back - side, tip});
}

// A dimension-style value the entity overrides in its extended data ("ACAD" "DSTYLE":
// pairs of a 1070 code and its value).
double styleOverride(const DxfRecord& r, int code, double fallback)
{
  bool inStyle = false;
  for (std::size_t i = 0; i + 1 < r.groups.size(); ++i) {
    const DxfGroup& g = r.groups[i];
    if (g.code == 1000)
      inStyle = g.value == "DSTYLE";
    else if (g.code == 1001)
      inStyle = false;
    long long number = 0;
    double value = 0.0;
    if (inStyle && g.code == 1070 && parseInteger(g.value, number) && number == code &&
        (r.groups[i + 1].code == 1040 || r.groups[i + 1].code == 1070) && parseReal(r.groups[i + 1].value, value))
      return value;
  }
  return fallback;
}

std::vector<HxGePoint3d> pointsOf(const DxfRecord& r, int xCode)
{
  const std::vector<double> xs = r.reals(xCode), ys = r.reals(xCode + 10), zs = r.reals(xCode + 20);
  std::vector<HxGePoint3d> points;
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
    points.emplace_back(xs[i], ys[i], i < zs.size() ? zs[i] : 0.0);
  return points;
}

bool appendLine(HxSkEntity& e, const std::vector<HxGePoint3d>& points)
{
  if (points.size() < 2)
    return false;
  for (const HxGePoint3d& p : points)
    if (!finite(p))
      return false;
  e.appendPolyline(points);
  return true;
}

// The groups of a multileader, by the parts its markers open and close: the content
// (CONTEXT_DATA), each leader with its dogleg, and each leader's lines.
struct MultiLeaderParts
{
  struct Leader
  {
    HxGePoint3d last;
    HxGeVector3d dogleg{1, 0, 0};
    double doglegLength = 0.0;
    std::vector<std::vector<HxGePoint3d>> lines;
  };
  DxfRecord content; // the context's own groups
  DxfRecord whole;   // the entity's groups outside its context
  std::vector<Leader> leaders;
};

MultiLeaderParts multiLeaderParts(const DxfRecord& r)
{
  MultiLeaderParts parts;
  enum
  {
    kEntity,
    kContext,
    kLeader,
    kLine
  } state = kEntity;
  for (const DxfGroup& g : r.groups) {
    if (g.code == 300 && g.value.rfind("CONTEXT_DATA", 0) == 0) {
      state = kContext;
      continue;
    }
    if (state == kContext && g.code == 302 && g.value.rfind("LEADER", 0) == 0) {
      state = kLeader;
      parts.leaders.emplace_back();
      continue;
    }
    if (state == kLeader && g.code == 304 && g.value.rfind("LEADER_LINE", 0) == 0) {
      state = kLine;
      parts.leaders.back().lines.emplace_back();
      continue;
    }
    if ((state == kLine && g.code == 305) || (state == kLeader && g.code == 303) ||
        (state == kContext && g.code == 301)) {
      state = state == kLine ? kLeader : state == kLeader ? kContext : kEntity;
      continue;
    }
    double value = 0.0;
    const bool number = parseReal(g.value, value);
    switch (state) {
    case kEntity: parts.whole.groups.push_back(g); break;
    case kContext: parts.content.groups.push_back(g); break;
    case kLeader: {
      MultiLeaderParts::Leader& leader = parts.leaders.back();
      if (!number)
        break;
      if (g.code == 10 || g.code == 20 || g.code == 30)
        (g.code == 10 ? leader.last.x : g.code == 20 ? leader.last.y : leader.last.z) = value;
      else if (g.code == 11 || g.code == 21 || g.code == 31)
        (g.code == 11 ? leader.dogleg.x : g.code == 21 ? leader.dogleg.y : leader.dogleg.z) = value;
      else if (g.code == 40)
        leader.doglegLength = value;
      break;
    }
    case kLine: {
      if (!number || (g.code != 10 && g.code != 20 && g.code != 30))
        break;
      std::vector<HxGePoint3d>& line = parts.leaders.back().lines.back();
      if (g.code == 10)
        line.emplace_back(value, 0.0, 0.0);
      else if (!line.empty())
        (g.code == 20 ? line.back().y : line.back().z) = value;
      break;
    }
    }
  }
  return parts;
}

// A geometric tolerance symbol, as the GDT font's letter names it.
std::wstring gdtSymbol(wchar_t letter)
{
  switch (letter) {
  case L'a': return L"\u2220"; // angularity
  case L'b': return L"\u27C2"; // perpendicularity
  case L'c': return L"\u23E5"; // flatness
  case L'd': return L"\u2313"; // profile of a surface
  case L'e': return L"\u25CB"; // circularity
  case L'f': return L"\u2225"; // parallelism
  case L'g': return L"\u232D"; // cylindricity
  case L'h': return L"\u2197"; // circular runout
  case L'i': return L"\u232F"; // symmetry
  case L'j': return L"\u2316"; // position
  case L'k': return L"\u2312"; // profile of a line
  case L'l': return L"\u24C1"; // least material condition
  case L'm': return L"\u24C2"; // maximum material condition
  case L'n': return L"\u2300"; // diameter
  case L'p': return L"\u24C5"; // projected tolerance zone
  case L'r': return L"\u25CE"; // concentricity
  case L's': return L"\u24C8"; // regardless of feature size
  case L't': return L"\u2330"; // total runout
  case L'u': return L"\u23E4"; // straightness
  default: return std::wstring(1, letter);
  }
}

// A frame cell's text: GDT font runs ({\Fgdt;j}) become their symbols, the rest plain text.
std::wstring toleranceCell(const std::wstring& raw)
{
  std::wstring out;
  std::size_t i = 0;
  while (i < raw.size()) {
    const std::size_t font = raw.find(L"\\Fgdt;", i);
    if (font == std::wstring::npos) {
      out += raw.substr(i);
      break;
    }
    out += raw.substr(i, font - i);
    std::size_t k = font + 6;
    for (; k < raw.size() && raw[k] != L'}'; ++k)
      out += gdtSymbol(raw[k]);
    i = k;
  }
  return tabsAsSpaces(plainMText(plainText(out)));
}

std::vector<std::wstring> split(const std::wstring& text, const std::wstring& separator)
{
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos)
      return parts;
    start = at + separator.size();
  }
}

} // namespace

EntityWriter::Writer EntityWriter::laterKindWriterFor(const std::string& type)
{
  static const std::map<std::string, Writer> writers = {
      {"LEADER", &EntityWriter::leader},
      {"MULTILEADER", &EntityWriter::multiLeader},
      {"TOLERANCE", &EntityWriter::tolerance},
      {"ARC_DIMENSION", &EntityWriter::dimensionFromPoints},
      {"LARGE_RADIAL_DIMENSION", &EntityWriter::dimensionFromPoints},
      {"MLINE", &EntityWriter::multiline},
      {"WIPEOUT", &EntityWriter::wipeout},
      {"IMAGE", &EntityWriter::imageFrame},
      {"MESH", &EntityWriter::subdivisionMesh},
      {"HELIX", &EntityWriter::helix},
  };
  const auto found = writers.find(type);
  return found == writers.end() ? nullptr : found->second;
}

const DxfDimensionStyle& EntityWriter::dimStyleOf(const DxfRecord& r) const
{
  return m_drawing.dimensionStyle(r.text(3, "Standard"));
}

bool EntityWriter::leader(const DxfRecord& r, HxSkEntity& e)
{
  const std::vector<HxGePoint3d> vertices = pointsOf(r, 10);
  if (vertices.size() < 2)
    return false;
  const HxGeVector3d normal = unitNormal(r);
  if (r.integer(72) == 1 && vertices.size() > 2)
    e.appendNurbs(std::uint32_t(std::min<std::size_t>(3, vertices.size() - 1)), vertices, {}, {});
  else if (!appendLine(e, vertices))
    return false;
  if (r.integer(71, 1) != 0) {
    const DxfDimensionStyle& style = dimStyleOf(r);
    const double scale = styleOverride(r, 40, style.scale > 0.0 ? style.scale : 1.0);
    double size = styleOverride(r, 41, style.arrowSize) * scale;
    const double first = vertices[0].distanceTo(vertices[1]);
    if (!(size > 0.0) || size > first)
      size = first * kArrowOfSegment;
    appendArrow(e, vertices[0], vertices[1], size, normal);
  }
  return true;
}

bool EntityWriter::multiLeader(const DxfRecord& r, HxSkEntity& e)
{
  const MultiLeaderParts parts = multiLeaderParts(r);
  const HxGeVector3d normal = unitNormal(parts.content);
  const double arrow = parts.content.real(140, parts.whole.real(42, 0.0));
  bool drawn = false;
  if (parts.whole.integer(170, 1) != 0) // leaders shown
    for (const MultiLeaderParts::Leader& leader : parts.leaders) {
      for (std::vector<HxGePoint3d> line : leader.lines) {
        line.push_back(leader.last);
        if (!appendLine(e, line))
          continue;
        drawn = true;
        appendArrow(e, line[0], line[1], arrow, normal);
      }
      if (parts.whole.integer(291, 1) != 0 && leader.doglegLength > 0.0 && !leader.dogleg.isZeroLength())
        drawn = appendLine(e, {leader.last, leader.last + leader.dogleg.normal() * leader.doglegLength}) || drawn;
    }
  if (parts.content.integer(290) == 1) {
    // The content is a multiline text of its own groups.
    DxfRecord text;
    text.type = "MTEXT";
    text.place = r.place;
    const auto add = [&text](int code, const std::string& value) { text.groups.push_back(DxfGroup{code, value, 0}); };
    add(1, parts.content.text(304));
    for (int axis = 0; axis < 3; ++axis) {
      add(10 + 10 * axis, parts.content.text(12 + 10 * axis, "0"));
      add(11 + 10 * axis, parts.content.text(13 + 10 * axis, axis == 0 ? "1" : "0"));
      add(210 + 10 * axis, parts.content.text(11 + 10 * axis, axis == 2 ? "1" : "0"));
    }
    add(40, parts.content.text(41, "1"));
    add(71, parts.content.text(171, "1"));
    add(44, parts.content.text(45, "1"));
    drawn = multilineText(text, e) || drawn;
  }
  return drawn;
}

HxSkEntityId EntityWriter::writeLeaderBlock(const DxfRecord& r, HxSkEntityContainer& container,
                                            const HxGeVector3d& base)
{
  const MultiLeaderParts parts = multiLeaderParts(r);
  if (parts.content.integer(296) != 1)
    return HxSkEntityId();
  const auto name = m_drawing.blockNamesByRecord.find(tableKey(parts.content.text(341, parts.whole.text(344))));
  const HxSkBlockId block = name == m_drawing.blockNamesByRecord.end() ? HxSkBlockId() : m_tables.block(name->second);
  if (block.isNull()) {
    m_report.note(r.place + ": MULTILEADER shows a block the drawing does not define");
    return HxSkEntityId();
  }
  const HxSkEntityId id = container.appendInsert(block, entityName(r));
  HxSkSmartPtr<HxSkInsert> insert = id.openObjectAsInsert(HxSk::kForWrite);
  applyLook(r, *insert);
  HxGeVector3d normal = pointOf(parts.content, 14, HxGePoint3d(0, 0, 1)) - HxGePoint3d(0, 0, 0);
  insert->setNormal(normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal.normal());
  insert->setPosition(pointOf(parts.content, 15) - base);
  insert->setRotation(parts.content.real(46));
  insert->setScaleFactors(
      HxGeScale3d(parts.content.real(16, 1.0), parts.content.real(26, 1.0), parts.content.real(36, 1.0)));
  return id;
}

bool EntityWriter::tolerance(const DxfRecord& r, HxSkEntity& e)
{
  const DxfDimensionStyle& style = dimStyleOf(r);
  const double scale = styleOverride(r, 40, style.scale > 0.0 ? style.scale : 1.0);
  const double height = styleOverride(r, 140, style.textHeight) * scale;
  if (!(height > 0.0) || !std::isfinite(height))
    return false;
  const HxGeVector3d normal = unitNormal(r);
  HxGeVector3d across = pointOf(r, 11, HxGePoint3d(1, 0, 0)) - HxGePoint3d(0, 0, 0);
  if (across.crossProduct(normal).isZeroLength())
    across = ocsToWorld(normal).transformVector(HxGeVector3d(1, 0, 0));
  across = across.normal();
  const HxGeVector3d up = normal.crossProduct(across).normal();
  const HxGePoint3d origin = pointOf(r, 10);
  if (!finite(origin))
    return false;
  const double row = height * kFrameRowHeights;
  const double rotation = std::atan2(across.y, across.x);
  bool drawn = false;
  const std::vector<std::wstring> rows = split(text(r.text(1)), L"\n");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The insertion point is the middle of the first row's left side.
    const HxGePoint3d top = origin + up * (row / 2.0 - row * double(i));
    double x = 0.0;
    for (const std::wstring& raw : split(rows[i], L"%%v")) {
      const std::wstring cell = toleranceCell(raw);
      if (cell.empty())
        continue;
      const double width = std::max(row, (double(cell.size()) * kCharacterWidth + 1.0) * height);
      const HxGePoint3d a = top + across * x, b = a + across * width;
      e.appendPolygon({a, b, b - up * row, a - up * row});
      const HxGePoint3d middle = a + across * (width / 2.0) - up * (row / 2.0);
      const HxSkGeometryDataId id = e.appendText(cell, middle, height);
      HxSkSmartPtr<HxSkTextData> label = id.openAsText(HxSk::kForWrite);
      label->setNormal(normal);
      label->setRotation(rotation);
      label->setAlignmentMode(HxSkTextData::kMiddleCenter);
      label->setAlignmentPoint(middle);
      x += width;
      drawn = true;
    }
  }
  return drawn;
}

bool EntityWriter::dimensionFromPoints(const DxfRecord& r, HxSkEntity& e)
{
  const DxfDimensionStyle& style = dimStyleOf(r);
  const double scale = styleOverride(r, 40, style.scale > 0.0 ? style.scale : 1.0);
  const double arrow = styleOverride(r, 41, style.arrowSize) * scale;
  const double height = styleOverride(r, 140, style.textHeight) * scale;
  const HxGeVector3d normal = unitNormal(r);
  bool drawn = false;
  if (r.type == "ARC_DIMENSION") {
    // The arc about its centre (15) through the dimension line's point (10), between the
    // rays to the extension lines' points (13, 14).
    const HxGePoint3d center = pointOf(r, 15), at = pointOf(r, 10);
    const HxGePoint3d first = pointOf(r, 13), second = pointOf(r, 14);
    const double radius = center.distanceTo(at);
    const HxGeVector3d a = first - center, b = second - center;
    if (!(radius > 0.0) || a.isZeroLength() || b.isZeroLength())
      return false;
    const HxGePoint3d start = center + a.normal() * radius, end = center + b.normal() * radius;
    const HxGeVector3d mid = a.normal() + b.normal();
    // The arc runs on the side of the dimension line's point.
    HxGeVector3d through = mid.isZeroLength() ? normal.crossProduct(a).normal() : mid.normal();
    if (through.dotProduct(at - center) < 0.0)
      through = -through;
    const HxGePoint3d middle = center + through * radius;
    e.appendCircleArc(start, middle, end);
    appendLine(e, {first, start});
    appendLine(e, {second, end});
    // Arrows along the arc's tangents at its ends, pointing out of it.
    const auto arrowAt = [&](const HxGePoint3d& tip, const HxGeVector3d& radial) {
      HxGeVector3d tangent = normal.crossProduct(radial).normal();
      if (tangent.dotProduct(middle - tip) < 0.0)
        tangent = -tangent;
      appendArrow(e, tip, tip + tangent * arrow, arrow, normal);
    };
    arrowAt(start, a);
    arrowAt(end, b);
    drawn = true;
  } else {
    // A jogged radius: from the overriding centre (13) by the jog point (14) to the chord
    // point on the arc (15), its arrow there.
    const HxGePoint3d center = pointOf(r, 13, pointOf(r, 10)), jog = pointOf(r, 14), chord = pointOf(r, 15);
    if (!appendLine(e, {center, jog, chord}))
      return false;
    appendArrow(e, chord, jog, arrow, normal);
    drawn = true;
  }
  // The measurement, as the file gives it, at the text's middle point.
  const double measured = r.real(42, -1.0);
  std::wstring label = text(r.text(1));
  // A text of its own shows the measurement where it says "<>".
  if (label.empty())
    label = L"<>";
  const std::size_t slot = label.find(L"<>");
  if (slot != std::wstring::npos && measured >= 0.0 && std::isfinite(measured)) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.4g", measured);
    label.replace(slot, 2, (r.type == "ARC_DIMENSION" ? L"\u2322" : L"R") + std::wstring(buffer));
  } else if (slot != std::wstring::npos) {
    label.erase(slot, 2);
  }
  const HxGePoint3d textAt = pointOf(r, 11);
  if (!label.empty() && label != L" " && height > 0.0 && finite(textAt)) {
    const HxSkGeometryDataId id = e.appendText(plainMText(plainText(label)), textAt, height);
    HxSkSmartPtr<HxSkTextData> placed = id.openAsText(HxSk::kForWrite);
    placed->setNormal(normal);
    placed->setRotation(r.real(53) * kDegree);
    placed->setAlignmentMode(HxSkTextData::kMiddleCenter);
    placed->setAlignmentPoint(textAt);
  }
  return drawn;
}

} // namespace dxfimport
