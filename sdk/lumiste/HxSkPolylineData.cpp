#include "lumiste/HxSkPolylineData.h"

#include "lumiste/detail/GeometryConversion.h"

using namespace lumiste;

void HxSkPolylineData::setPoints(const std::vector<HxGePoint3d>& points)
{
  replace(makePolyline(points));
}
