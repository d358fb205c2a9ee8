#include "gi/HxGiGeometrySimplifier.h"
#include "gi/HxGiRasterImage.h"

#include <vector>

HxGiGeometrySimplifier::~HxGiGeometrySimplifier() = default;

void HxGiGeometrySimplifier::polylineOut(int, const HxGePoint3d*)
{
}

void HxGiGeometrySimplifier::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                       const int* faceList, const HxGiEdgeData*, const HxGiFaceData*,
                                       const HxGiVertexData*)
{
  std::vector<HxGePoint3d> outline;
  for (int pos = 0; pos < faceListSize;)
  {
    const int count = faceList[pos] < 0 ? -faceList[pos] : faceList[pos];
    outline.clear();
    for (int i = 1; i <= count && pos + i < faceListSize; ++i)
    {
      const int index = faceList[pos + i];
      if (index >= 0 && index < numVertices)
        outline.push_back(vertices[index]);
    }
    if (!outline.empty())
    {
      outline.push_back(outline.front());
      polylineOut(static_cast<int>(outline.size()), outline.data());
    }
    pos += count + 1;
  }
}

void HxGiGeometrySimplifier::nurbsProc(const HxGeNurbCurve3d& curve)
{
  if (!curve.isValid())
    return;
  // Enough segments per span that the chord stays within the deviation for gentle curves.
  const int segments = 16 * (curve.numControlPoints() - curve.degree());
  std::vector<HxGePoint3d> points;
  points.reserve(segments + 1);
  const double t0 = curve.startParam();
  const double t1 = curve.endParam();
  for (int i = 0; i <= segments; ++i)
    points.push_back(curve.evalPoint(t0 + (t1 - t0) * i / segments));
  polylineOut(static_cast<int>(points.size()), points.data());
}

void HxGiGeometrySimplifier::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u,
                                             const HxGeVector3d& v, const HxGiRasterImage* pImage,
                                             const HxGePoint2d*, unsigned, bool, double, double, double)
{
  if (!pImage)
    return;
  const double w = pImage->pixelWidth();
  const double h = pImage->pixelHeight();
  const HxGePoint3d corners[5] = {origin, origin + u * w, origin + u * w + v * h, origin + v * h, origin};
  polylineOut(5, corners);
}
