// Dimensions that come without a block of their own (QCAD and dxflib write them so): their
// lines, arrows and text drawn from the definition points.
#include "scene/EntityWriter.h"

#include "geometry/Curves.h"
#include "geometry/Ocs.h"
#include "scene/DrawingText.h"

#include "lumiste/HxSkTextData.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace dxfimport {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

Point2 operator+(const Point2& a, const Point2& b)
{
  return {a.x + b.x, a.y + b.y};
}
Point2 operator-(const Point2& a, const Point2& b)
{
  return {a.x - b.x, a.y - b.y};
}
Point2 operator*(const Point2& a, double k)
{
  return {a.x * k, a.y * k};
}
double dot(const Point2& a, const Point2& b)
{
  return a.x * b.x + a.y * b.y;
}
double length(const Point2& a)
{
  return std::hypot(a.x, a.y);
}
Point2 unit(const Point2& a)
{
  const double l = length(a);
  return l > 0.0 ? a * (1.0 / l) : Point2{1.0, 0.0};
}
Point2 across(const Point2& a)
{
  return {-a.y, a.x};
}

// Where the lines through a along u and through b along v meet; false when they are parallel.
bool meet(const Point2& a, const Point2& u, const Point2& b, const Point2& v, Point2& at)
{
  const double d = u.x * v.y - u.y * v.x;
  if (std::fabs(d) < 1e-12)
    return false;
  const double t = ((b.x - a.x) * v.y - (b.y - a.y) * v.x) / d;
  at = a + u * t;
  return true;
}

// What a dimension shows, in the plane of its extrusion: lines, arrow heads (tip and the
// direction they point) and the measurement.
struct Sketch
{
  std::vector<std::vector<Point2>> lines;
  std::vector<std::pair<Point2, Point2>> arrows;
  double measurement = 0.0;
  bool angular = false;
  std::wstring prefix;
  Point2 textAt;
  double textAngle = 0.0; // radians
};

// The definition points of the record, in its object coordinates: 10, 13, 14 and 15 are
// given in world coordinates, 11 and 16 in the object's.
class DefinitionPoints
{
public:
  DefinitionPoints(const DxfRecord& r, const HxGeMatrix3d& ocs) : m_record(r), m_toOcs(ocs.inverse()) {}

  Point2 operator[](int code) const
  {
    const HxGePoint3d p = pointOf(m_record, code);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      throw std::runtime_error("its definition point " + std::to_string(code) + " is no finite point");
    const bool world = code == 10 || code == 13 || code == 14 || code == 15;
    const HxGePoint3d local = world ? m_toOcs.transformPoint(p) : p;
    return {local.x, local.y};
  }
  bool has(int code) const { return m_record.has(code); }

private:
  const DxfRecord& m_record;
  HxGeMatrix3d m_toOcs;
};

// A length along the direction between the extension lines from the two origins to the
// dimension line through `on`.
void linear(const DefinitionPoints& p, const Point2& direction, Sketch& s)
{
  const Point2 on = p[10], first = p[13], second = p[14];
  const Point2 a = on + direction * dot(first - on, direction);
  const Point2 b = on + direction * dot(second - on, direction);
  s.lines.push_back({first, a});
  s.lines.push_back({second, b});
  s.lines.push_back({a, b});
  s.arrows.push_back({a, unit(a - b)});
  s.arrows.push_back({b, unit(b - a)});
  s.measurement = length(b - a);
  s.textAngle = std::atan2(direction.y, direction.x);
  // Text reads from left to right or from the bottom up.
  if (s.textAngle > kPi / 2.0 + 1e-9 || s.textAngle <= -kPi / 2.0 + 1e-9)
    s.textAngle += s.textAngle > 0.0 ? -kPi : kPi;
  s.textAt = (a + b) * 0.5;
}

// An angle between two legs from the vertex, drawn as an arc through `on`.
void angular(const Point2& vertex, const Point2& firstLeg, const Point2& secondLeg, const Point2& on, Sketch& s)
{
  const double radius = length(on - vertex);
  double start = std::atan2(firstLeg.y - vertex.y, firstLeg.x - vertex.x);
  double end = std::atan2(secondLeg.y - vertex.y, secondLeg.x - vertex.x);
  double sweep = counterClockwiseSweep(start, end);
  // The arc is the one of the two between the legs that passes the arc's location.
  const double at = counterClockwiseSweep(start, std::atan2(on.y - vertex.y, on.x - vertex.x));
  if (at > sweep && sweep < 2.0 * kPi) {
    std::swap(start, end);
    sweep = 2.0 * kPi - sweep;
  }
  std::vector<Point2> arc = arcPoints(vertex, radius, start, start + sweep, 1.0);
  const Point2 from = arc.front(), to = arc.back();
  s.lines.push_back(arc);
  s.lines.push_back({firstLeg, vertex + unit(firstLeg - vertex) * radius});
  s.lines.push_back({secondLeg, vertex + unit(secondLeg - vertex) * radius});
  s.arrows.push_back({from, across(unit(from - vertex)) * -1.0});
  s.arrows.push_back({to, across(unit(to - vertex))});
  s.measurement = sweep / kDegree;
  s.angular = true;
  const double middle = start + sweep / 2.0;
  s.textAt = vertex + Point2{std::cos(middle), std::sin(middle)} * radius;
  s.textAngle = 0.0;
}

Sketch sketchOf(const DxfRecord& r, const DefinitionPoints& p)
{
  Sketch s;
  const long long type = r.integer(70) & 7;
  switch (type) {
  case 0: { // rotated, horizontal or vertical
    const double angle = normalizedAngle(r.real(50) * kDegree);
    linear(p, {std::cos(angle), std::sin(angle)}, s);
    break;
  }
  case 1: // aligned with its origins
    linear(p, unit(p[14] - p[13]), s);
    break;
  case 2: { // between two lines: 13 to 14 and 10 to 15, the arc through 16
    Point2 vertex;
    if (!meet(p[13], p[14] - p[13], p[10], p[15] - p[10], vertex))
      throw std::runtime_error("the lines of its angle are parallel");
    const Point2 firstLeg = length(p[14] - vertex) > length(p[13] - vertex) ? p[14] : p[13];
    const Point2 secondLeg = length(p[15] - vertex) > length(p[10] - vertex) ? p[15] : p[10];
    angular(vertex, firstLeg, secondLeg, p[16], s);
    break;
  }
  case 3: // diameter: 15 and 10 on the circle, opposite
    s.lines.push_back({p[15], p[10]});
    s.arrows.push_back({p[15], unit(p[15] - p[10])});
    s.arrows.push_back({p[10], unit(p[10] - p[15])});
    s.measurement = length(p[10] - p[15]);
    s.prefix = L"\u2300";
    s.textAt = (p[10] + p[15]) * 0.5;
    break;
  case 4: // radius: 10 the centre, 15 on the curve
    s.lines.push_back({p[10], p[15]});
    s.arrows.push_back({p[15], unit(p[15] - p[10])});
    s.measurement = length(p[15] - p[10]);
    s.prefix = L"R";
    s.textAt = (p[10] + p[15]) * 0.5;
    break;
  case 5: // three points: 15 the vertex, 13 and 14 the legs, the arc through 10
    angular(p[15], p[13], p[14], p[10], s);
    break;
  case 6: { // ordinate: the feature at 13, its leader to 14, measured from the origin at 10
    s.lines.push_back({p[13], p[14]});
    const bool alongX = (r.integer(70) & 64) != 0;
    s.measurement = std::fabs(alongX ? p[13].x - p[10].x : p[13].y - p[10].y);
    s.textAt = p[14];
    break;
  }
  default: throw std::runtime_error("its type " + std::to_string(type) + " is not one a dimension has");
  }
  if (p.has(11))
    s.textAt = p[11];
  if (r.has(53))
    s.textAngle = r.real(53) * kDegree;
  return s;
}

// The measurement as the dimension shows it: its prefix, the number to the style's decimals
// with the zeros its style suppresses left out and, for an angle, the degree sign.
std::wstring measured(const Sketch& s, const DxfDimensionStyle& style)
{
  const double value = s.angular ? s.measurement : s.measurement * style.lengthFactor;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", style.decimals, std::isfinite(value) ? value : 0.0);
  std::string number = buffer;
  if (!s.angular && (style.zeroSuppression & 8) && number.find('.') != std::string::npos) {
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
      number.pop_back();
  }
  const std::size_t zero = number.find("0.");
  if (!s.angular && (style.zeroSuppression & 4) && (zero == 0 || (zero == 1 && number[0] == '-')))
    number.erase(zero, 1);
  return s.prefix + std::wstring(number.begin(), number.end()) + (s.angular ? L"\u00B0" : L"");
}

} // namespace

std::wstring EntityWriter::dimensionText(const DxfRecord& r, const std::wstring& measurement) const
{
  // The file's own text, with "<>" standing for the measurement; a single space shows none.
  const std::string own = r.text(1);
  if (own == " ")
    return std::wstring();
  if (own.empty())
    return measurement;
  std::wstring shown = tabsAsSpaces(plainText(plainMText(text(own))));
  const std::size_t marker = shown.find(L"<>");
  if (marker == std::wstring::npos)
    return shown;
  // A text that writes the measurement's prefix itself ("R<>", as QCAD does) has it once.
  const std::size_t number = measurement.find_first_of(L"-.0123456789");
  const std::wstring prefix = measurement.substr(0, std::min(number, measurement.size()));
  const bool ownPrefix =
      !prefix.empty() && marker >= prefix.size() && shown.compare(marker - prefix.size(), prefix.size(), prefix) == 0;
  shown.replace(marker, 2, ownPrefix ? measurement.substr(prefix.size()) : measurement);
  return shown;
}

bool EntityWriter::dimensionSketch(const DxfRecord& r, HxSkEntity& e)
{
  HxGeVector3d normal = extrusionOf(r);
  normal = normal.isZeroLength() ? HxGeVector3d(0, 0, 1) : normal.normal();
  const HxGeMatrix3d ocs = ocsToWorld(normal);
  const DxfDimensionStyle& style = m_drawing.dimensionStyle(r.text(3));
  const Sketch s = sketchOf(r, DefinitionPoints(r, ocs));
  const double elevation = pointOf(r, 11).z;
  const double z = std::isfinite(elevation) ? elevation : 0.0;
  const auto world = [&](const Point2& p) { return ocs.transformPoint(HxGePoint3d(p.x, p.y, z)); };
  for (const std::vector<Point2>& line : s.lines) {
    std::vector<HxGePoint3d> points;
    for (const Point2& p : line)
      points.push_back(world(p));
    e.appendPolyline(points);
  }
  // Arrow heads are closed filled ones, a third as wide as they are long.
  const double arrow = style.arrowSize * style.scale;
  if (arrow > 0.0)
    for (const auto& [tip, pointing] : s.arrows) {
      const Point2 back = tip - pointing * arrow, side = across(pointing) * (arrow / 6.0);
      e.appendShell({world(tip), world(back + side), world(back - side)}, {3, 0, 1, 2});
    }
  const std::wstring shown = dimensionText(r, measured(s, style));
  const double height = style.textHeight * style.scale;
  if (!shown.empty() && height > 0.0) {
    // Without a place of its own the text stands a little above the line it names.
    const double lift = r.has(11) ? 0.0 : height * 0.6;
    const Point2 at = s.textAt + Point2{-std::sin(s.textAngle), std::cos(s.textAngle)} * lift;
    const HxSkGeometryDataId id = e.appendText(HxString(shown), world(at), height);
    HxSkSmartPtr<HxSkTextData> data = id.openAsText(HxSk::kForWrite);
    data->setNormal(normal);
    const double angle = s.textAngle;
    data->setRotation(rotationAbout(normal, ocs.transformVector(HxGeVector3d(std::cos(angle), std::sin(angle), 0.0))));
    data->setAlignmentMode(HxSkTextData::kMiddleCenter);
    data->setAlignmentPoint(world(at));
    const HxSkTextStyleId textStyle = m_tables.textStyle(std::string());
    if (!textStyle.isNull())
      data->setTextStyle(textStyle);
  }
  return true;
}

} // namespace dxfimport
