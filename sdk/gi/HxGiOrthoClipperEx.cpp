#include "gi/HxGiOrthoClipperEx.h"

#include <algorithm>
#include <cmath>

#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "ge/HxGeBoundBlock3d.h"
#include "kit/HxString.h"

HX_CONS_DEFINE_MEMBERS(HxGiOrthoClipperEx, HxRxObject)

HxGiConveyorInput::~HxGiConveyorInput() = default;
HxGiConveyorOutput::~HxGiConveyorOutput() = default;

HxGiEmptyGeometry HxGiEmptyGeometry::kVoid;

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
  HxGiConveyorGeometry& destination = m_output.destGeometry();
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
  HxGiConveyorGeometry& destination = m_output.destGeometry();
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
  HxGiConveyorGeometry& destination = m_output.destGeometry();
  for (int i = 0; i < numPoints; ++i) {
    if (clipping() && !insideAll(vertexList[i]))
      continue;
    destination.polypointProc(1, vertexList + i, pColors ? pColors + i : nullptr,
                              pTransparency ? pTransparency + i : nullptr, pNormals ? pNormals + i : nullptr,
                              pExtrusions ? pExtrusions + i : nullptr, pSubEntMarkers ? pSubEntMarkers + i : nullptr,
                              pointSize);
  }
}

void HxGiOrthoClipperEx::conveyorBoundaryInfo(const HxGeBoundBlock3d& block, uint32_t& status) const
{
  if (!m_enabled || m_stages.empty()) {
    m_output.destGeometry().conveyorBoundaryInfo(block, status);
    return;
  }
  // The block's outline in the plane: its box there, cut as a polygon is.
  const HxGeExtents3d box = block.extents();
  const double minX = box.minPoint().x, minY = box.minPoint().y;
  const double maxX = box.maxPoint().x, maxY = box.maxPoint().y;
  if (maxX < minX || maxY < minY)
    return;
  const HxGePoint3d corners[4] = {{minX, minY, 0.0}, {maxX, minY, 0.0}, {maxX, maxY, 0.0}, {minX, maxY, 0.0}};
  const double boxArea = (maxX - minX) * (maxY - minY);
  bool kept = false, cut = false;
  if (boxArea <= 0.0) {
    // A line or a point: kept where any of it is, whole where all of it is.
    const std::vector<std::vector<HxGePoint3d>> parts =
        clipThroughStages(2, std::vector<HxGePoint3d>{corners[0], corners[2]}.data(), &HxGiClipRegion::clipPolyline);
    kept = !parts.empty() || insideAll(corners[0]);
    cut = !(insideAll(corners[0]) && insideAll(corners[2]));
  } else {
    double keptArea = 0.0;
    for (const std::vector<HxGePoint3d>& part : clipThroughStages(4, corners, &HxGiClipRegion::clipPolygon)) {
      double twice = 0.0;
      for (size_t i = 0; i < part.size(); ++i) {
        const HxGePoint3d& p = part[i];
        const HxGePoint3d& q = part[(i + 1) % part.size()];
        twice += p.x * q.y - q.x * p.y;
      }
      keptArea += std::abs(twice) / 2.0;
    }
    kept = keptArea > 0.0;
    cut = keptArea < boxArea * (1.0 - 1e-9);
  }
  if (!kept) {
    status |= kBoundaryFullyClipped;
    return;
  }
  if (cut)
    status |= kBoundaryPartiallyClipped;
  m_output.destGeometry().conveyorBoundaryInfo(block, status);
}
