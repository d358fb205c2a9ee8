#include "ge/HxGeNurbCurve3d.h"

#include "ge/HxGeEllipArc3d.h"

#include <cmath>
#include <vector>

namespace {
struct ArcSpans
{
  std::vector<double> knots;
  std::vector<HxGePoint3d> points;
  std::vector<double> weights;
};

// Each span from a to b is the conic whose middle control point is where the tangents at
// a and b meet, weighted by the cosine of half the span's turn.
ArcSpans arcSpans(const HxGeEllipArc3d& arc, int numSpans)
{
  ArcSpans spans;
  const double start = arc.startAng(), sweep = arc.endAng() - start;
  if (!std::isfinite(start) || !std::isfinite(sweep))
    return spans;
  // A span must turn less than a half for its tangents to meet.
  const int fewest = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2.0) - 1e-9)));
  const int count = numSpans > 0 && std::fabs(sweep) / numSpans < M_PI * 0.99 ? numSpans : fewest;
  const double step = sweep / count, weight = std::cos(step / 2.0);
  const HxGeVector3d a = arc.majorAxis() * arc.majorRadius(), b = arc.minorAxis() * arc.minorRadius();
  spans.knots = {start, start, start};
  spans.points.push_back(arc.evalPoint(start));
  spans.weights.push_back(1.0);
  for (int i = 0; i < count; ++i) {
    const double from = start + step * i, middle = from + step / 2.0, to = from + step;
    spans.points.push_back(arc.center() + a * (std::cos(middle) / weight) + b * (std::sin(middle) / weight));
    spans.weights.push_back(weight);
    spans.points.push_back(arc.evalPoint(to));
    spans.weights.push_back(1.0);
    spans.knots.insert(spans.knots.end(), i + 1 < count ? 2 : 3, to);
  }
  return spans;
}

HxGeNurbCurve3d fromSpans(const ArcSpans& spans)
{
  if (spans.points.empty())
    return HxGeNurbCurve3d();
  return HxGeNurbCurve3d(2, HxGeKnotVector(int(spans.knots.size()), spans.knots.data()), spans.points, spans.weights);
}
} // namespace

HxGeNurbCurve3d::HxGeNurbCurve3d(const HxGeEllipArc3d& arc, int numSpans)
    : HxGeNurbCurve3d(fromSpans(arcSpans(arc, numSpans)))
{}
