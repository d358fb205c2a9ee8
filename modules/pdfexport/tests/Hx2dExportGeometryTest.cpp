/*
 * Checks which device operation a drawing call of Hx2dExportGeometry ends in, and with what
 * points, arc or colour. A recording subclass reports the type bits a test gives it and appends
 * the device calls it receives to a list, in order. The tests but the last are tables: a row draws
 * on a fresh recorder, and the list is then compared with the expected operations and their data.
 * The last test uses a device that overrides no output at all, to see the missing operations
 * reported as errors.
 */
#include "export/Hx2dExportGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/HxError.h"

using SX_PDF_2D_EXPORT::Hx2dExportGeometry;

namespace {
// One device call as recorded. What an operation does not pass keeps its default, so a circle has
// no points and a polyline has colour 0. The constructor's defaults let the recorder write short
// braced lists such as name and points.
struct Call
{
  std::string op;
  std::vector<HxGePoint2d> points;
  HxGeEllipArc3d arc;
  unsigned color = 0;
  int faceListSize = 0;
  Call(std::string name, std::vector<HxGePoint2d> drawn = {}, HxGeEllipArc3d drawnArc = {}, unsigned drawnColor = 0,
       int drawnFaceListSize = 0)
      : op(std::move(name)), points(std::move(drawn)), arc(drawnArc), color(drawnColor), faceListSize(drawnFaceListSize)
  {}
};

// A device of a given type that keeps what reaches its device output.
class RecordingGeometry : public Hx2dExportGeometry
{
public:
  explicit RecordingGeometry(uint32_t type) : m_type(type) {}
  uint32_t getDeviceType() const override { return m_type; }
  // The points are copied into the record, so it stays valid whatever the caller does with its
  // buffer after the call.
  void dc_polyline(unsigned n, const HxGePoint2d* p) override { calls.push_back({"polyline", {p, p + n}}); }
  void dc_polygon(unsigned n, const HxGePoint2d* p) override { calls.push_back({"polygon", {p, p + n}}); }
  void dc_circle(const HxGeEllipArc3d& arc) override { calls.push_back({"circle", {}, arc}); }
  void dc_ellipse(const HxGeEllipArc3d& arc) override { calls.push_back({"ellipse", {}, arc}); }
  // Of a shaded triangle only the length of its face list is kept, which is enough to tell that it
  // came as a single triangle.
  void dc_gouraud_polytriangle(const HxGePoint3d*, int faceListSize, const int*, const HxCmEntityColor*) override
  {
    calls.push_back({"gouraud", {}, {}, 0, faceListSize});
  }
  // The colour arrives as a plain word and is compared with HxCmEntityColor::word().
  void dc_color(unsigned color) override { calls.push_back({"color", {}, {}, color}); }

  std::vector<std::string> ops() const
  {
    std::vector<std::string> names;
    for (const Call& call : calls)
      names.push_back(call.op);
    return names;
  }
  std::vector<Call> calls;

private:
  uint32_t m_type;
};

const HxGeVector3d kZ(0, 0, 1);
// Off the origin and with x different from y, so that a lost centre or swapped coordinates would
// show in the results.
const HxGePoint3d kCenter(3, 4, 0);
using Ops = std::vector<std::string>;

TEST(Hx2dExportGeometry, CurvesReachTheDeviceOutputThatItsTypeAllows)
{
  // The type is a set of bits. When a device draws both circles and ellipses, a circle goes out as
  // a circle; with ellipses alone it goes out as an ellipse.
  const uint32_t tessellate = Hx2dExportGeometry::kTessellateCurves;
  const uint32_t circles = Hx2dExportGeometry::kDrawsCircles;
  const uint32_t ellipses = Hx2dExportGeometry::kDrawsEllipses;
  // Type 0 drops a proper circle altogether, yet degenerate curves, xlines and rays arrive as
  // polylines without the tessellation bit. Three points on one line define no circle and also end
  // as a polyline. Equal, perpendicular axes over a whole turn count as a circle even when they
  // come through ellipArcProc.
  const struct
  {
    const char* name;
    uint32_t type;
    // The rows hold generic lambdas, so that each can call a different drawing method with its own
    // arguments.
    std::function<void(Hx2dExportGeometry&)> draw;
    // The operations expected, in order; an empty list means that nothing may reach the device.
    Ops ops;
  } cases[] = {
      {"circle to dc_circle", circles | ellipses, [](auto& g) { g.circleProc(kCenter, 2.0, kZ, nullptr); }, {"circle"}},
      {"circle to dc_ellipse", ellipses, [](auto& g) { g.circleProc(kCenter, 2.0, kZ, nullptr); }, {"ellipse"}},
      {"circle tessellated", tessellate, [](auto& g) { g.circleProc(kCenter, 2.0, kZ, nullptr); }, {"polyline"}},
      {"circle nowhere", 0, [](auto& g) { g.circleProc(kCenter, 2.0, kZ, nullptr); }, {}},
      {"zero radius circle", circles, [](auto& g) { g.circleProc(kCenter, 0.0, kZ, nullptr); }, {"polyline"}},
      {"three-point circle",
       circles,
       [](auto& g) { g.circleProc(HxGePoint3d(1, 0, 0), HxGePoint3d(0, 1, 0), HxGePoint3d(-1, 0, 0), nullptr); },
       {"circle"}},
      {"collinear three-point circle",
       circles,
       [](auto& g) { g.circleProc(HxGePoint3d(0, 0, 0), HxGePoint3d(1, 0, 0), HxGePoint3d(2, 0, 0), nullptr); },
       {"polyline"}},
      {"arc to dc_ellipse",
       ellipses,
       [](auto& g) { g.circularArcProc(kCenter, 1.0, kZ, HxGeVector3d(1, 0, 0), 1.0, g.kOpenArc, nullptr); },
       {"ellipse"}},
      {"arc tessellated",
       tessellate,
       [](auto& g) { g.circularArcProc(kCenter, 1.0, kZ, HxGeVector3d(1, 0, 0), 1.0, g.kOpenArc, nullptr); },
       {"polyline"}},
      {"elliptic arc",
       ellipses,
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(2, 0, 0), HxGeVector3d(0, 1, 0), 0.0, 1.0); },
       {"ellipse"}},
      {"closed circular elliptic arc is a circle",
       circles | ellipses,
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(2, 0, 0), HxGeVector3d(0, 2, 0), 0.0, 2 * M_PI); },
       {"circle"}},
      {"ellipse with a zero radius",
       ellipses,
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(2, 0, 0), HxGeVector3d(0, 0, 0), 0.0, 1.0); },
       {"polyline"}},
      {"skewed axes are tessellated",
       ellipses | tessellate,
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(2, 0, 0), HxGeVector3d(0.5, 1, 0), 0.0, 1.0); },
       {"polyline"}},
      {"xline", 0, [](auto& g) { g.xlineProc(kCenter, HxGePoint3d(9, 9, 0)); }, {"polyline"}},
      {"ray", 0, [](auto& g) { g.rayProc(kCenter, HxGePoint3d(9, 9, 0)); }, {"polyline"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each row, as the list of calls is never cleared.
    RecordingGeometry geometry(c.type);
    c.draw(geometry);
    EXPECT_EQ(geometry.ops(), c.ops);
  }
}

// A curve without extent must still leave a mark, so it becomes a line whose two ends coincide.
TEST(Hx2dExportGeometry, DegenerateCurvesBecomeTwoPointPolylines)
{
  const struct
  {
    const char* name;
    std::function<void(Hx2dExportGeometry&)> draw;
    // Where both ends must lie. Curves with a zero radius collapse to the centre, (3, 4), even if
    // the other axis is 5 long. The arc without sweep lies at its start: radius 2 along +y from
    // the centre gives (3, 6).
    HxGePoint2d at;
  } cases[] = {
      {"zero radius circle", [](auto& g) { g.circleProc(kCenter, 0.0, kZ, nullptr); }, {3, 4}},
      {"zero radius arc",
       [](auto& g) { g.circularArcProc(kCenter, 0.0, kZ, HxGeVector3d(1, 0, 0), 1.0, g.kOpenArc, nullptr); },
       {3, 4}},
      {"zero sweep arc",
       [](auto& g) { g.circularArcProc(kCenter, 2.0, kZ, HxGeVector3d(0, 1, 0), 0.0, g.kOpenArc, nullptr); },
       {3, 6}},
      {"ellipse with a zero minor radius",
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(5, 0, 0), HxGeVector3d(0, 0, 0), 0.0, 1.0); },
       {3, 4}},
      {"ellipse with a zero major radius",
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(0, 0, 0), HxGeVector3d(0, 5, 0), 0.0, 1.0); },
       {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The device can draw circles and ellipses here, so a polyline shows that the degenerate case
    // is caught before the type is asked.
    RecordingGeometry geometry(Hx2dExportGeometry::kDrawsCircles | Hx2dExportGeometry::kDrawsEllipses);
    c.draw(geometry);
    // Asserted rather than expected, because the first call is indexed right after.
    ASSERT_EQ(geometry.ops(), Ops{"polyline"});
    ASSERT_EQ(geometry.calls[0].points.size(), 2u);
    for (const HxGePoint2d& p : geometry.calls[0].points) {
      EXPECT_NEAR(p.x, c.at.x, 1e-12);
      EXPECT_NEAR(p.y, c.at.y, 1e-12);
    }
  }
}

TEST(Hx2dExportGeometry, ArcSweepsAndDirectionsReachTheEllipseAsDrawn)
{
  const struct
  {
    const char* name;
    std::function<void(Hx2dExportGeometry&)> draw;
    double sweep;    // end - start as drawn
    HxGePoint3d end; // the point the drawn arc ends at, seen counter-clockwise
  } cases[] = {
      {"nearly a full turn is one",
       [](auto& g) {
         // The sweep is 1e-11 short of a full turn while the check below allows 1e-12, so the row
         // passes only if the sweep is rounded up to the whole turn.
         g.circularArcProc(kCenter, 1.0, kZ, HxGeVector3d(1, 0, 0), 2 * M_PI - 1e-11, g.kOpenArc, nullptr);
       },
       2 * M_PI,
       {4, 4, 0}},
      {"a clockwise quarter stays clockwise",
       [](auto& g) { g.circularArcProc(kCenter, 1.0, kZ, HxGeVector3d(1, 0, 0), -M_PI / 2, g.kOpenArc, nullptr); },
       -M_PI / 2,
       {3, 3, 0}},
      {"whole turns of the sweep are kept",
       [](auto& g) {
         // The end point is the same as that of a plain quarter turn, so it is the sweep that
         // tells whether the two whole turns survived.
         g.circularArcProc(kCenter, 1.0, kZ, HxGeVector3d(1, 0, 0), 4 * M_PI + M_PI / 2, g.kOpenArc, nullptr);
       },
       4 * M_PI + M_PI / 2,
       {3, 5, 0}},
      {"an arc about -z is turned over",
       [](auto& g) {
         // About -z a quarter turn from +x runs from (4, 4) to (3, 3), clockwise as seen from
         // above. Turned over, the same arc runs counter-clockwise and ends where it used to
         // start, at (4, 4). The ellipse in the next row likewise ends at its old start, (5, 4).
         g.circularArcProc(kCenter, 1.0, HxGeVector3d(0, 0, -1), HxGeVector3d(1, 0, 0), M_PI / 2, g.kOpenArc, nullptr);
       },
       M_PI / 2,
       {4, 4, 0}},
      {"an ellipse about -z is turned over",
       [](auto& g) { g.ellipArcProc(kCenter, HxGeVector3d(2, 0, 0), HxGeVector3d(0, -1, 0), 0.0, M_PI / 2); },
       M_PI / 2,
       {5, 4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the circle bit even a full circular turn arrives as an ellipse, so one expected
    // operation serves all rows.
    RecordingGeometry geometry(Hx2dExportGeometry::kDrawsEllipses);
    c.draw(geometry);
    ASSERT_EQ(geometry.ops(), Ops{"ellipse"});
    const HxGeEllipArc3d& arc = geometry.calls[0].arc;
    // The drawn arc faces up in every row, including those that were given about -z.
    EXPECT_GT(arc.normal().z, 0.0);
    EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-12);
    EXPECT_TRUE(arc.evalPoint(arc.endAng()).isEqualTo(c.end, HxGeTol(1e-9)));
  }
}

// An ellipse is drawn as one when squaring its axes leaves its extents where they were: a
// skew that moves its points but not its box within the tolerance still is, a visible one
// is tessellated.
TEST(Hx2dExportGeometry, EllipsesWithAxesOffSquareAreDrawnAsEllipsesOnlyWhileTheirExtentsStay)
{
  const struct
  {
    // The x part of the minor axis (skew, 1), beside a major axis of (2, 0). A skew of 0.3 makes
    // the half width the root of 4.09, about 2.022 instead of 2, which is more than the deviation
    // of 0.01 set below; 1e-6 changes it by far less.
    double skew;
    const char* drawnAs;
  } cases[] = {{0.0, "ellipse"}, {1e-6, "ellipse"}, {0.3, "polyline"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skew);
    RecordingGeometry geometry(Hx2dExportGeometry::kDrawsEllipses);
    geometry.setDeviation(0.01);
    geometry.ellipArcProc(kCenter, HxGeVector3d(2, 0, 0), HxGeVector3d(c.skew, 1, 0), 0.0, 2 * M_PI);
    // A tessellated ellipse may come in more than one call, so the first one is compared, and it
    // has to exist.
    ASSERT_FALSE(geometry.calls.empty());
    EXPECT_EQ(geometry.calls[0].op, c.drawnAs);
  }
}

TEST(Hx2dExportGeometry, FilledPolygonsAndTrianglesReachTheDeviceAsFilledAreas)
{
  const HxGePoint3d square[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  const HxCmEntityColor colors[] = {HxCmEntityColor(255, 0, 0), HxCmEntityColor(0, 255, 0), HxCmEntityColor(0, 0, 255),
                                    HxCmEntityColor(9, 9, 9)};
  // A face list starts with the number of vertices, followed by their indices: one face of four
  // corners, which the shell draws as two triangles.
  const int face[] = {4, 0, 1, 2, 3};
  const HxCmEntityColor red(255, 0, 0), blue(0, 0, 255);
  const struct
  {
    const char* name;
    uint32_t type;
    bool fill;
    // With the secondary fill flag the area is filled in the secondary colour and then outlined in
    // the main one, so two colour changes appear in the list. A device that never outlines gets
    // neither the outline nor the colour changes.
    uint32_t drawFlags;
    bool vertexColors;
    std::function<void(Hx2dExportGeometry&, const HxGiVertexData*)> draw;
    Ops ops;
    // The number of points of each operation, 0 for those recorded without points. An outline of
    // the square has 5, as the first corner is repeated to close it; a polygon closes by itself
    // and has 4.
    std::vector<std::size_t> pointCounts;
  } cases[] = {
      {"outline without fill",
       0,
       false,
       0,
       false,
       [&](auto& g, auto*) { g.polygonProc(4, square, &kZ, nullptr); },
       {"polyline"},
       {5}},
      {"filled", 0, true, 0, false, [&](auto& g, auto*) { g.polygonProc(4, square, &kZ, nullptr); }, {"polygon"}, {4}},
      {"secondary fill and main outline",
       0,
       true,
       HxGiSubEntityTraits::kDrawSecondaryFill,
       false,
       [&](auto& g, auto*) { g.polygonProc(4, square, &kZ, nullptr); },
       {"color", "polygon", "color", "polyline"},
       {0, 4, 0, 5}},
      {"device that never outlines",
       Hx2dExportGeometry::kNoPolygonOutline,
       true,
       HxGiSubEntityTraits::kDrawSecondaryFill,
       false,
       [&](auto& g, auto*) { g.polygonProc(4, square, &kZ, nullptr); },
       {"polygon"},
       {4}},
      {"shell triangles",
       0,
       true,
       0,
       false,
       [&](auto& g, auto* data) { g.shellProc(4, square, 5, face, nullptr, nullptr, data); },
       {"polygon", "polygon"},
       {3, 3}},
      {"shell triangles with vertex colours",
       0,
       true,
       0,
       true,
       [&](auto& g, auto* data) { g.shellProc(4, square, 5, face, nullptr, nullptr, data); },
       {"gouraud", "gouraud"},
       {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingGeometry geometry(c.type);
    geometry.setFillMode(c.fill);
    HxGiSubEntityTraitsData traits;
    traits.trueColor = red;
    traits.secondaryColor = blue;
    traits.drawFlags = c.drawFlags;
    // The traits have to be handed over before drawing, since the colours and the fill flag are
    // taken from them.
    geometry.onTraitsModified(traits);
    HxGiVertexData vertexData;
    // Without colours at the vertices the same shell comes out as plain polygons.
    if (c.vertexColors)
      vertexData.setTrueColors(colors);
    c.draw(geometry, &vertexData);
    ASSERT_EQ(geometry.ops(), c.ops);
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
      EXPECT_EQ(geometry.calls[i].points.size(), c.pointCounts[i]) << i;
      if (c.ops[i] == "gouraud") {
        // One triangle's face list is its count, 3, followed by three indices.
        EXPECT_EQ(geometry.calls[i].faceListSize, 4);
      }
    }
    // Of the rows only the one with secondary fill and outline has four operations, which puts its
    // colour changes at 0 and 2.
    if (c.ops.size() == 4) {
      EXPECT_EQ(geometry.calls[0].color, blue.word()) << "filled in the secondary colour";
      EXPECT_EQ(geometry.calls[2].color, red.word()) << "outlined in the main colour";
    }
  }
}

TEST(Hx2dExportGeometry, DeviceOutputThatIsNotDerivedThrows)
{
  // A device that overrides nothing: every dc_ operation reports that it is not there.
  struct BareGeometry : Hx2dExportGeometry
  {
    // Claiming circles makes circleProc go on to dc_circle, which then throws; with type 0 the
    // circle would be dropped without an error.
    uint32_t getDeviceType() const override { return kDrawsCircles; }
  } geometry;
  const HxGePoint3d points[] = {{0, 0, 0}, {1, 1, 0}};
  EXPECT_THROW(geometry.polylineOut(2, points), HxError);
  EXPECT_THROW(geometry.circleProc(kCenter, 1.0, kZ, nullptr), HxError);
  EXPECT_THROW(geometry.dc_color(0), HxError);
  EXPECT_THROW(geometry.dc_layer(0, HxString()), HxError);
  EXPECT_THROW(geometry.dc_popClip(), HxError);
  EXPECT_NO_THROW(geometry.polylineOut(0, points)) << "an empty polyline draws nothing";
}
} // namespace
