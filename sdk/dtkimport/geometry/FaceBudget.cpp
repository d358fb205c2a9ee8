#include "geometry/FaceBudget.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <Precision.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

namespace dtkimport {
namespace {

// Samples per direction of the face's parameter range.
constexpr int kSamples = 10;
// How many times a face is coarsened at most to meet the budget (each doubles the chord height).
constexpr int kMaxCoarsenings = 40;

// Facets along a stretch of the given length and curvature.
double facetsAlong(double length, double curvature, const Tessellation& t)
{
  if (!(curvature > 1e-12))
    return 0.0;
  const double chord = std::sqrt(8.0 * t.linearDeflection / curvature); // whose sagitta is the chord height
  const double turn = t.angularDeflection / curvature;                  // over which the normal turns the angle
  return length / std::max(std::min(chord, turn), 1e-300);
}

} // namespace

bool FacetEstimate::isLongAndThin() const
{
  // Curved across as well: a cylinder's flat axis needs one facet, whatever its length.
  const double fewer = std::min(alongU, alongV), more = std::max(alongU, alongV);
  return fewer >= 2.0 && more >= kThinFaceAspect * fewer;
}

double estimatedTriangles(const TopoDS_Face& face, const Tessellation& tessellation)
{
  return estimatedFacets(face, tessellation).triangles();
}

FacetEstimate estimatedFacets(const TopoDS_Face& face, const Tessellation& tessellation)
{
  try {
    OCC_CATCH_SIGNALS
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
        Precision::IsInfinite(v1) || !(u1 > u0) || !(v1 > v0))
      return {};
    const BRepAdaptor_Surface surface(face, false);
    BRepLProp_SLProps props(surface, 2, Precision::Confusion());
    const double du = (u1 - u0) / kSamples, dv = (v1 - v0) / kSamples;
    double alongU = 0.0, alongV = 0.0; // facets across the face in each direction, on average
    for (int i = 0; i < kSamples; ++i)
      for (int j = 0; j < kSamples; ++j) {
        props.SetParameters(u0 + (i + 0.5) * du, v0 + (j + 0.5) * dv);
        if (!props.IsNormalDefined())
          continue;
        const gp_Vec normal(props.Normal());
        const double e = props.D1U().SquareMagnitude(), g = props.D1V().SquareMagnitude();
        if (!(e > 0.0) || !(g > 0.0))
          continue;
        // The normal curvature of each parameter line.
        alongU += facetsAlong(std::sqrt(e) * du, std::fabs(props.D2U().Dot(normal)) / e, tessellation) / kSamples;
        alongV += facetsAlong(std::sqrt(g) * dv, std::fabs(props.D2V().Dot(normal)) / g, tessellation) / kSamples;
      }
    if (!std::isfinite(alongU) || !std::isfinite(alongV))
      return {};
    return {std::max(alongU, 1.0), std::max(alongV, 1.0)};
  } catch (const Standard_Failure&) {
    return {};
  }
}

Tessellation withinFaceBudget(const TopoDS_Face& face, const Tessellation& tessellation)
{
  Tessellation t = tessellation;
  for (int i = 0; i < kMaxCoarsenings && estimatedTriangles(face, t) > kFaceTriangleBudget; ++i) {
    t.linearDeflection *= 2.0;
    t.angularDeflection = std::min(t.angularDeflection * std::sqrt(2.0), 1.0);
  }
  return t;
}

} // namespace dtkimport
