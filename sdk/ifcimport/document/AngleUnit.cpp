#include "document/AngleUnit.h"

#include "geometry/Placements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace ifcimport {
namespace {

constexpr double kDegree = kPi / 180.0;
// How far a trimming point may lie from its parameter's place on the arc and still fit
// it: files write the points to a few digits.
constexpr double kFitTolerance = 1e-2;

// The distance between two angles in radians, whichever turn each is given in.
double angleBetween(double a, double b)
{
  const double d = std::fmod(std::fabs(a - b), 2 * kPi);
  return std::min(d, 2 * kPi - d);
}

// Votes of trimming points for each unit.
struct Votes
{
  int radians = 0, degrees = 0;
  bool beyondFullTurn = false;
};

// The conic's angle, in radians, of the point.
double angleOnConic(const Placements& placements, const IfcRecord& conic, const IfcRecord* point)
{
  const Vec3 local = placements.axisPlacement(conic, 0).inverse().point(placements.point(point));
  const double a = realOf(conic.arg(1), 1.0), b = conic.is("IFCELLIPSE") ? realOf(conic.arg(2), a) : a;
  return std::atan2(local.y / b, local.x / a);
}

// A trim of a conic given both ways votes for the unit its parameter fits in.
void voteOnTrim(const Placements& placements, const IfcRecord& conic, const IfcValue& trim, Votes& votes)
{
  const IfcRecordTable& table = placements.table();
  const IfcValue* parameter = nullptr;
  const IfcRecord* point = nullptr;
  for (const IfcValue& value : trim.items()) {
    if (value.kind == IfcValue::Kind::Typed && value.text() == "IFCPARAMETERVALUE")
      parameter = &value;
    else if (const IfcRecord* r = table.deref(value); r && r->is("IFCCARTESIANPOINT"))
      point = r;
  }
  if (!parameter)
    return;
  const double p = realOf(*parameter, 0.0);
  if (!std::isfinite(p))
    return;
  if (std::fabs(p) > 2 * kPi + kFitTolerance)
    votes.beyondFullTurn = true;
  if (!point)
    return;
  const double at = angleOnConic(placements, conic, point);
  if (!std::isfinite(at))
    return;
  const bool fitsRadians = angleBetween(p, at) < kFitTolerance;
  const bool fitsDegrees = angleBetween(p * kDegree, at) < kFitTolerance;
  if (fitsRadians != fitsDegrees)
    ++(fitsDegrees ? votes.degrees : votes.radians);
}

} // namespace

AngleUnit undeclaredAngleUnit(const IfcRecordTable& table)
{
  const Placements placements(table);
  Votes votes;
  for (const IfcRecord& r : table.records()) {
    if (r.is("IFCTRIMMEDCURVE")) {
      const IfcRecord* basis = table.deref(r.arg(0)); // a look ahead: the curves name what they miss
      if (!basis || !(basis->is("IFCCIRCLE") || basis->is("IFCELLIPSE")))
        continue;
      try {
        voteOnTrim(placements, *basis, r.arg(1), votes);
        voteOnTrim(placements, *basis, r.arg(2), votes);
      } catch (const std::exception&) {
        // A trim whose placement cannot be read tells nothing; the geometry reports it.
      }
    } else if (r.is("IFCREVOLVEDAREASOLID") || r.is("IFCREVOLVEDAREASOLIDTAPERED")) {
      const double angle = realOf(r.arg(3), 0.0);
      if (std::isfinite(angle) && std::fabs(angle) > 2 * kPi + kFitTolerance)
        votes.beyondFullTurn = true;
    }
  }
  if (votes.degrees != votes.radians)
    return {votes.degrees > votes.radians ? kDegree : 1.0, AngleUnitSource::TrimPoints};
  if (votes.beyondFullTurn)
    return {kDegree, AngleUnitSource::FullTurns};
  return {1.0, AngleUnitSource::Default};
}

std::string angleUnitName(double toRadians)
{
  if (std::fabs(toRadians - 1.0) < 1e-12)
    return "radian";
  if (std::fabs(toRadians - kDegree) < 1e-12 * kDegree)
    return "degree";
  char text[40];
  std::snprintf(text, sizeof text, "%.12g radian", toRadians);
  return text;
}

const char* angleUnitSourceName(AngleUnitSource source)
{
  switch (source) {
  case AngleUnitSource::Declared: return "declared";
  case AngleUnitSource::TrimPoints: return "trimming points";
  case AngleUnitSource::FullTurns: return "angles beyond a full turn";
  case AngleUnitSource::Default: return "default";
  }
  return "default";
}

} // namespace ifcimport
