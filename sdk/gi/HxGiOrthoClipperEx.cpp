#include "gi/HxGiOrthoClipperEx.h"

#include <algorithm>

#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "kit/HxString.h"

HX_CONS_DEFINE_MEMBERS(HxGiOrthoClipperEx, HxRxObject)

HxGiConveyorInput::~HxGiConveyorInput() = default;
HxGiConveyorOutput::~HxGiConveyorOutput() = default;

HxGiEmptyGeometry& HxGiEmptyGeometry::instance()
{
  static HxGiEmptyGeometry empty;
  return empty;
}

HxGiOrthoClipperEx::HxGiOrthoClipperEx() = default;

void HxGiOrthoClipperEx::pushClipStage(int numLoops, const int* loopSizes, int numPoints, const HxGePoint2d* points,
                                       const void*, int options)
{
  int total = 0;
  for (int i = 0; i < numLoops; ++i)
    total += loopSizes[i];
  if (total > numPoints)
    throw HxError(kInvalidInput);
  m_stages.push_back({HxGiClipRegion(numLoops, loopSizes, points), options});
}

void HxGiOrthoClipperEx::popClipStage()
{
  if (!m_stages.empty())
    m_stages.pop_back();
}

void HxGiOrthoClipperEx::setDeviation(const HxArray<double>& deviations)
{
  m_deviations = deviations;
  m_pDeviation = nullptr;
}

bool HxGiOrthoClipperEx::insideAll(const HxGePoint3d& point) const
{
  for (const Stage& stage : m_stages)
    if (!stage.region.contains(point.x, point.y))
      return false;
  return true;
}

std::vector<std::vector<HxGePoint3d>> HxGiOrthoClipperEx::clipThroughStages(int numPoints, const HxGePoint3d* points,
                                                                            ClipOperation clip) const
{
  std::vector<std::vector<HxGePoint3d>> parts{std::vector<HxGePoint3d>(points, points + numPoints)};
  for (const Stage& stage : m_stages) {
    std::vector<std::vector<HxGePoint3d>> clipped;
    for (const std::vector<HxGePoint3d>& part : parts)
      for (std::vector<HxGePoint3d>& piece : (stage.region.*clip)(part))
        clipped.push_back(std::move(piece));
    parts.swap(clipped);
  }
  return parts;
}

void HxGiOrthoClipperEx::polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                      const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  HxGiConveyorGeometry& destination = m_output.destinationGeometry();
  // What lies wholly inside goes on as it came, points of a single point included.
  if (!clipping() || std::all_of(vertexList, vertexList + std::max(numPoints, 0),
                                 [this](const HxGePoint3d& p) { return insideAll(p); }))
    return destination.polylineProc(numPoints, vertexList, pNormal, pExtrusion, baseSubEntMarker);
  const auto parts = clipThroughStages(numPoints, vertexList, &HxGiClipRegion::clipPolyline);
  for (const std::vector<HxGePoint3d>& part : parts)
    destination.polylineProc(int(part.size()), part.data(), pNormal, pExtrusion, baseSubEntMarker);
}

void HxGiOrthoClipperEx::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                     const HxGeVector3d* pExtrusion)
{
  HxGiConveyorGeometry& destination = m_output.destinationGeometry();
  if (!clipping())
    return destination.polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  const auto parts = clipThroughStages(numPoints, vertexList, &HxGiClipRegion::clipPolygon);
  for (const std::vector<HxGePoint3d>& part : parts)
    destination.polygonProc(int(part.size()), part.data(), pNormal, pExtrusion);
}

void HxGiOrthoClipperEx::polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                                       const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                                       const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize)
{
  HxGiConveyorGeometry& destination = m_output.destinationGeometry();
  for (int i = 0; i < numPoints; ++i) {
    if (clipping() && !insideAll(vertexList[i]))
      continue;
    destination.polypointProc(1, vertexList + i, pColors ? pColors + i : nullptr,
                              pTransparency ? pTransparency + i : nullptr, pNormals ? pNormals + i : nullptr,
                              pExtrusions ? pExtrusions + i : nullptr, pSubEntMarkers ? pSubEntMarkers + i : nullptr,
                              pointSize);
  }
}
