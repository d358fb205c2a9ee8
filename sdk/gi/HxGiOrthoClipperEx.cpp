/*
 * Cuts primitives to optional depth limits and to a stack of plane boundaries, then hands what is
 * left to the output's destination. Polylines and polygons are cut in depth first, and the
 * resulting points then go through the stages in the order they were pushed. Points are tested one
 * by one against both. A boundary query follows the same order, but reports through status flags
 * instead of sending geometry.
 */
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

// The shared destination of outputs with nothing attached: an output starts with it and
// removeSourceNode puts it back, so destGeometry has an object to return.
HxGiEmptyGeometry HxGiEmptyGeometry::kVoid;

HxGiOrthoClipperEx::HxGiOrthoClipperEx() = default;

void HxGiOrthoClipperEx::pushClipStage(int numLoops, const int* loopSizes, int numPoints, const HxGePoint2d* points,
                                       const void*, int options)
{
  int total = 0;
  for (int i = 0; i < numLoops; ++i)
    total += loopSizes[i];
  // The region is not told numPoints, so the loop sizes are checked here: loops of 4 and 3 need 7
  // points, and 6 throw. Throwing before the push leaves the stack as it was.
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
  // Values given here replace a deviation object set earlier. The pointer setter leaves the array
  // alone, so a non-null deviationObject() means that setter was called later.
  m_pDeviation = nullptr;
}

void HxGiOrthoClipperEx::setZLimits(bool lowerOn, double lower, bool upperOn, double upper)
{
  m_lowerZOn = lowerOn;
  m_upperZOn = upperOn;
  m_lowerZ = lower;
  m_upperZ = upper;
}

// Walks the segments and joins the kept parts into runs, starting a new run wherever the line has
// been outside the limits.
std::vector<std::vector<HxGePoint3d>> HxGiOrthoClipperEx::clipPolylineZ(int numPoints, const HxGePoint3d* points) const
{
  std::vector<std::vector<HxGePoint3d>> runs;
  if (numPoints <= 0)
    return runs;
  // A single point has no segment, so it is tested by itself and makes a run of one; runs from
  // longer input have at least two points.
  if (numPoints == 1) {
    if (insideZ(points[0].z))
      runs.push_back({points[0]});
    return runs;
  }
  std::vector<HxGePoint3d> run;
  for (int i = 0; i + 1 < numPoints; ++i) {
    const HxGePoint3d& a = points[i];
    const HxGePoint3d& b = points[i + 1];
    // The part [t0, t1] of the segment within both limits.
    double t0 = 0.0, t1 = 1.0;
    const double dz = b.z - a.z;
    auto limit = [&](bool on, double bound, bool below) {
      if (!on)
        return;
      // da is how far the start lies inside the limit and dd how that changes along the segment.
      // From z = 0 to 10 with limits 2 and 7, the lower raises t0 to 0.2 and the upper drops t1 to
      // 0.7.
      const double da = below ? a.z - bound : bound - a.z;
      const double dd = below ? dz : -dz;
      // A segment level with the limit is wholly in or wholly out; being out is marked by an empty
      // range, which also avoids dividing by zero.
      if (dd == 0.0) {
        if (da < 0.0)
          t0 = 1.0, t1 = 0.0;
        return;
      }
      const double t = -da / dd;
      if (dd > 0.0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
    };
    limit(m_lowerZOn, m_lowerZ, true);
    limit(m_upperZOn, m_upperZ, false);
    // A segment that only touches a limit keeps nothing of itself.
    if (t0 >= t1) {
      // A run is still open here when the previous segment ended on a limit and this one leads
      // away from it.
      if (run.size() > 1)
        runs.push_back(std::move(run));
      // A moved-from vector has no specified content, so it is cleared before it is filled again.
      run.clear();
      continue;
    }
    const HxGePoint3d from = t0 > 0.0 ? a + (b - a) * t0 : a;
    const HxGePoint3d to = t1 < 1.0 ? a + (b - a) * t1 : b;
    // In an open run the start of this segment is already there as the end of the last one.
    if (run.empty())
      run.push_back(from);
    run.push_back(to);
    // A segment that leaves the limits ends its run.
    if (t1 < 1.0) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (run.size() > 1)
    runs.push_back(std::move(run));
  return runs;
}

// Keeps one outline throughout: a concave polygon that a limit splits comes back as a single
// polygon, its parts joined by edges along the limit.
std::vector<HxGePoint3d> HxGiOrthoClipperEx::clipPolygonZ(int numPoints, const HxGePoint3d* points) const
{
  std::vector<HxGePoint3d> polygon(points, points + std::max(numPoints, 0));
  // One half-space after the other, each keeping the side the limit allows.
  auto cut = [&polygon](double bound, bool keepAbove) {
    std::vector<HxGePoint3d> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const HxGePoint3d& a = polygon[i];
      const HxGePoint3d& b = polygon[(i + 1) % polygon.size()];
      const bool aIn = keepAbove ? a.z >= bound : a.z <= bound;
      const bool bIn = keepAbove ? b.z >= bound : b.z <= bound;
      if (aIn)
        kept.push_back(a);
      // The ends lie on different sides, so their depths differ and the division is sound. From z
      // = 0 to 10 with the bound at 4, the new corner lies 0.4 along the edge.
      if (aIn != bIn)
        kept.push_back(a + (b - a) * ((bound - a.z) / (b.z - a.z)));
    }
    polygon.swap(kept);
  };
  if (m_lowerZOn)
    cut(m_lowerZ, true);
  if (m_upperZOn)
    cut(m_upperZ, false);
  return polygon;
}

bool HxGiOrthoClipperEx::insideAll(const HxGePoint3d& point) const
{
  return insideZ(point.z) && insideStages(point);
}

bool HxGiOrthoClipperEx::insideStages(const HxGePoint3d& point) const
{
  for (const Stage& stage : m_stages)
    if (!stage.region.contains(point.x, point.y))
      return false;
  return true;
}

// Each stage cuts all the pieces the earlier stages left, so the result lies inside every boundary
// and may have more pieces than went in. With no stage the input comes back as one piece; clip
// chooses between cutting as a polyline and as a polygon.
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
  // One polyline may go on as several calls, each with the same normal, extrusion and marker.
  for (const std::vector<HxGePoint3d>& run : clipPolylineZ(numPoints, vertexList)) {
    const auto parts = clipThroughStages(int(run.size()), run.data(), &HxGiClipRegion::clipPolyline);
    for (const std::vector<HxGePoint3d>& part : parts)
      destination.polylineProc(int(part.size()), part.data(), pNormal, pExtrusion, baseSubEntMarker);
  }
}

void HxGiOrthoClipperEx::polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                                     const HxGeVector3d* pExtrusion)
{
  HxGiConveyorGeometry& destination = m_output.destGeometry();
  if (!clipping())
    return destination.polygonProc(numPoints, vertexList, pNormal, pExtrusion);
  const std::vector<HxGePoint3d> inDepth =
      hasZLimits() ? clipPolygonZ(numPoints, vertexList) : std::vector<HxGePoint3d>(vertexList, vertexList + numPoints);
  // Fewer than three corners enclose nothing, so the polygon is dropped before any region sees it.
  if (inDepth.size() < 3)
    return;
  const auto parts = clipThroughStages(int(inDepth.size()), inDepth.data(), &HxGiClipRegion::clipPolygon);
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
    // Points go on one per call, even when nothing is clipped: three points make three calls. Each
    // array is moved on by the same i, so a point keeps its own colour, normal and marker when
    // others are dropped.
    destination.polypointProc(1, vertexList + i, pColors ? pColors + i : nullptr,
                              pTransparency ? pTransparency + i : nullptr, pNormals ? pNormals + i : nullptr,
                              pExtrusions ? pExtrusions + i : nullptr, pSubEntMarkers ? pSubEntMarkers + i : nullptr,
                              pointSize);
  }
}

// Flags are only added to status, never cleared, so the caller sets its starting value. The
// destination is asked only while something of the block may be left.
void HxGiOrthoClipperEx::conveyorBoundaryInfo(const HxGeBoundBlock3d& block, uint32_t& status) const
{
  if (!clipping()) {
    m_output.destGeometry().conveyorBoundaryInfo(block, status);
    return;
  }
  const HxGeExtents3d box = block.extents();
  // In depth: a block beyond a limit is gone, one across it cut.
  if (hasZLimits() && box.minPoint().z <= box.maxPoint().z) {
    // The comparisons are strict because a limit itself counts as inside: with the lower limit at
    // 0, a block from -5 to 0 is partially clipped, not gone.
    if ((m_lowerZOn && box.maxPoint().z < m_lowerZ) || (m_upperZOn && box.minPoint().z > m_upperZ)) {
      status |= kBoundaryFullyClipped;
      return;
    }
    if (!insideZ(box.minPoint().z) || !insideZ(box.maxPoint().z))
      status |= kBoundaryPartiallyClipped;
  }
  if (m_stages.empty()) {
    m_output.destGeometry().conveyorBoundaryInfo(block, status);
    return;
  }
  // The block's outline in the plane: its box there, cut as a polygon is.
  const double minX = box.minPoint().x, minY = box.minPoint().y;
  const double maxX = box.maxPoint().x, maxY = box.maxPoint().y;
  // A box with no extent in the plane, its maximum below its minimum, leaves status as it stands
  // and asks nobody.
  if (maxX < minX || maxY < minY)
    return;
  const HxGePoint3d corners[4] = {{minX, minY, 0.0}, {maxX, minY, 0.0}, {maxX, maxY, 0.0}, {minX, maxY, 0.0}};
  const double boxArea = (maxX - minX) * (maxY - minY);
  bool kept = false, cut = false;
  if (boxArea <= 0.0) {
    // A line or a point: kept where any of it is, whole where all of it is.
    const std::vector<std::vector<HxGePoint3d>> parts =
        clipThroughStages(2, std::vector<HxGePoint3d>{corners[0], corners[2]}.data(), &HxGiClipRegion::clipPolyline);
    // The diagonal covers the whole of a box without area. Where it shrinks to a point, the corner
    // test decides even if the clip returns no piece.
    kept = !parts.empty() || insideStages(corners[0]);
    cut = !(insideStages(corners[0]) && insideStages(corners[2]));
  } else {
    double keptArea = 0.0;
    for (const std::vector<HxGePoint3d>& part : clipThroughStages(4, corners, &HxGiClipRegion::clipPolygon)) {
      double twice = 0.0;
      for (size_t i = 0; i < part.size(); ++i) {
        const HxGePoint3d& p = part[i];
        const HxGePoint3d& q = part[(i + 1) % part.size()];
        // Sums twice the signed area; taking the absolute value for each piece makes the direction
        // its corners run in irrelevant.
        twice += p.x * q.y - q.x * p.y;
      }
      keptArea += std::abs(twice) / 2.0;
    }
    kept = keptArea > 0.0;
    // The small margin keeps rounding in the clip from passing for a cut: for a box of area 1000,
    // only a kept area below 999.999999 counts.
    cut = keptArea < boxArea * (1.0 - 1e-9);
  }
  if (!kept) {
    // A block already cut in depth and gone in the plane carries both flags.
    status |= kBoundaryFullyClipped;
    return;
  }
  if (cut)
    status |= kBoundaryPartiallyClipped;
  // The destination gets the block uncut, so it may judge parts this stage removes.
  m_output.destGeometry().conveyorBoundaryInfo(block, status);
}
