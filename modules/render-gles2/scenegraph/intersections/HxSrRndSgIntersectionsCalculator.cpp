// Intersection lines between the surfaces of display metafiles.
#include "intersections/HxSrRndSgIntersectionsCalculator.h"

#include "format/HxSrVisFlatMetafileContainer.h"

namespace {
constexpr uint16_t kAuxiliaryFlag = 0x20, kUnboundedFlag = 0x04;

bool isSurfaceKind(HxSrVisGeomType kind)
{
  return kind == kGeomType3dFacets || kind == kGeomType3dFacetsUnordered;
}
} // namespace

// A null converter falls back to the direct one and leaves kSchemeOne off. The grabber made in
// prepareComputeIntersections receives m_converter, which is not null, so it has kSchemeOne on in
// either case.
HxSrRndSgIntersectionsCalculator::HxSrRndSgIntersectionsCalculator(HxSrVisMetafileDisplayIdConverter* converter)
    : m_converter(converter ? converter : &HxSrVisMetafileDisplayIdConverter_direct::instance())
{
  setCallback(this);
  setOptions(kTestDrawVisibility | kVisibilityPair40 | (converter ? kSchemeOne : 0u));
}

bool HxSrRndSgIntersectionsCalculator::metafilePlayMetafile(uint64_t id)
{
  const HxSrVisMetafileContainer* nested = m_converter->displayIdToMetafilePtr(id);
  // An id that resolves to no metafile yields false.
  return nested && play(nested, false, false);
}

void HxSrRndSgIntersectionsCalculator::metafilePushTransform(const HxGeMatrix3d& matrix)
{
  // Each entry already includes the ones beneath it, so the top matrix alone carries the whole
  // nesting and a pop needs no recalculation.
  m_stack.push_back(m_stack.empty() ? matrix : matrix * m_stack.back());
}

void HxSrRndSgIntersectionsCalculator::metafilePopTransform()
{
  if (!m_stack.empty())
    m_stack.pop_back();
}

bool HxSrRndSgIntersectionsCalculator::metafileGeomVisibility(HxSrVisGeomType geomType)
{
  // Only notes whether the geometry that follows is made of facets; metafileTriangleProc does the
  // filtering.
  m_engine.m_spareFlag = isSurfaceKind(geomType);
  return true;
}

// Plays two roles. With a grab target set, the object filters and transforms triangles and hands
// them on; without one, it stores what it receives in container m_current. In collectTriangles the
// grabber has the first role and the calling object the second.
bool HxSrRndSgIntersectionsCalculator::metafileTriangleProc(const HxGePoint3d* points)
{
  if (!m_grabTarget) {
    m_engine.addTriangleToContainer(m_current, points[0], points[1], points[2]);
    return true;
  }
  if (!m_engine.m_spareFlag)
    return true;
  // The incoming points are const, so the transform works on a copy.
  HxGePoint3d p[3] = {points[0], points[1], points[2]};
  if (!m_stack.empty())
    for (HxGePoint3d& q : p)
      q.transformBy(m_stack.back());
  return m_grabTarget->metafileTriangleProc(p);
}

void HxSrRndSgIntersectionsCalculator::initializeCalculations(const HxGeExtents3d& box, int64_t count)
{
  m_engine.initializeCalculations(box, count);
}

void HxSrRndSgIntersectionsCalculator::intermediatefinalizeCalculations()
{
  m_engine.intermediatefinalizeCalculations();
  // Slot numbers restart with the next object, so old ones would point at the wrong partner. The
  // container indices stay, as the engine keeps its containers.
  m_testedSlots.clear();
}

void HxSrRndSgIntersectionsCalculator::finalizeCalculations()
{
  m_engine.finalizeCalculations();
  m_testedSlots.clear();
  // The engine has freed its containers, so the remembered indices no longer lead to anything.
  m_containerIndices.clear();
}

bool HxSrRndSgIntersectionsCalculator::grabTriangles(HxSrVisMetafilePlaybackCallback* target,
                                                     const HxBaseMetafileContainer* container)
{
  // Puts the previous target back on every way out, including an exception during playback.
  struct Restore
  {
    HxSrRndSgIntersectionsCalculator* self;
    HxSrVisMetafilePlaybackCallback* previous;
    ~Restore() { self->m_grabTarget = previous; }
  } restore{this, m_grabTarget};
  m_grabTarget = target;
  // Triangles arriving before the first geometry kind is announced are dropped, and transforms
  // left over from an earlier playback cannot affect this one.
  m_engine.m_spareFlag = false;
  m_stack.clear();
  return play(container, false, false);
}

// Returns 1 for a newly filled container, 0 for one already collected and -1 when the remembered
// index lies beyond the engine's containers. A negative triangle count just skips the reservation.
int HxSrRndSgIntersectionsCalculator::collectTriangles(int64_t& index, const HxBaseMetafileContainer* container,
                                                       int64_t triangles, HxSrRndSgIntersectionsCalculator& grabber)
{
  auto known = m_containerIndices.find(container);
  if (known != m_containerIndices.end()) {
    if (known->second >= int64_t(m_engine.numContainers()))
      return -1;
    index = known->second;
    return 0;
  }
  auto triangleVector = std::make_unique<HxGiTriangleContainer>();
  if (triangles >= 0)
    triangleVector->reserve(size_t(triangles) + 1);
  index = m_engine.appendTriangleContainer(std::move(triangleVector));
  m_containerIndices[container] = index;
  // Must be set before the grab, since the triangles arriving from the grabber go into this
  // container.
  m_current = index;
  grabber.grabTriangles(this, container);
  return 1;
}

void HxSrRndSgIntersectionsCalculator::prepareComputeIntersections(const HxBaseMetafileContainer* a,
                                                                   const HxGeExtents3d& boxA, int64_t trianglesA,
                                                                   const HxBaseMetafileContainer* b,
                                                                   const HxGeExtents3d& boxB, int64_t trianglesB)
{
  // The common box of the two objects. For x ranges 0..2 and 3..5 it would run from 3 to 2, so the
  // pair is skipped before any triangle is collected; ranges that touch, such as 0..2 and 2..5, go
  // on.
  const HxGePoint3d lo(std::max(boxA.minPoint().x, boxB.minPoint().x), std::max(boxA.minPoint().y, boxB.minPoint().y),
                       std::max(boxA.minPoint().z, boxB.minPoint().z));
  const HxGePoint3d hi(std::min(boxA.maxPoint().x, boxB.maxPoint().x), std::min(boxA.maxPoint().y, boxB.maxPoint().y),
                       std::min(boxA.maxPoint().z, boxB.maxPoint().z));
  if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z)
    return;
  HxGeExtents3d root;
  // The root's box itself is not used; the call only checks that the engine has a tree to place
  // triangles in.
  if (!m_engine.getSpaceTreeRootExtents(root))
    return;
  HxSrRndSgIntersectionsCalculator grabber(m_converter);
  int64_t index = -1;
  // Object a is collected but not placed, and its index is overwritten by b's. It enters the tree
  // in computeIntersections, so a must be computed before it can serve as a partner of a later
  // object.
  collectTriangles(index, a, trianglesA, grabber);
  const int collected = collectTriangles(index, b, trianglesB, grabber);
  if (collected < 0)
    return;
  m_testedSlots[b] = m_engine.addContainerToBeTested(index);
  // A partner enters the tree once per run, untested; objects enter it as they are computed.
  if (collected == 1)
    m_engine.processTrianglesIntoSpaceTree(index, false);
}

void HxSrRndSgIntersectionsCalculator::computeIntersections(const HxBaseMetafileContainer* container,
                                                            const HxGeExtents3d& box)
{
  auto known = m_containerIndices.find(container);
  if (known == m_containerIndices.end() || known->second >= int64_t(m_engine.numContainers()))
    return;
  m_engine.computeIntersections(known->second, box);
}

bool HxSrRndSgIntersectionsCalculator::getIntersections(const HxBaseMetafileContainer* partner, HxSrVisMetafileDef& def)
{
  auto slot = m_testedSlots.find(partner);
  if (slot == m_testedSlots.end() || slot->second < 0 || size_t(slot->second) >= m_engine.numContainersToBeTested())
    return false;
  const size_t s = size_t(slot->second);
  // Each partner can be read once per object; a second call finds no slot and returns false.
  m_testedSlots.erase(slot); // its points and edges are used up below
  m_engine.processPathCalculation(s);
  // The chains need only the points from here on, so the edges go now and the points after the
  // polylines are written.
  m_engine.removeEdgeInfo(s);
  std::vector<HxGePoint3d> points;
  for (const HxGiExtents3dSpaceChainPolyline& chain : m_engine.chains()) {
    points.clear();
    for (const HxGiExtents3dSpacePoint* v : chain.vertices)
      points.push_back(v->point);
    if (points.size() > 1)
      polylineOut(uint32_t(points.size()), points.data());
  }
  m_engine.removePointInfo(s);
  // Without a builder no polyline was written: def stays as it was and the caller gets false.
  if (!m_builder)
    return false;
  m_builder->setGeometryMarker(kGeomTypeUnspecified);
  m_builder->endMetafileBuilding(def, true);
  // Dropping the builder makes the next partner's first polyline start a metafile of its own.
  m_builder = HxSmartPtr<HxSrVisMetafileBuilder>();
  // Sets one bit and clears the other: flags 0x05 become 0x25, then 0x21.
  if (def.metafile)
    def.metafile->setDisplayFlags(uint16_t((def.metafile->displayFlags() | kAuxiliaryFlag) & ~kUnboundedFlag));
  return true;
}

void HxSrRndSgIntersectionsCalculator::polylineOut(uint32_t count, const HxGePoint3d* points)
{
  // The builder is created with the first polyline, so a partner without lines produces no empty
  // metafile.
  if (!m_builder) {
    m_builder = HxSrVisMetafileBuilder::createObject();
    m_builder->beginMetafileBuilding(nullptr, 0, 0, false);
    m_builder->setGeometryMarker(kGeomTypeIntersections);
  }
  m_builder->wcsGeometry()->polyline(count, points, HxSrVisGeometryDraw::kLineStrip);
}
