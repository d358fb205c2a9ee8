// World-coordinate drawing, the triangulator and coordinate conversion, checked by playing
// the written records back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisGeometryDrawCustomCS.h"
#include "geometry/HxSrVisMatrixMath.h"
#include "geometry/HxSrVisTriangulator.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

// Each primitive is kept as its own list of points, so tests can check counts, vertex order and
// exact positions. Transforms are ignored: the points are recorded just as playback hands them
// over.
struct Drawn : HxSrVisMetafilePlaybackCallback
{
  std::vector<std::vector<HxGePoint3d>> triangles, lines, points;
  bool metafilePlayMetafile(std::uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafilePointProc(const HxGePoint3d* p) override { return add(points, p, 1); }
  bool metafileLineProc(const HxGePoint3d* p) override { return add(lines, p, 2); }
  bool metafileTriangleProc(const HxGePoint3d* p) override { return add(triangles, p, 3); }
  // The points are copied because the results are read after the playback that supplied the
  // pointer is gone.
  static bool add(std::vector<std::vector<HxGePoint3d>>& into, const HxGePoint3d* p, int n)
  {
    into.emplace_back(p, p + n);
    return true;
  }
};

// A writer over a container and a world drawing object, played back on demand.
struct DrawFixture
{
  // The order of these members matters for destruction: the drawing object goes first, then the
  // extents, the writer and the container it was created with.
  HxSrVisMetafileContainer container;
  HxSrVisMetafileWriter writer;
  HxGeExtents3d extents;
  HxSmartPtr<HxSrVisGeometryDraw> draw;

  DrawFixture()
  {
    // Writing has to be open before the drawing object is used, since its calls add records
    // through this writer.
    writer.beginWriting(&container, false);
    draw = HxSrVisGeometryDrawWCS::createObject(&container, &writer, &extents, true);
  }
  // This closes the writing before playing, so call it once per fixture and after the last drawing
  // call. A failed playback is reported as a test failure, but what was collected up to then is
  // still returned.
  Drawn play()
  {
    writer.completeWriting(false);
    Drawn drawn;
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&drawn);
    EXPECT_TRUE(playback.play(&container, false, false));
    return drawn;
  }
};

// The corners run counter-clockwise about +Z, starting at (r, 0, 0), and the first one is not
// repeated at the end.
std::vector<HxGePoint3d> regular(int n, double r = 1.0)
{
  std::vector<HxGePoint3d> p;
  for (int i = 0; i < n; ++i)
    p.emplace_back(r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n), 0);
  return p;
}

// The search ignores the position within the triangle and compares with isEqualTo rather than
// exactly, because the triangulator may start a triangle at a different corner.
bool containsPoint(const std::vector<HxGePoint3d>& triangle, const HxGePoint3d& p)
{
  for (const auto& q : triangle)
    if (q.isEqualTo(p))
      return true;
  return false;
}

TEST(Triangulator, ConvexPentagonGivesThreeClockwiseTrianglesAroundPointZero)
{
  DrawFixture f;
  const auto pentagon = regular(5);
  f.draw->polygon(5, pentagon.data());
  const Drawn drawn = f.play();
  // An outline of n corners is cut into n - 2 triangles, here 5 - 2 = 3.
  ASSERT_EQ(drawn.triangles.size(), 3u);
  for (const auto& t : drawn.triangles) {
    EXPECT_TRUE(containsPoint(t, pentagon[0]));
    EXPECT_LT((t[1] - t[0]).crossProduct(t[2] - t[0]).z, 0.0); // written (c, b, a)
  }
}

TEST(Triangulator, OutlinesThatCannotBeClipped)
{
  const struct
  {
    std::vector<HxGePoint3d> outline;
    // This is the corner count less 2, once points that add no corner are left out. The second
    // outline has six points, of which one is repeated and one lies on a straight edge; four
    // remain and give 2 triangles. The concave outline keeps all five and gives 3.
    std::size_t triangles;
  } cases[] = {
      // clockwise around its own Newell normal is impossible; reversed against +Z below
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, 0},                    // collinear
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.5, 0}}, 2},       // repeated and collinear points
      {{{0, 0, 0}, {0.01, 0, 0}, {0.02, 0.001, 0}, {0.01, 0.01, 0}, {0, 0.01, 0}}, 0}, // too small
      {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}}, 3},                    // concave
  };
  // A new fixture for each outline keeps the triangles of one case out of the count of the next.
  for (const auto& c : cases) {
    DrawFixture f;
    f.draw->polygon(std::uint32_t(c.outline.size()), c.outline.data());
    EXPECT_EQ(f.play().triangles.size(), c.triangles);
  }

  // Against the given normal every corner is reflex: nothing is written.
  HxSrVisMetafileContainer container;
  HxSrVisMetafileWriter writer;
  writer.beginWriting(&container, false);
  // The triangulator is called directly here so that the test can choose the normal itself; the
  // polygon call above takes just the points. The entry taken here has to be given back with
  // releasePackEntry once the triangulator is done.
  auto* entry = writer.getPackEntry(0x10002, nullptr, kWrFindOrCreateEntry);
  HxSrVisTriangulator triangulator;
  // These corners turn counter-clockwise about +Z. Seen along the given (0, 0, -1) they all turn
  // the wrong way, so no corner can be cut off and the count returned is 0.
  const auto pentagon = regular(5);
  EXPECT_EQ(
      triangulator.triangulate(entry, &writer, pentagon.data(), HxGeVector3d(0, 0, -1), 5, HxSrVisVertexData(), false),
      0u);
  writer.releasePackEntry(entry);
}

TEST(GeometryDraw, ShortPrimitivesFallBack)
{
  DrawFixture f;
  const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  f.draw->polyline(1, p, HxSrVisGeometryDraw::kLineStrip);                              // a point
  f.draw->triangle(2, p, HxSrVisGeometryDraw::kTriangles);                              // a line
  f.draw->polygon(4, p);                                                                // convex: fan 0-1-2, 0-2-3
  f.draw->arc(HxGePoint3d(), 1, HxGeVector3d(0, 0, 1), 0, HxGeVector3d(1, 0, 0), 0, 1); // nothing
  f.draw->circle(HxGePoint3d(), 1, HxGeVector3d(0, 0, 1), 0);                           // nothing
  const Drawn drawn = f.play();
  EXPECT_EQ(drawn.points.size(), 1u);
  // The single line comes from the two-point triangle call. The arc and the circle, asked for with
  // zero segments, must add none.
  EXPECT_EQ(drawn.lines.size(), 1u);
  ASSERT_EQ(drawn.triangles.size(), 2u);
  for (const auto& t : drawn.triangles) {
    // Points 0 and 2 are the ends of the diagonal that both triangles of the fan share.
    EXPECT_TRUE(containsPoint(t, p[0]));
    EXPECT_TRUE(containsPoint(t, p[2]));
  }

  HxSrVisMetafileWriter writer;
  HxSrVisMetafileContainer container;
  writer.beginWriting(&container, false);
  // With no container the object can still write lines through the writer, but polypoint draws
  // nothing. The extents are null as well, and the last argument, which the fixture passes as
  // true, is false here.
  auto noContainer = HxSrVisGeometryDrawWCS::createObject(nullptr, &writer, nullptr, false);
  noContainer->polypoint(1, p); // needs a container
  noContainer->polyline(2, p, HxSrVisGeometryDraw::kLineStrip);
  writer.completeWriting(false);
  Drawn only;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&only);
  playback.play(&container, false, false);
  EXPECT_TRUE(only.points.empty());
  EXPECT_EQ(only.lines.size(), 1u);
}

TEST(GeometryDraw, ArcsAndCircles)
{
  const auto arc =
      HxSrVisGeometryDrawWCS::arcPoints(HxGePoint3d(), 2.0, HxGeVector3d(0, 0, 1), 2, HxGeVector3d(1, 0, 0), 0, M_PI);
  // Two segments need three points, both ends included.
  ASSERT_EQ(arc.size(), 3u);
  // The middle point is a quarter turn from the start. (1, 0, 0) x (0, 0, 1) is (0, -1, 0), and
  // the radius 2 stretches it to (0, -2, 0). Crossing in the other order would give +2.
  EXPECT_TRUE(arc[1].isEqualTo(HxGePoint3d(0, -2, 0))); // S x N turns toward -Y
  const auto circle = HxSrVisGeometryDrawWCS::circlePoints(HxGePoint3d(1, 1, 1), 1.0, HxGeVector3d(0, 0, 1), 8);
  // Eight segments give nine points, because the first is repeated at the end to close the circle.
  ASSERT_EQ(circle.size(), 9u);
  EXPECT_TRUE(circle[8].isEqualTo(circle[0]));
  const auto tilted = HxSrVisGeometryDrawWCS::circlePoints(HxGePoint3d(), 1.0, HxGeVector3d(1, 0, 0), 8);
  for (const auto& p : tilted)
    EXPECT_NEAR(p.x, 0.0, 1e-12); // in the plane of its normal
}

TEST(GeometryDraw, IndexedModeChecksItsEnabledArrays)
{
  DrawFixture f;
  const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0.5, 0}};
  const HxSrVisColorRGBA colors[5] = {};
  const HxGeVector3d normals[5] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  const double depths[5] = {};
  const std::int32_t tri[] = {0, 1, 2};
  // The indexes visit the vertices in outline order: (0,0), (1,0), (2,0.5), (1,1), (0,1). Taken in
  // array order the same vertices would cross over themselves.
  const std::int32_t pentagon[] = {0, 1, 4, 3, 2};
  f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles); // not in indexed mode
  // The data holds colours, primary normals and depths. The flags passed with the draws below are
  // bits of the enabled-array set: 1 for colours, 2 for primary normals, 4 for secondary normals.
  // A draw is refused when it asks for an array that is not enabled.
  HxSrVisVertexData data(colors, HxSrVisColorRGBA::ColorRep(0), normals, nullptr, nullptr, depths);
  f.draw->beginIndexedMode(5, p, data);
  f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles, 3); // colours and normals
  f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles, 4); // secondary normals: refused
  // Asking for fewer arrays narrows the set for the rest of the mode: from colours and normals to
  // colours here, then to nothing by the polygon, which passes no flags. That is why the same
  // call, repeated after the polygon, is refused. The order of these calls is therefore part of
  // the test.
  f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles, 1); // narrower: drawn
  f.draw->indexedPolygon(5, pentagon);                                 // three triangles
  f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles, 1); // the set is now empty
  f.draw->endIndexedMode();
  f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles); // mode ended
  // One triangle with flags 3, one with flags 1 and three from the pentagon make 5. The calls
  // before the mode, after it and with arrays not enabled add none.
  EXPECT_EQ(f.play().triangles.size(), 5u);
}

// The areas are added without regard to winding, so triangles that overlap or reach outside the
// outline make the sum too large instead of cancelling out.
double area(const std::vector<std::vector<HxGePoint3d>>& triangles)
{
  double sum = 0;
  for (const auto& t : triangles)
    sum += 0.5 * (t[1] - t[0]).crossProduct(t[2] - t[0]).length();
  return sum;
}

TEST(GeometryDraw, ConcaveQuadrilateralsCoverTheirOwnArea)
{
  // A(0,0) B(2,0) C(2,2) D(1,0.5): area 1.5, where the fan around A would cover 2.5.
  const HxGePoint3d quad[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0.5, 0}};
  const HxGeVector3d normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  const HxSrVisVertexData withNormals(nullptr, HxSrVisColorRGBA::ColorRep(0), normals, nullptr, nullptr, nullptr);
  const std::int32_t indexes[] = {0, 1, 2, 3};
  const struct
  {
    const char* form;
    // The lambdas refer to the arrays above by reference, so those must stay alive until the loop
    // below has run. The three forms are separate ways into polygon drawing, and each has to
    // handle the concave corner.
    std::function<void(HxSrVisGeometryDraw&)> draw;
  } forms[] = {
      {"points", [&](HxSrVisGeometryDraw& d) { d.polygon(4, quad); }},
      {"vertex data", [&](HxSrVisGeometryDraw& d) { d.polygon(4, quad, withNormals); }},
      {"indexed",
       [&](HxSrVisGeometryDraw& d) {
         d.beginIndexedMode(4, quad, HxSrVisVertexData());
         d.indexedPolygon(4, indexes);
         d.endIndexedMode();
       }},
  };
  for (const auto& form : forms) {
    DrawFixture f;
    form.draw(*f.draw);
    const Drawn drawn = f.play();
    EXPECT_EQ(drawn.triangles.size(), 2u) << form.form;
    // The count alone cannot tell a right split from a wrong one, since both give two triangles.
    // Cutting along B-D gives 0.5 + 1 = 1.5, while the fan along A-C gives 2 + 0.5 = 2.5.
    EXPECT_NEAR(area(drawn.triangles), 1.5, 1e-12) << form.form;
  }
}

TEST(GeometryDraw, IndexedQuadIsAFanOfItsIndexes)
{
  DrawFixture f;
  const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const std::int32_t quad[] = {0, 1, 3, 2};
  f.draw->beginIndexedMode(4, p, HxSrVisVertexData());
  f.draw->indexedPolygon(4, quad);
  f.draw->endIndexedMode();
  const Drawn drawn = f.play();
  ASSERT_EQ(drawn.triangles.size(), 2u);
  for (const auto& t : drawn.triangles) {
    // The fan follows positions in the index list, not vertex numbers. The list 0, 1, 3, 2 gives
    // triangles 0-1-3 and 0-3-2, so the shared diagonal runs from p[0] to p[3].
    EXPECT_TRUE(containsPoint(t, p[0]));
    EXPECT_TRUE(containsPoint(t, p[3]));
  }
}

// Each indexed mode brings its own vertex array, though its primitives share the pack entry
// of the mode before: its indexes address its own vertices, never the earlier ones.
TEST(GeometryDraw, EachIndexedModeDrawsItsOwnVertices)
{
  const HxGeVector3d up[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  const std::int32_t tri[] = {0, 1, 2};
  const struct
  {
    const char* form;
    HxSrVisVertexData data;
    // The value 2 is the bit for primary normals, which the second form supplies; the first form
    // has no arrays and asks for none.
    std::uint8_t flags;
  } forms[] = {
      {"points only", HxSrVisVertexData(), 0},
      {"with normals", HxSrVisVertexData(nullptr, HxSrVisColorRGBA::ColorRep(0), up, nullptr, nullptr, nullptr), 2}};
  for (const auto& form : forms)
    for (const int modes : {2, 3}) {
      DrawFixture f;
      std::vector<std::vector<HxGePoint3d>> given;
      for (int m = 0; m < modes; ++m) {
        // Each mode's triangle is shifted by 10 in x, so no two modes have a vertex in common. A
        // draw that picked up vertices of the first mode would show up at x = 0.
        given.push_back({{10.0 * m, 0, 0}, {10.0 * m + 1, 0, 0}, {10.0 * m, 1, 0}});
        // The pointer leads into the inner vector's own storage. Later growth of the outer list
        // moves the inner vectors without moving their points.
        f.draw->beginIndexedMode(3, given.back().data(), form.data);
        f.draw->indexedTriangle(3, tri, HxSrVisGeometryDraw::kTriangles, form.flags);
        f.draw->endIndexedMode();
      }
      const Drawn drawn = f.play();
      // This check has to stop the test on failure, because the loop below uses positions in given
      // to index the drawn triangles.
      ASSERT_EQ(drawn.triangles.size(), given.size()) << form.form << ", " << modes;
      for (std::size_t m = 0; m < given.size(); ++m)
        EXPECT_EQ(drawn.triangles[m], given[m]) << form.form << ", mode " << m << " of " << modes;
    }
}

TEST(CustomCS, ConvertsOnceAndRenormalisesScaledNormals)
{
  DrawFixture f;
  // Source and target are both world coordinates and there is no camera, so the conversion is the
  // identity. Results are passed on to the fixture's own drawing object.
  auto scaled = HxSrVisGeometryDrawCustomCS::createObject(&f.container, &f.writer, &f.extents, nullptr,
                                                          HxSrVisGeometryDrawCustomCS::kWorldCS,
                                                          HxSrVisGeometryDrawCustomCS::kWorldCS, f.draw.get(), false);
  auto* custom = static_cast<HxSrVisGeometryDrawCustomCS*>(scaled.get());
  EXPECT_TRUE(custom->matrix().isIdentity());
  // Both normals have length 3 on purpose, so that an unwanted normalisation would be visible.
  const HxGeVector3d normals[2] = {{0, 0, 3}, {3, 0, 0}};
  HxSrVisVertexData data;
  data.normals[0] = normals;
  const double depth[2] = {1, 2};
  data.depths = depth;
  const HxSrVisVertexData out = custom->transformVertexData(2, data);
  // The converted data carries no depths, even though the caller supplied them.
  EXPECT_EQ(out.depths, nullptr);
  EXPECT_EQ(out.normals[0][0].z, 3.0); // identity: length kept
  EXPECT_EQ(normals[0].z, 3.0);        // the caller's arrays are untouched

  const HxGePoint3d two[] = {{0, 0, 0}, {1, 0, 0}};
  // Two points are too few for a triangle, so the target receives a line instead, and it must
  // arrive there exactly once.
  scaled->triangle(2, two, HxSrVisGeometryDraw::kTriangles); // a line strip on the target
  const Drawn drawn = f.play();
  ASSERT_EQ(drawn.lines.size(), 1u);
  EXPECT_EQ(drawn.lines[0][1], HxGePoint3d(1, 0, 0));
}

using HxSrVisMatrixMath::scaling;

// A camera whose only non-identity matrix is the metafile matrix: world to metafile then
// converts by exactly that matrix, without the camera being updated.
struct MetafileCamera
{
  HxSrVisCamera camera;
  explicit MetafileCamera(const HxGeMatrix3d& metafile)
  {
    HxSrVisViewParamsDef def;
    def.matrices[HxSrVisCamera::kMetafile] = metafile;
    camera.setViewParams(def, false);
  }
};

TEST(CustomCS, CirclesTakeTheirRadiusAlongTheXAxisTurnedAboutTheNormal)
{
  const double r45 = std::sqrt(0.5);
  const struct
  {
    const char* name;
    HxGeMatrix3d matrix;
    HxGeVector3d normal;
    // A circle under uneven scaling would become an ellipse, but what is drawn is still a circle
    // of one radius. For the second case the turned vector (r45, 0.5, -0.5) scales to (1.414, 1.5,
    // -2.5), whose squares add up to 10.5, giving a radius of about 3.24.
    double radius; // of every drawn point around the converted centre
  } cases[] = {
      // Flat: the radius is measured along x (2), not y (3).
      {"flat", scaling(2, 3, 1), {0, 0, 1}, 2.0},
      // Normal square to x: x turned 45 degrees about it, (r45, 0.5, -0.5), scaled.
      {"tilted about x", scaling(2, 3, 5), {0, r45, r45}, std::sqrt(2.0 + 2.25 + 6.25)},
      // Normal along x: turned x would lie on the normal; the radius to the first point is taken.
      {"standing on x", scaling(2, 3, 5), {1, 0, 0}, 5.0},
      {"uniform", scaling(2, 2, 2), {0, 1, 1}, 2.0},
  };
  for (const auto& c : cases) {
    DrawFixture f;
    MetafileCamera camera(c.matrix);
    auto custom = HxSrVisGeometryDrawCustomCS::createObject(
        &f.container, &f.writer, &f.extents, &camera.camera, HxSrVisGeometryDrawCustomCS::kWorldCS,
        HxSrVisGeometryDrawCustomCS::kMetafileCS, f.draw.get(), false);
    custom->circle(HxGePoint3d(1, 1, 1), 1.0, c.normal, 8);
    // The centre is converted by the same matrix, for example to (2, 3, 1) in the flat case, and
    // distances are measured from there.
    const HxGePoint3d centre = c.matrix.transformPoint(HxGePoint3d(1, 1, 1));
    const Drawn drawn = f.play();
    ASSERT_EQ(drawn.lines.size(), 8u) << c.name;
    for (const auto& line : drawn.lines)
      for (const HxGePoint3d& p : line)
        EXPECT_NEAR(p.distanceTo(centre), c.radius, 1e-5) << c.name; // stored as floats
  }
}

TEST(CustomCS, ArcsUseTheConvertedStartVectorUnnormalised)
{
  DrawFixture f;
  MetafileCamera camera(scaling(2, 2, 2));
  auto custom = HxSrVisGeometryDrawCustomCS::createObject(
      &f.container, &f.writer, &f.extents, &camera.camera, HxSrVisGeometryDrawCustomCS::kWorldCS,
      HxSrVisGeometryDrawCustomCS::kMetafileCS, f.draw.get(), false);
  // The scaling enters twice: once through the radius, which goes from 1 to 2, and once through
  // the start vector, which becomes (2, 0, 0) and is not brought back to length 1.
  custom->arc(HxGePoint3d(), 1.0, HxGeVector3d(0, 0, 1), 2, HxGeVector3d(1, 0, 0), 0, M_PI / 2);
  const Drawn drawn = f.play();
  ASSERT_EQ(drawn.lines.size(), 2u);
  // Radius 2 along S' = (2, 0, 0): the arc starts at 4 on x.
  EXPECT_NEAR(drawn.lines[0][0].distanceTo(HxGePoint3d(4, 0, 0)), 0, 1e-9);
}

TEST(CustomCS, ConversionBuffersOnlyGrowAndAreFreedOnReset)
{
  HxSrVisGeometryDrawCustomCS::ArrayAllocator arrays;
  EXPECT_EQ(arrays.pointsCapacity(), 0u);
  HxGePoint3d* four = arrays.allocatePts(4);
  four[3] = HxGePoint3d(1, 2, 3);
  EXPECT_EQ(arrays.allocatePts(2), four); // large enough: the same buffer, contents kept
  EXPECT_EQ(four[3], HxGePoint3d(1, 2, 3));
  // Growing gives a new buffer and does not carry the contents over: element 3 held (1, 2, 3) and
  // is zero in the loop below. Pointers from earlier calls, such as four, must not be used from
  // here on.
  HxGePoint3d* eight = arrays.allocatePts(8);
  EXPECT_EQ(arrays.pointsCapacity(), 8u); // exactly the count asked
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(eight[i], HxGePoint3d()) << "a new buffer starts zero-filled, at " << i;
  const auto kind = HxSrVisVertexData::NormalsArrayType(1);
  // Every kind of normal has its own buffer, so growing this one leaves the capacity of kind 0 at
  // zero.
  arrays.allocateNormals(kind, 5);
  EXPECT_EQ(arrays.normalsCapacity(kind), 5u);
  EXPECT_EQ(arrays.normalsCapacity(HxSrVisVertexData::NormalsArrayType(0)), 0u);
  arrays.resetPts();
  EXPECT_EQ(arrays.pointsCapacity(), 0u);
  EXPECT_EQ(arrays.normalsCapacity(kind), 5u); // only the points went
  arrays.reset();
  EXPECT_EQ(arrays.normalsCapacity(kind), 0u);
}

TEST(CustomCS, OnePointIsConvertedOnceAndGrowsTheExtents)
{
  // A polyline of one point ends up as a point, so both ways in have to give the same result.
  // Converting twice on the way would give (4, 8, 12) instead of (2, 4, 6).
  for (const bool asPolyline : {false, true}) {
    DrawFixture f;
    MetafileCamera camera(scaling(2, 2, 2));
    // The box is separate from the fixture's extents, which belong to the target drawing object.
    // It therefore shows just what the converting object adds: the point before conversion, (1, 2,
    // 3).
    HxGeExtents3d box;
    auto custom = HxSrVisGeometryDrawCustomCS::createObject(
        &f.container, &f.writer, &box, &camera.camera, HxSrVisGeometryDrawCustomCS::kWorldCS,
        HxSrVisGeometryDrawCustomCS::kMetafileCS, f.draw.get(), true);
    const HxGePoint3d one[] = {{1, 2, 3}};
    if (asPolyline)
      custom->polyline(1, one, HxSrVisGeometryDraw::kLineStrip);
    else
      custom->polypoint(1, one);
    const Drawn drawn = f.play();
    ASSERT_EQ(drawn.points.size(), 1u) << asPolyline;
    EXPECT_EQ(drawn.points[0][0], HxGePoint3d(2, 4, 6)) << asPolyline;
    EXPECT_EQ(box.minPoint(), one[0]) << "extents grow with the caller's point";
    EXPECT_EQ(box.maxPoint(), one[0]);
  }
}

} // namespace
