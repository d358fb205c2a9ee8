// Intersection lines and collisions between two crossing surfaces of 1,250 to 80,000
// triangles each: the triangle engine, the collision detector and the metafile
// calculator that the scene graph's intersections task runs.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "SurfacePair.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "intersections/HxGiCollisionDetector.h"
#include "intersections/HxSrRndSgIntersectionsCalculator.h"

namespace {

// The box encloses both surfaces at any size: the floor covers 0 to 10 in x and y within 0.2 of z
// = 0, and the wall covers z from -5 to 5 with y between 4.8 and 5.2.
const HxGeExtents3d kWorld({-1, -1, -6}, {11, 11, 6});

// The triangles of each surface, three points each, made once per size.
const std::vector<HxGePoint3d>& surfacePoints(int surface, int n)
{
  static std::map<std::pair<int, int>, std::vector<HxGePoint3d>> made;
  // Indexing the map makes an empty vector for a new pair, which the empty test then fills. Map
  // nodes don't move when others are added, so a returned reference stays valid for later sizes.
  std::vector<HxGePoint3d>& points = made[{surface, n}];
  if (points.empty())
    forEachSurfaceTriangle(surface, n, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
      points.insert(points.end(), {a, b, c});
    });
  return points;
}

int64_t addSurface(HxGiIntersectionsCalculator& engine, int surface, int n)
{
  const std::vector<HxGePoint3d>& points = surfacePoints(surface, n);
  auto triangles = std::make_unique<HxGiTriangleContainer>();
  triangles->reserve(points.size() / 3 + 1);
  // The engine takes ownership of the container here, so the triangles are added through the
  // engine by the returned id.
  const int64_t c = engine.appendTriangleContainer(std::move(triangles));
  for (size_t i = 0; i + 2 < points.size(); i += 3)
    engine.addTriangleToContainer(c, points[i], points[i + 1], points[i + 2]);
  return c;
}

// Each pass builds a fresh engine, so the time covers loading both surfaces, filling the tree,
// intersecting, chaining and finalizing.
void engineIntersections(benchmark::State& state)
{
  const int n = int(state.range(0));
  size_t vertices = 0;
  for (auto _ : state) {
    HxGiIntersectionsCalculator engine;
    engine.initializeCalculations(kWorld, 2);
    const int64_t floor = addSurface(engine, 0, n), wall = addSurface(engine, 1, n);
    // The slot returned here is kept apart from the container id: the path calculation takes the
    // slot, while the tree and the intersection calls take ids.
    const int64_t slot = engine.addContainerToBeTested(wall);
    // The wall goes into the space tree first, because the floor is then computed against what the
    // tree holds.
    engine.processTrianglesIntoSpaceTree(wall, false);
    engine.computeIntersections(floor, kWorld);
    engine.processPathCalculation(size_t(slot));
    // Starting again from zero makes the counter report the vertices of the last pass instead of a
    // sum over the passes.
    vertices = 0;
    for (const auto& chain : engine.chains())
      vertices += chain.vertices.size();
    engine.intermediatefinalizeCalculations();
    engine.finalizeCalculations();
  }
  state.counters["line vertices"] = double(vertices);
}

// Follows the same sequence as the intersection run, with the wall in the tree and the floor
// tested against it, but asks for a distance instead of chains.
void collisions(benchmark::State& state)
{
  const int n = int(state.range(0));
  double depth = 0;
  for (auto _ : state) {
    HxGiCollisionDetector detector;
    detector.m_options = HxGiCollisionDetector::kRecordDistances | HxGiCollisionDetector::kKeepTesting;
    detector.initializeCalculations(kWorld, 2);
    const int64_t floor = addSurface(detector, 0, n), wall = addSurface(detector, 1, n);
    detector.addContainerToBeTested(wall);
    detector.processTrianglesIntoSpaceTree(wall, false);
    detector.detectCollisions(floor, kWorld);
    detector.getCollisionDistance(wall, depth);
    detector.finalizeCalculations();
  }
  // The sign is turned for display: a distance of -0.2 from the detector is shown as 0.2.
  state.counters["depth"] = -depth;
}

// Records one surface as 3d facets and returns the metafile, with its extents in the box argument.
// The facet marker is set before the triangles and reset before building ends; the extents are
// read only after that, from the finished definition.
HxSmartPtr<HxSrVisMetafileContainer> surfaceMetafile(int surface, int n, HxGeExtents3d& box)
{
  HxSmartPtr<HxSrVisMetafileBuilder> b = HxSrVisMetafileBuilder::createObject();
  b->beginMetafileBuilding(nullptr, 0, 0, false);
  b->setGeometryMarker(kGeomType3dFacets);
  forEachSurfaceTriangle(surface, n, [&](const HxGePoint3d& p, const HxGePoint3d& q, const HxGePoint3d& r) {
    const HxGePoint3d t[3] = {p, q, r};
    b->wcsGeometry()->triangle(3, t, HxSrVisGeometryDraw::kTriangles);
  });
  b->setGeometryMarker(kGeomTypeUnspecified);
  HxSrVisMetafileDef def;
  b->endMetafileBuilding(def, true);
  box = def.extents;
  return def.metafile;
}

void metafileIntersections(benchmark::State& state)
{
  const int n = int(state.range(0));
  HxGeExtents3d floorBox, wallBox;
  // Both metafiles are built before the loop, so their construction stays out of the measured time
  // and the passes share them.
  const auto floor = surfaceMetafile(0, n, floorBox), wall = surfaceMetafile(1, n, wallBox);
  HxGeExtents3d all = floorBox;
  all.addExt(wallBox);
  // Two triangles per cell: 200 cells a side give 2 * 200 * 200 = 80,000. The cast comes before
  // the products by n, so they are computed in 64 bits.
  const int64_t triangles = 2 * int64_t(n) * n;
  bool found = false;
  for (auto _ : state) {
    HxSrRndSgIntersectionsCalculator calc;
    calc.initializeCalculations(all, 2);
    calc.prepareComputeIntersections(floor.get(), floorBox, triangles, wall.get(), wallBox, triangles);
    calc.computeIntersections(floor.get(), floorBox);
    HxSrVisMetafileDef def;
    found = calc.getIntersections(wall.get(), def);
    calc.intermediatefinalizeCalculations();
    calc.finalizeCalculations();
  }
  state.counters["found"] = found;
}

} // namespace

// 25, 100 and 200 cells a side: 1,250, 20,000 and 80,000 triangles per surface.
BENCHMARK(engineIntersections)->Arg(25)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(collisions)->Arg(25)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(metafileIntersections)->Arg(25)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
