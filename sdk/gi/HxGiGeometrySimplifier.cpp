#include "gi/HxGiGeometrySimplifier.h"
#include "gi/HxGiRasterImage.h"

#include <algorithm>
#include <vector>

HxGiGeometrySimplifier::~HxGiGeometrySimplifier() = default;

void HxGiGeometrySimplifier::polylineOut(int, const HxGePoint3d*)
{}

void HxGiGeometrySimplifier::shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                       const int* faceList, const HxGiEdgeData*, const HxGiFaceData*,
                                       const HxGiVertexData* pVertexData)
{
  if (!vertices || !faceList)
    return;
  if (m_fillMode) {
    fillShellFaces(numVertices, vertices, faceListSize, faceList, pVertexData);
    return;
  }
  std::vector<HxGePoint3d> outline;
  for (int pos = 0; pos < faceListSize;) {
    // A count that runs past the list (or cannot be negated) ends it: the rest is not faces.
    const int remaining = faceListSize - pos - 1;
    const int entry = faceList[pos];
    if (entry < -remaining || entry > remaining)
      break;
    const int count = entry < 0 ? -entry : entry;
    outline.clear();
    for (int i = 1; i <= count; ++i) {
      const int index = faceList[pos + i];
      if (index >= 0 && index < numVertices)
        outline.push_back(vertices[index]);
    }
    if (!outline.empty()) {
      outline.push_back(outline.front());
      polylineOut(static_cast<int>(outline.size()), outline.data());
    }
    pos += count + 1;
  }
}

void HxGiGeometrySimplifier::fillShellFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize,
                                            const int* faceList, const HxGiVertexData* pVertexData)
{
  m_pShellVertices = vertices;
  m_numShellVertices = numVertices;
  m_pShellVertexData = pVertexData;
  // A face is a positive loop and the negative loops (holes) that follow it.
  int faceStart = 0;
  int pos = 0;
  while (pos < faceListSize) {
    const int remaining = faceListSize - pos - 1;
    const int entry = faceList[pos];
    if (entry < -remaining || entry > remaining)
      break;
    if (entry >= 0 && pos > faceStart) {
      shellFaceOut(pos - faceStart, faceList + faceStart, nullptr);
      faceStart = pos;
    }
    pos += (entry < 0 ? -entry : entry) + 1;
  }
  if (pos > faceStart)
    shellFaceOut(pos - faceStart, faceList + faceStart, nullptr);
  m_pShellVertices = nullptr;
  m_numShellVertices = 0;
  m_pShellVertexData = nullptr;
}

namespace {
// Halves [t0, t1] until the middle of each piece lies within the deviation of its chord.
void tessellate(const HxGeNurbCurve3d& curve, double t0, const HxGePoint3d& p0, double t1, const HxGePoint3d& p1,
                double deviation, int depth, std::vector<HxGePoint3d>& points)
{
  const double tm = 0.5 * (t0 + t1);
  const HxGePoint3d pm = curve.evalPoint(tm);
  const HxGePoint3d chordMiddle = p0 + (p1 - p0) * 0.5;
  if (depth > 0 && pm.distanceTo(chordMiddle) > deviation) {
    tessellate(curve, t0, p0, tm, pm, deviation, depth - 1, points);
    tessellate(curve, tm, pm, t1, p1, deviation, depth - 1, points);
    return;
  }
  points.push_back(p1);
}
} // namespace

void HxGiGeometrySimplifier::nurbsProc(const HxGeNurbCurve3d& curve)
{
  if (!curve.isValid())
    return;
  const double t0 = curve.startParam();
  const double t1 = curve.endParam();
  // Each span starts in a few pieces so that an S-bend whose middle sits on the chord is
  // still refined; each piece is then halved until it keeps within the deviation.
  const int pieces = 4 * std::max(1, curve.numControlPoints() - curve.degree());
  const double given = deviation(kHxGiMaxDevForCurve, curve.evalPoint(t0));
  const double limit = given > 0.0 ? given : 0.01;
  std::vector<HxGePoint3d> points{curve.evalPoint(t0)};
  for (int i = 0; i < pieces; ++i) {
    const double a = t0 + (t1 - t0) * i / pieces;
    const double b = i + 1 == pieces ? t1 : t0 + (t1 - t0) * (i + 1) / pieces;
    const HxGePoint3d start = points.back(); // a copy: the vector grows under it
    tessellate(curve, a, start, b, curve.evalPoint(b), limit, kMaxHalvings, points);
  }
  polylineOut(static_cast<int>(points.size()), points.data());
}

void HxGiGeometrySimplifier::rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                             const HxGiRasterImage* pImage, const HxGePoint2d*, unsigned, bool, double,
                                             double, double)
{
  if (!pImage)
    return;
  const double w = pImage->pixelWidth();
  const double h = pImage->pixelHeight();
  const HxGePoint3d corners[5] = {origin, origin + u * w, origin + u * w + v * h, origin + v * h, origin};
  polylineOut(5, corners);
}
