/*
 * Reads a NURBS curve's parameters from its geometry record and changes them by copy: each setter
 * copies the record, edits the copy's shape and hands it to replace, so the stored geometry is not
 * altered piecemeal.
 */
#include "lumiste/HxSkNurbsData.h"

#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

std::uint32_t HxSkNurbsData::getDegree() const { return record().shape->degree; }
// Weights live in the shape's general values list.
std::vector<double> HxSkNurbsData::getWeights() const { return record().shape->values; }
std::vector<double> HxSkNurbsData::getKnots() const { return record().shape->knots; }

void HxSkNurbsData::getStartEnd(double& start, double& end) const
{
  start = record().shape->arcStart;
  end = record().shape->arcEnd;
}

void HxSkNurbsData::setStartEnd(double start, double end)
{
  GeometryRecord g = record();
  g.shape.edit().arcStart = start;
  g.shape.edit().arcEnd = end;
  replace(std::move(g));
}

double HxSkNurbsData::getThickness(bool& filled) const
{
  // The filled flag sits on the record, the thickness on its shape.
  filled = record().filled;
  return record().shape->thickness;
}

void HxSkNurbsData::setThickness(double thickness, bool filled)
{
  GeometryRecord g = record();
  g.shape.edit().thickness = thickness;
  g.filled = filled;
  replace(std::move(g));
}

void HxSkNurbsData::set(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints,
                        const std::vector<double>& weights, const std::vector<double>& knots, double start, double end)
{
  GeometryRecord g = record();
  g.shape.edit().degree = degree;
  // The copy still carries the old control points. Thickness and fill are not touched here, so
  // they carry over to the new curve.
  g.points.clear();
  for (const HxGePoint3d& p : controlPoints)
    g.points.push_back(toVec3(p));
  g.shape.edit().values = weights;
  g.shape.edit().knots = knots;
  g.shape.edit().arcStart = start;
  g.shape.edit().arcEnd = end;
  replace(std::move(g));
}
