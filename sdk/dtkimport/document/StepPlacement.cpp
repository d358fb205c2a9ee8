/*
 * Follows references through a STEP file's text to rebuild a placement: from the transformation
 * record to its two frames, and from each frame to its point and directions. StepRecords hands
 * over the parameters as text, and the gp types do the geometry. A frame needs a readable origin,
 * while a direction that cannot be read falls back to a default, so only a lost origin or frame
 * ends in nullopt.
 */
#include "document/StepPlacement.h"

#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <string_view>
#include <vector>

namespace dtkimport {
namespace {

std::optional<gp_Pnt> pointOf(const StepRecords& records, std::uint64_t number)
{
  const std::vector<std::string_view> p = records.parameters(number, "CARTESIAN_POINT");
  // Parameter 0 is the record's label, so the coordinates are parameter 1. Two of them are enough:
  // (3.,4.) becomes the point 3, 4, 0.
  if (p.size() < 2)
    return std::nullopt;
  const std::vector<double> xyz = StepRecords::numbers(p[1]);
  if (xyz.size() < 2 || xyz.size() > 3)
    return std::nullopt;
  return gp_Pnt(xyz[0], xyz[1], xyz.size() == 3 ? xyz[2] : 0.0);
}

std::optional<gp_Dir> directionOf(const StepRecords& records, std::uint64_t number)
{
  const std::vector<std::string_view> p = records.parameters(number, "DIRECTION");
  if (p.size() < 2)
    return std::nullopt;
  const std::vector<double> xyz = StepRecords::numbers(p[1]);
  if (xyz.size() != 3)
    return std::nullopt;
  const gp_Vec v(xyz[0], xyz[1], xyz[2]);
  // gp_Dir divides by the vector's length and throws where that is almost nothing.
  if (v.Magnitude() < 1e-12)
    return std::nullopt;
  return gp_Dir(v);
}

// The frame of an AXIS2_PLACEMENT_3D: its axis Z and its reference direction X by default.
std::optional<gp_Ax3> frameOf(const StepRecords& records, std::uint64_t number)
{
  const std::vector<std::string_view> p = records.parameters(number, "AXIS2_PLACEMENT_3D");
  if (p.size() < 2)
    return std::nullopt;
  const std::optional<gp_Pnt> origin = pointOf(records, StepRecords::reference(p[1]));
  if (!origin)
    return std::nullopt;
  const std::optional<gp_Dir> axis = p.size() > 2 ? directionOf(records, StepRecords::reference(p[2])) : std::nullopt;
  const std::optional<gp_Dir> x = p.size() > 3 ? directionOf(records, StepRecords::reference(p[3])) : std::nullopt;
  const gp_Dir z = axis.value_or(gp::DZ());
  // gp_Ax3 throws on parallel directions, and IsParallel counts opposite ones too, so such a
  // reference direction is dropped.
  if (x && !x->IsParallel(z, 1e-9))
    return gp_Ax3(*origin, z, *x);
  return axis ? gp_Ax3(*origin, z) : gp_Ax3(*origin, gp::DZ(), gp::DX());
}

} // namespace

gp_Trsf inMillimetres(gp_Trsf placement, double millimetres)
{
  // Only the translation has a unit; the rotation stays as it is. At 25.4 millimetres per unit, a
  // shift of (1, 0, 2) becomes (25.4, 0, 50.8).
  placement.SetTranslationPart(placement.TranslationPart() * millimetres);
  return placement;
}

std::optional<gp_Trsf> stepTransformation(const StepRecords& records, std::uint64_t number)
{
  const std::vector<std::string_view> p = records.parameters(number, "ITEM_DEFINED_TRANSFORMATION");
  if (p.size() < 4)
    return std::nullopt;
  const std::optional<gp_Ax3> from = frameOf(records, StepRecords::reference(p[2]));
  const std::optional<gp_Ax3> to = frameOf(records, StepRecords::reference(p[3]));
  if (!from || !to)
    return std::nullopt;
  gp_Trsf intoFrom, intoTo;
  intoFrom.SetTransformation(*from); // world to the first frame
  intoTo.SetTransformation(*to);
  // Applied right to left: a point is expressed in the first frame, then those coordinates are
  // read in the second. With unturned frames at (1,0,0) and (5,0,0), the point (1,0,0) becomes
  // (0,0,0) and then (5,0,0).
  return intoTo.Inverted() * intoFrom;
}

} // namespace dtkimport
