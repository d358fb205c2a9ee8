// The content the export geometry writes for each primitive, compared operator by operator.
#include "export/PDF2dExportGeometry.h"
#include "export/PdfExportParamsHolder.h"

#include "ge/HxGeKnotVector.h"
#include "kit/HxError.h"
#include "pdftoolkit/PdfException.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

using namespace SX_PDF_2D_EXPORT;

namespace {
// A geometry with parameters and a text content but no device, so it has no palette for
// set_ColorIndex. Tests draw on it and compare the string that finish returns. The simplify switch
// chooses between two ways of writing: merged paths in whole units, or each primitive directly
// with its fractions.
struct GeometryFixture
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  SX_PDF::PDFContentText content;
  PDF2dExportGeometry geometry;

  explicit GeometryFixture(bool simplify)
  {
    // The flag is set or cleared explicitly, so a test does not depend on the default of the
    // parameters.
    if (simplify)
      holder.params().m_flags |= kSimplifyGeometry;
    else
      holder.params().m_flags &= ~uint32_t(kSimplifyGeometry);
    geometry.setParams(&holder);
    geometry.setContent(&content);
    // Started last, once the geometry has its parameters and a content to write to.
    geometry.StartOptimizator();
  }
  void polyline(std::vector<HxGePoint2d> points) { geometry.dc_polyline(unsigned(points.size()), points.data()); }
  void polygon(std::vector<HxGePoint2d> points) { geometry.dc_polygon(unsigned(points.size()), points.data()); }
  std::string finish()
  {
    // Writes out a path that is still held open for merging. Reading the content before this can
    // miss the end of the last polyline.
    geometry.StopOptimizator();
    return content.text();
  }
};

// A cubic without weights. It needs four more knots than points: 4 points take 8 knots, 6 points
// take 10.
HxGeNurbCurve2d cubicSpline(std::vector<HxGePoint2d> points, std::vector<double> knots)
{
  return HxGeNurbCurve2d(3, HxGeKnotVector(knots), points, std::vector<double>());
}

// One drawing, the way of writing it is tested with, and the exact operators expected.
struct ContentCase
{
  const char* name;
  bool simplify;
  std::function<void(GeometryFixture&)> draw;
  const char* expected;
};

// Among the operators, m starts a path, l and c add a line or a curve, re is a rectangle given by
// corner, width and height, and s closes and strokes. The operators q and Q save and restore the
// graphics state, w sets the line weight and J the cap.
const ContentCase kContentCases[] = {
    {"axis-aligned square is a rectangle", true,
     [](GeometryFixture& f) {
       // The corners span x 10 to 60 and y 10 to 50, which gives a width of 50 and a height of 40.
       // It makes no difference that the outline starts upwards.
       f.polyline({{10, 10}, {10, 50}, {60, 50}, {60, 10}, {10, 10}});
     },
     "10 10 50 40 re\nS\n"},
    {"closed diamond is closed with s", true,
     [](GeometryFixture& f) {
       // Closed, but its sides are slanted, so it cannot be a rectangle. The repeated first point
       // is left out because s draws the last side.
       f.polyline({{0, 10}, {10, 0}, {20, 10}, {10, 20}, {0, 10}});
     },
     "0 10 m\n10 0 l\n20 10 l\n10 20 l\ns\n"},
    {"collinear points are one segment", true,
     [](GeometryFixture& f) {
       // (50, 50) lies on the line between its neighbours and is dropped.
       f.polyline({{0, 0}, {50, 50}, {100, 100}});
     },
     "0 0 m\n100 100 l\nS\n"},
    {"points truncating to one are a dot", true,
     [](GeometryFixture& f) {
       // Both points truncate to (3, 4). A line of no length shows as a dot only with a round cap,
       // so the cap is set to 1 inside q and Q, where it cannot affect later lines.
       f.polyline({{3.2, 4.7}, {3.9, 4.1}});
     },
     "q\n1 J\n3 4 m\n3 4 l\nS\nQ\n"},
    {"closed outline of six points is closed with s", true,
     [](GeometryFixture& f) {
       f.polyline({{0, 0}, {20, 0}, {30, 15}, {20, 30}, {0, 30}, {-10, 15}, {0, 0}});
     },
     "0 0 m\n20 0 l\n30 15 l\n20 30 l\n0 30 l\n-10 15 l\ns\n"},
    {"white drawn first is written", true,
     [](GeometryFixture& f) {
       // A PDF page starts out in black, so white has to be written even when it is the first
       // colour.
       f.geometry.set_Color(0xFFFFFF);
       f.polyline({{0, 0}, {10, 0}});
     },
     "1 1 1 RG\n1 1 1 rg\n0 0 m\n10 0 l\nS\n"},
    {"white after a clip is written again", true,
     [](GeometryFixture& f) {
       f.geometry.set_Color(0xFFFFFF);
       const int counts[] = {3};
       f.geometry.dc_pushClip(1, counts, {{0, 0}, {100, 0}, {0, 100}});
       f.geometry.set_Color(0x0000FF);
       f.polyline({{1, 1}, {5, 5}});
       f.geometry.dc_popClip();
       // Closing the clip writes Q, which takes the graphics state back to before the clip and
       // undoes the red. What was written inside the clip can therefore not count as current, and
       // white is written out.
       f.geometry.set_Color(0xFFFFFF);
       f.polyline({{9, 9}, {20, 9}});
     },
     "q\n0 0 m\n100 0 l\n0 100 l\nh\nW\nn\n1 0 0 RG\n1 0 0 rg\n1 1 m\n5 5 l\nS\nQ\n1 1 1 RG\n1 1 1 rg\n9 9 m\n"
     "20 9 l\nS\n"},
    {"transparency set inside a clip is set again after it", true,
     [](GeometryFixture& f) {
       // The opacity state is registered in the resources of the page tree, so the document needs
       // a catalog with /Pages before the first transparency call.
       SX_PDF::PDFObject catalog = f.document.newDictionary(true, "Catalog");
       catalog.replaceKey("/Pages", f.document.newDictionary(true, "Pages"));
       f.document.setRoot(catalog);
       const int counts[] = {3};
       f.geometry.dc_pushClip(1, counts, {{0, 0}, {100, 0}, {0, 100}});
       f.geometry.dc_transparency(0.5, 128, PDF2dExportGeometry::kBlendOpacity);
       f.geometry.dc_popClip();
       // The values equal the call inside the clip, yet they must be written again because Q has
       // dropped that state. The name /GT128 comes from the second argument.
       f.geometry.dc_transparency(0.5, 128, PDF2dExportGeometry::kBlendOpacity);
     },
     "q\n0 0 m\n100 0 l\n0 100 l\nh\nW\nn\n/GT128 gs\nQ\n/GT128 gs\n"},
    {"long polyline streams one point late", true,
     [](GeometryFixture& f) {
       f.polyline({{0, 0}, {10, 100}, {20, 0}, {30, 100}, {40, 0}, {50, 100}, {60, 0}});
     },
     "0 0 m\n10 100 l\n20 0 l\n30 100 l\n40 0 l\n50 100 l\n60 0 l\nS\n"},
    {"continued pieces are one path", true,
     [](GeometryFixture& f) {
       f.polyline({{0, 0}, {10, 30}});
       // It starts where the first piece ended, so the path goes on without a new m and is stroked
       // once.
       f.polyline({{10, 30}, {40, 0}});
     },
     "0 0 m\n10 30 l\n40 0 l\nS\n"},
    {"same colour twice is written once", true,
     [](GeometryFixture& f) {
       f.geometry.set_Color(0x0000FF);
       f.polyline({{0, 0}, {10, 0}});
       // Setting the colour that is already in effect must not end the open path: the second line
       // still continues the first.
       f.geometry.set_Color(0x0000FF);
       f.polyline({{10, 0}, {10, 10}});
     },
     "1 0 0 RG\n1 0 0 rg\n0 0 m\n10 0 l\n10 10 l\nS\n"},
    {"colour change ends the open polyline", true,
     [](GeometryFixture& f) {
       f.polyline({{0, 0}, {10, 0}});
       f.geometry.set_Color(0x00FF00);
       // This line also starts where the last one ended, but one path can be stroked in only one
       // colour, so it begins again with its own m.
       f.polyline({{10, 0}, {10, 10}});
     },
     "0 0 m\n10 0 l\nS\n0 1 0 RG\n0 1 0 rg\n10 0 m\n10 10 l\nS\n"},
    {"state is written again after a clip", true,
     [](GeometryFixture& f) {
       // Weight and cap are not written when they are set but just before the first line that uses
       // them, here inside the clip. After the clip they are lost with the restored state and
       // written a second time.
       f.geometry.set_LineWeight(2.0);
       f.geometry.setCapJoin(SX_PDF::kRoundCap, SX_PDF::kRoundJoin);
       const int counts[] = {3};
       f.geometry.dc_pushClip(1, counts, {{0, 0}, {100, 0}, {0, 100}});
       f.polyline({{1, 1}, {5, 5}});
       f.geometry.dc_popClip();
       f.geometry.set_LineWeight(2.0);
       f.geometry.setCapJoin(SX_PDF::kRoundCap, SX_PDF::kRoundJoin);
       f.polyline({{9, 9}, {20, 9}});
     },
     "q\n0 0 m\n100 0 l\n0 100 l\nh\nW\nn\n1 J\n1 j\n2 w\n1 1 m\n5 5 l\nS\nQ\n1 J\n1 j\n2 w\n9 9 m\n20 9 l\nS\n"},
    {"direct path keeps fractions", false,
     [](GeometryFixture& f) {
       f.polyline({{0.5, 0}, {10, 0.25}});
     },
     "0.5 0 m\n10 0.25 l\nS\n"},
    {"indexed colour selects the palette once", false,
     [](GeometryFixture& f) {
       f.geometry.dc_color(uint16_t(7));
       // The low byte is the index: 0x0103 gives 3. The palette is already selected, so only the
       // two SC and sc operators follow.
       f.geometry.dc_color(uint16_t(0x0103));
     },
     "/DWGPalette CS\n/DWGPalette cs\n7 SC\n7 sc\n3 SC\n3 sc\n"},
    {"triangle with non-zero fill", true,
     [](GeometryFixture& f) {
       // A pure fill has no outline, so no line weight is written.
       f.geometry.setFillRule(PDF2dExportGeometry::kFillNonZero);
       f.polygon({{0, 0}, {10, 0}, {0, 10}});
     },
     "0 0 m\n10 0 l\n0 10 l\nf\n"},
    {"fill and stroke outlines with a hairline and gives the weight back", true,
     [](GeometryFixture& f) {
       f.geometry.set_LineWeight(3.0);
       f.polygon({{0, 0}, {10, 0}, {0, 10}});
       // The polygon set the weight to 0 for its own outline. The weight of 3 returns with this
       // line, the first one that needs it.
       f.polyline({{20, 20}, {30, 20}});
     },
     "0 w\n0 0 m\n10 0 l\n0 10 l\nb\n3 w\n20 20 m\n30 20 l\nS\n"},
    {"repeated closing point is dropped", true,
     [](GeometryFixture& f) {
       f.geometry.setFillRule(PDF2dExportGeometry::kFillEvenOdd);
       // The last point truncates to (0, 0), the same as the first. The fill closes the path by
       // itself, so the point would only add an empty side.
       f.polygon({{0, 0}, {10, 0}, {0, 10}, {0.4, 0.2}});
     },
     "0 0 m\n10 0 l\n0 10 l\nf*\n"},
    {"polygon of two points is a hairline", true,
     [](GeometryFixture& f) {
       // The second point truncates onto the first, which leaves two points. They enclose no area,
       // so a closed line of weight 0 is drawn instead of a fill.
       f.polygon({{0, 0}, {0.3, 0}, {8, 8}});
     },
     "0 w\n0 0 m\n8 8 l\ns\n"},
    {"flat Bezier becomes a line", true,
     [](GeometryFixture& f) {
       // The inner control points lie only half a unit off the straight line from start to end, so
       // the curve is written as that line.
       f.geometry.dc_nurb(cubicSpline({{0, 0}, {10, 0.5}, {20, -0.5}, {30, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}));
     },
     "0 0 m\n30 0 l\nS\n"},
    {"curved Bezier is one c", true,
     [](GeometryFixture& f) {
       // With the knots 0 and 1 repeated four times the spline is a single Bézier curve, so its
       // control points go into the c operator unchanged.
       f.geometry.dc_nurb(cubicSpline({{0, 0}, {10, 20}, {20, 20}, {30, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}));
     },
     "0 0 m\n10 20 20 20 30 0 c\nS\n"},
    {"tiny full ellipse is a dot at its centre", true,
     [](GeometryFixture& f) {
       PDFDeviceArc arc;
       arc.center = {5, 5};
       // Both radii are under one unit, so the whole turn is reduced to the round-capped dot used
       // for points that coincide.
       arc.majorRadius = 0.3, arc.minorRadius = 0.2, arc.endAngle = 2 * M_PI;
       f.geometry.dc_ellipse(arc);
     },
     "q\n1 J\n5 5 m\n5 5 l\nS\nQ\n"},
    {"flat ellipse is a line along its major axis", true,
     [](GeometryFixture& f) {
       PDFDeviceArc arc;
       arc.center = {50, 50};
       // A height of 0.2 leaves nothing but the major axis: from 50 + 20 = 70, where angle 0 lies,
       // to 50 - 20 = 30.
       arc.majorRadius = 20, arc.minorRadius = 0.2, arc.endAngle = 2 * M_PI;
       f.geometry.dc_ellipse(arc);
     },
     "70 50 m\n30 50 l\nS\n"},
};

class GeometryContent : public ::testing::TestWithParam<ContentCase>
{};
} // namespace

TEST_P(GeometryContent, WritesTheExpectedOperators)
{
  GeometryFixture fixture(GetParam().simplify);
  GetParam().draw(fixture);
  EXPECT_EQ(fixture.finish(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeometryContent, ::testing::ValuesIn(kContentCases),
                         [](const ::testing::TestParamInfo<ContentCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in test
                           // names, so the other characters become underscores. Two case names
                           // that differ only in those characters would collide.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// A spline of several spans is followed over its whole length, one Bézier segment per span
// that runs on the curve itself.
TEST(GeometryCurves, MultiSpanSplineIsOneBezierSegmentPerSpan)
{
  // The uneven case has spans of length 1 and 3, which shows up code that takes spans to be
  // equally long. The quadratic one has to be raised to degree 3, because PDF has only cubic curve
  // segments.
  const struct
  {
    const char* name;
    HxGeNurbCurve2d curve;
    std::size_t spans;
  } cases[] = {
      {"cubic of three spans",
       cubicSpline({{0, 0}, {10, 30}, {20, -30}, {30, 30}, {40, -30}, {50, 0}}, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}), 3},
      {"cubic of uneven spans",
       cubicSpline({{0, 0}, {10, 30}, {20, -30}, {30, 30}, {50, 0}}, {0, 0, 0, 0, 1, 4, 4, 4, 4}), 2},
      {"quadratic of two spans",
       HxGeNurbCurve2d(2, HxGeKnotVector(std::vector<double>{0, 0, 0, 1, 2, 2, 2}),
                       std::vector<HxGePoint2d>{{0, 0}, {20, 40}, {40, -40}, {50, 0}}, std::vector<double>()),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Simplifying is off so that control points keep their fractions; whole units would miss the
    // tolerance used below.
    GeometryFixture fixture(false);
    fixture.geometry.dc_nurb(c.curve);
    std::istringstream text(fixture.finish());
    std::vector<std::vector<double>> segments;
    std::vector<double> operands;
    HxGePoint2d current;
    // PDF puts operands before their operator, so numbers are collected until an operator uses
    // them. An unexpected operator such as l ends up in std::stod, which throws and fails the
    // test.
    for (std::string token; text >> token;) {
      if (token == "m") {
        ASSERT_EQ(operands.size(), 2u);
        current = {operands[0], operands[1]};
        EXPECT_TRUE(current.isEqualTo(c.curve.evalPoint(c.curve.startParam()), HxGeTol(1e-6)));
      } else if (token == "c") {
        ASSERT_EQ(operands.size(), 6u);
        // The c operator leaves out its start point. With the current point put in front, a
        // segment holds four points as eight numbers, and its end sits at positions 6 and 7.
        operands.insert(operands.begin(), {current.x, current.y});
        segments.push_back(operands);
        current = {operands[6], operands[7]};
      } else if (token != "S") {
        operands.push_back(std::stod(token));
        continue;
      }
      operands.clear();
    }
    ASSERT_EQ(segments.size(), c.spans);
    EXPECT_TRUE(current.isEqualTo(c.curve.evalPoint(c.curve.endParam()), HxGeTol(1e-6))) << "reaches the end";
    // Each segment passes the curve at the quarter, middle and three quarters of its span.
    std::vector<double> spanStarts;
    // Collects the distinct knots of the range in which the curve is defined. For the first case
    // these are knots 3 to 6 of 10, that is 0, 1, 2 and 3: one more than there are spans.
    for (int k = c.curve.degree(); k < c.curve.numKnots() - c.curve.degree(); ++k)
      if (spanStarts.empty() || c.curve.knotAt(k) > spanStarts.back())
        spanStarts.push_back(c.curve.knotAt(k));
    ASSERT_EQ(spanStarts.size(), c.spans + 1);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const std::vector<double>& s = segments[i];
      for (double t : {0.25, 0.5, 0.75}) {
        // The four Bernstein weights of a cubic Bézier curve at t. At t = 0.5 they are 1/8, 3/8,
        // 3/8 and 1/8.
        const double u = 1 - t, b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        const HxGePoint2d onBezier(b0 * s[0] + b1 * s[2] + b2 * s[4] + b3 * s[6],
                                   b0 * s[1] + b1 * s[3] + b2 * s[5] + b3 * s[7]);
        // A Bézier segment runs over its span evenly, so t maps straight onto the knots. Halfway
        // through the uneven case's second span, from 1 to 4, the parameter is 2.5.
        const double at = spanStarts[i] + (spanStarts[i + 1] - spanStarts[i]) * t;
        EXPECT_TRUE(onBezier.isEqualTo(c.curve.evalPoint(at), HxGeTol(1e-3))) << i << " at " << t;
      }
    }
  }
}

TEST(GeometryCurves, FewerThanFourControlPointsDrawAPolyline)
{
  GeometryFixture fixture(false);
  // A spline of degree 1 with two points has too few control points for a Bézier segment and is
  // written as a line.
  const HxGeKnotVector knots(std::vector<double>{0, 0, 1, 1});
  fixture.geometry.dc_nurb(
      HxGeNurbCurve2d(1, knots, std::vector<HxGePoint2d>{{0, 0}, {40, 20}}, std::vector<double>()));
  EXPECT_EQ(fixture.finish(), "0 0 m\n40 20 l\nS\n");
}

TEST(GeometryShading, GouraudMeshBecomesOneShadingAndDegenerateMeshesNothing)
{
  const HxGePoint3d vertices[] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
  const HxCmEntityColor colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  // A quad entry that must be stepped over, then two triangles.
  const int faces[] = {4, 0, 1, 2, 3, 3, 0, 1, 2, 3, 1, 3, 2};
  GeometryFixture fixture(true);
  SX_PDF::PDFObject resources = fixture.document.newDictionary(true);
  fixture.geometry.setResources(resources);
  // The 13 is the length of the face list, not the number of faces: 5 numbers for the quad and 4
  // for each triangle, their counts included.
  fixture.geometry.dc_gouraud_polytriangle(vertices, 13, faces, colors);
  EXPECT_EQ(fixture.content.text(), "/Sh1 sh\n");
  SX_PDF::PDFObject shading = resources.getKey("/Shading").getKey("/Sh1");
  ASSERT_TRUE(shading.isStream());
  EXPECT_EQ(shading.getDict().getKey("/ShadingType").getIntValue(), 4);
  // Two triangles give 6 vertices, each stored on its own even where the triangles share one. A
  // vertex takes 1 byte for the edge flag, 8 for x and y and 3 for the colour, 72 bytes in total.
  EXPECT_EQ(shading.getRawStreamData()->getSize(), 6u * (1 + 8 + 3));

  // All vertices on one line, or no triangle at all: nothing to shade.
  const HxGePoint3d line[] = {{0, 5, 0}, {50, 5, 0}, {100, 5, 0}};
  const int triangle[] = {3, 0, 1, 2};
  fixture.geometry.dc_gouraud_polytriangle(line, 4, triangle, colors);
  const int quadOnly[] = {4, 0, 1, 2, 3};
  fixture.geometry.dc_gouraud_polytriangle(vertices, 5, quadOnly, colors);
  // The text is the same as after the first mesh, so neither of the last two calls wrote an
  // operator.
  EXPECT_EQ(fixture.finish(), "/Sh1 sh\n");
}

TEST(GeometryTransparency, GraphicStatesAreNamedByOpacityAndWrittenOnChange)
{
  GeometryFixture fixture(true);
  fixture.document.setRoot(fixture.document.newDictionary(true, "Catalog"));
  fixture.document.Root().replaceKey("/Pages", fixture.document.newDictionary(true, "Pages"));
  PDF2dExportGeometry& g = fixture.geometry;
  // Fully opaque is the state a page starts in, so this first call writes nothing. After /GT128
  // the same values do have to be written, as /GT255.
  g.dc_transparency(1.0, 255, PDF2dExportGeometry::kBlendOpacity);
  g.dc_transparency(128 / 255.0, 128, PDF2dExportGeometry::kBlendOpacity);
  g.dc_transparency(128 / 255.0, 128, PDF2dExportGeometry::kBlendOpacity);
  g.dc_transparency(1.0, 255, PDF2dExportGeometry::kBlendOpacity);
  g.dc_transparency(0, 0, PDF2dExportGeometry::kBlendReset);
  g.dc_transparency(1.0, 0, PDF2dExportGeometry::kBlendDarken);
  g.dc_transparency(0.5, 0, PDF2dExportGeometry::kBlendDarkenWithOpacity);
  EXPECT_EQ(fixture.finish(), "/GT128 gs\n/GT255 gs\n/GM gs\n");
  SX_PDF::PDFObject states = fixture.document.Root().getKey("/Pages").getKey("/Resources").getKey("/ExtGState");
  EXPECT_EQ(states.getKey("/GT128").getKey("/BM").getName(), "/Normal");
  // /ca is the opacity of fills. The number has been through the decimal text of a PDF, so it is
  // compared with a tolerance.
  EXPECT_NEAR(states.getKey("/GT128").getKey("/ca").getNumericValue(), 128 / 255.0, 1e-6);
  // Darkening without opacity sets the blend mode alone and leaves the opacity entries out of its
  // state.
  EXPECT_FALSE(states.getKey("/GM").hasKey("/CA"));
  EXPECT_EQ(states.getKey("/GMX").getKey("/BM").getName(), "/Darken");
}

TEST(GeometryLinks, FilePathsBecomeFileAddresses)
{
  // Blanks in front are removed. A plain path gets the file scheme with three slashes, and its own
  // leading slash makes four. A web address stays as it is, and a text of nothing but blanks
  // becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {"  /home/plans/a.pdf", "file:////home/plans/a.pdf"},
      {"https://example.com/x", "https://example.com/x"},
      {"\t", ""},
  };
  for (const auto& [url, expected] : cases)
    EXPECT_EQ(PDF2dExportGeometry::encodeFileURL(url), expected) << url;
}

TEST(GeometryPrc, EmbedsThreeDContentOnlyWhenThereAreBytesAndAPage)
{
  GeometryFixture fixture(true);
  PDF2dExportGeometry& g = fixture.geometry;
  const HxGeExtents2d box({10.6, 20.2}, {110.9, 80.5});
  // The result is 0 both when something is embedded and when there is nothing to do, so the checks
  // below look at the page's /Annots to tell the two apart.
  const auto embed = [&](const std::string& bytes) {
    return g.dc_prc(bytes, box, HxGeVector3d(0, 0, 10), HxGeVector3d::kXAxis, HxGeVector3d::kYAxis,
                    HxGeVector3d::kZAxis, 5.0, 2.0, nullptr);
  };
  // No page to show it on: nothing, and no failure.
  EXPECT_EQ(embed("PRC"), 0u);
  fixture.holder.m_currentPage = fixture.document.newDictionary(true, "Page");
  EXPECT_EQ(embed(""), 0u);
  EXPECT_FALSE(fixture.holder.m_currentPage.hasKey("/Annots"));

  ASSERT_EQ(embed("PRC"), 0u);
  SX_PDF::PDFObject annots = fixture.holder.m_currentPage.getKey("/Annots");
  // Exactly one entry: the calls without a page and without bytes left nothing behind.
  ASSERT_EQ(annots.getArrayNItems(), 1);
  SX_PDF::PDFObject annotation = annots.getArrayItem(0);
  EXPECT_EQ(annotation.getKey("/Subtype").getName(), "/3D");
  // 68 is 4 + 64, the annotation flags for print and read-only.
  EXPECT_EQ(annotation.getKey("/F").getIntValue(), 68);
  // The box is truncated to whole units: 10.6 becomes 10, and 80.5 becomes 80.
  EXPECT_EQ(annotation.getKey("/Rect").getArrayItem(0).getNumericValue(), 10.0);
  EXPECT_EQ(annotation.getKey("/Rect").getArrayItem(3).getNumericValue(), 80.0);
  EXPECT_EQ(annotation.getKey("/3DV").getKey("/XN").getStringValue(), "Default View");
  EXPECT_EQ(annotation.getKey("/3DD").getStreamData()->getSize(), 3u);
}

TEST(GeometryImages, AxisAlignedImagesLosePixelsOutsideTheViewport)
{
  SX_PDF::PDFImageData image;
  image.width = 4, image.height = 3, image.components = 1;
  for (int i = 0; i < 12; ++i)
    image.pixels += char('a' + i); // rows top to bottom: abcd efgh ijkl
  struct Case
  {
    const char* name;
    double box[4];
    const char* pixels;
    const char* content;
  };
  // Pixels are 10 units square, with the lower left corner of the image at (10, 10). Whole pixels
  // go when they lie outside the box. In the second case x ends at 25, which keeps the columns
  // from 10 and 20, and y ends at 28, which keeps the two lower rows: ef over ij, 20 by 20 units.
  const Case cases[] = {
      {"inside", {0, 0, 100, 100}, "abcdefghijkl", "q\n40 0 0 30 10 10 cm\n/Im1 Do\nQ\n"},
      {"right columns and top row cut", {0, 0, 25, 28}, "efij", "q\n20 0 0 20 10 10 cm\n/Im1 Do\nQ\n"},
      {"bottom row cut", {12, 25, 100, 100}, "abcdefgh", "q\n40 0 0 20 10 20 cm\n/Im1 Do\nQ\n"},
      {"wholly outside", {60, 60, 90, 90}, nullptr, ""},
  };
  for (const Case& c : cases) {
    GeometryFixture fixture(true);
    SX_PDF::PDFObject resources = fixture.document.newDictionary(true);
    fixture.geometry.setResources(resources);
    fixture.geometry.setViewportBox(c.box[0], c.box[1], c.box[2], c.box[3]);
    fixture.geometry.dc_raster_image({10, 10}, {10, 0}, {0, 10}, image);
    EXPECT_EQ(fixture.finish(), c.content) << c.name;
    // An image wholly outside has no entry in the resources to look at; the empty content was its
    // check.
    if (!c.pixels)
      continue;
    SX_PDF::PDFObject written = resources.getKey("/XObject").getKey("/Im1");
    ASSERT_TRUE(written.isStream()) << c.name;
    // Decodes the stream's filters, so the comparison is between pixels and not compressed bytes.
    const auto data = written.getStreamData(qpdf_dl_all);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), c.pixels) << c.name;
  }
}

// An image turned a quarter, its columns running up the page, is cropped like one lying
// along the page, also when its pixels are not square.
TEST(GeometryImages, ImagesTurnedAQuarterAreCroppedToo)
{
  SX_PDF::PDFImageData image;
  image.width = 4, image.height = 3, image.components = 1;
  for (int i = 0; i < 12; ++i)
    image.pixels += char('a' + i); // rows top to bottom: abcd efgh ijkl
  struct Case
  {
    const char* name;
    double box[4];
    const char* pixels;
    const char* content;
  };
  // Columns 10 high from y 10 up; rows 12 wide from the bottom row at x 88 to 100 leftwards.
  const Case cases[] = {
      {"inside", {0, 0, 200, 100}, "abcdefghijkl", "q\n0 40 -36 0 100 10 cm\n/Im1 Do\nQ\n"},
      {"the last column cut", {70, 0, 200, 35}, "abcefgijk", "q\n0 30 -36 0 100 10 cm\n/Im1 Do\nQ\n"},
      {"the bottom row cut", {0, 0, 86, 100}, "abcdefgh", "q\n0 40 -24 0 88 10 cm\n/Im1 Do\nQ\n"},
  };
  for (const Case& c : cases) {
    GeometryFixture fixture(true);
    SX_PDF::PDFObject resources = fixture.document.newDictionary(true);
    fixture.geometry.setResources(resources);
    fixture.geometry.setViewportBox(c.box[0], c.box[1], c.box[2], c.box[3]);
    fixture.geometry.dc_raster_image({100, 10}, {0, 10}, {-12, 0}, image);
    EXPECT_EQ(fixture.finish(), c.content) << c.name;
    SX_PDF::PDFObject written = resources.getKey("/XObject").getKey("/Im1");
    ASSERT_TRUE(written.isStream()) << c.name;
    const auto data = written.getStreamData(qpdf_dl_all);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), c.pixels) << c.name;
  }
}

// A clip outline goes in front of the placement, and the placement is written in whole
// device units even when the pixels have fractional sizes.
TEST(GeometryImages, ClippedImagesWriteTheirOutlineBeforeAWholeUnitPlacement)
{
  SX_PDF::PDFImageData image;
  image.width = 4, image.height = 3, image.components = 1;
  image.pixels = std::string(12, 'a');
  struct Case
  {
    const char* name;
    std::vector<HxGePoint2d> clip;
    const char* content;
  };
  const Case cases[] = {
      {"no outline", {}, "q\n10 0 0 8 10 11 cm\n/Im1 Do\nQ\n"},
      {"a triangle",
       {{10, 10}, {15, 10}, {15, 14}},
       "q\n10 10 m\n15 10 l\n15 14 l\nW\nn\n10 0 0 8 10 11 cm\n/Im1 Do\nQ\n"},
      {"too few points to enclose anything", {{10, 10}, {15, 10}}, "q\n10 0 0 8 10 11 cm\n/Im1 Do\nQ\n"},
  };
  for (const Case& c : cases) {
    GeometryFixture fixture(true);
    fixture.geometry.setResources(fixture.document.newDictionary(true));
    // The image is 4 x 2.5 = 10 wide and 3 x 2.5 = 7.5 high. Placement is rounded to the nearest
    // unit, not truncated like polyline points: 10.6 becomes 11 and 7.5 becomes 8. A clip comes
    // after q, so that Q removes it together with the placement.
    fixture.geometry.dc_raster_image({10.4, 10.6}, {2.5, 0}, {0, 2.5}, image, c.clip);
    EXPECT_EQ(fixture.finish(), c.content) << c.name;
  }
}

TEST(GeometryImages, PdfA1LaysSeeThroughPicturesOverTheBackground)
{
  // A red pixel, opaque, and a blue one, wholly see-through.
  SX_PDF::PDFImageData image;
  image.width = 2, image.height = 1, image.components = 3;
  image.pixels = std::string("\xff\x00\x00\x00\x00\xff", 6);
  image.alpha = std::string("\xff\x00", 2);
  for (int pdfAMode : {0, 1}) {
    GeometryFixture fixture(true);
    fixture.holder.params().m_pdfAMode = pdfAMode;
    fixture.holder.params().m_imageQuality = 0;
    fixture.holder.params().m_background = 0x00FF00; // green
    SX_PDF::PDFObject resources = fixture.document.newDictionary(true);
    fixture.geometry.setResources(resources);
    fixture.geometry.dc_raster_image({10, 10}, {10, 0}, {0, 10}, image);
    SX_PDF::PDFObject written = resources.getKey("/XObject").getKey("/Im1");
    ASSERT_TRUE(written.isStream());
    // PDF/A-1 does not allow soft masks, so in that mode the alpha has to be worked into the
    // pixels instead.
    EXPECT_EQ(written.getDict().hasKey("/SMask"), pdfAMode == 0) << pdfAMode;
    const auto data = written.getStreamData(qpdf_dl_all);
    const std::string pixels(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    // The see-through blue pixel takes on the green background, 00 FF 00, and the opaque red one
    // is unchanged. In mode 0 the pixels stay as they were, since the mask hides the blue.
    EXPECT_EQ(pixels, pdfAMode ? std::string("\xff\x00\x00\x00\xff\x00", 6) : image.pixels) << pdfAMode;
  }
}

// A 4 x 4 image turned by atan(4/3), pixels of 10 units: rows top to bottom abcd efgh
// ijkl mnop, so the bottom row's first two cells (m, n) lie at (9, 17) and (15, 25).
TEST(GeometryImages, TurnedImagesBecomeAxisAlignedCopiesWhenThatSavesPixels)
{
  SX_PDF::PDFImageData image;
  image.width = 4, image.height = 4, image.components = 1;
  for (int i = 0; i < 16; ++i)
    image.pixels += char('a' + i);
  // The fixtures keep the written images alive until the end of the test.
  std::vector<std::unique_ptr<GeometryFixture>> fixtures;
  auto draw = [&](double x0, double y0, double x1, double y1, SX_PDF::PDFObject& written) {
    GeometryFixture& fixture = *fixtures.emplace_back(std::make_unique<GeometryFixture>(true));
    SX_PDF::PDFObject resources = fixture.document.newDictionary(true);
    fixture.geometry.setResources(resources);
    fixture.geometry.setViewportBox(x0, y0, x1, y1);
    fixture.geometry.dc_raster_image({10, 10}, {6, 8}, {-8, 6}, image);
    SX_PDF::PDFObject images = resources.getKey("/XObject");
    // An image outside the box leaves no /XObject dictionary, and asking that for /Im1 would be
    // wrong; the caller then gets the non-dictionary object itself.
    written = images.isDictionary() ? images.getKey("/Im1") : images;
    return fixture.finish();
  };
  auto bytes = [](SX_PDF::PDFObject stream) {
    const auto data = stream.getStreamData(qpdf_dl_all);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  };

  // Wholly visible, the copy would need 6 x 6 pixels: the image keeps its turned placement.
  SX_PDF::PDFObject whole;
  // The image spans x -22 to 34 and y 10 to 66, 56 units each way, so an upright copy takes 6 x 6
  // = 36 pixels against the 16 it has. The placement is four times the pixel vectors: (24, 32) and
  // (-32, 24).
  EXPECT_EQ(draw(-100, -100, 200, 200, whole), "q\n24 32 -32 24 10 10 cm\n/Im1 Do\nQ\n");
  ASSERT_TRUE(whole.isStream());
  EXPECT_EQ(bytes(whole), "abcdefghijklmnop");
  EXPECT_FALSE(whole.getDict().hasKey("/SMask"));

  // Cut to x 0..40, y 0..40 the copy is 4 x 3 cells from (-2, 10): upright, smaller, and
  // transparent where the turned image does not reach.
  SX_PDF::PDFObject cut;
  // The copy needs 4 x 3 = 12 pixels, fewer than 16. Its cells are counted from the left edge of
  // the turned image at -22 in steps of 10, which is why it starts at -2 and not at 0.
  EXPECT_EQ(draw(0, 0, 40, 40, cut), "q\n40 0 0 30 -2 10 cm\n/Im1 Do\nQ\n");
  ASSERT_TRUE(cut.isStream());
  const std::string pixels = bytes(cut);
  ASSERT_EQ(pixels.size(), 12u);
  // Rows count from the top, so the bottom one is row 2. Its second cell has its centre at (13,
  // 15), which falls into the turned pixel m.
  EXPECT_EQ(pixels[2 * 4 + 1], 'm') << "bottom row, second cell";
  EXPECT_EQ(pixels[1 * 4 + 1], 'n') << "middle row, second cell";
  SX_PDF::PDFObject mask = cut.getDict().getKey("/SMask");
  ASSERT_TRUE(mask.isStream());
  const std::string alpha = bytes(mask);
  ASSERT_EQ(alpha.size(), 12u);
  EXPECT_EQ(alpha[2 * 4 + 1], char(0xFF));
  // This cell's centre, (23, 25), lies just below the lower edge of the turned image, so it is
  // transparent.
  EXPECT_EQ(alpha[1 * 4 + 2], char(0)) << "beside the turned image";

  SX_PDF::PDFObject none;
  EXPECT_EQ(draw(100, 100, 140, 140, none), "") << "nothing of it in the box";
}

TEST(GeometryFailures, MissingParametersAndBadClipsAreRefused)
{
  // No parameters and no content are set, so drawing has to be refused before either is used.
  PDF2dExportGeometry geometry;
  const HxGePoint2d points[] = {{0, 0}, {1, 1}, {2, 0}};
  EXPECT_THROW(geometry.dc_polyline(2, points), HxError);
  EXPECT_THROW(geometry.dc_polygon(3, points), HxError);

  GeometryFixture fixture(true);
  // The outline claims 5 points but only 2 are passed; the count must be checked before points
  // past the end are read.
  const int counts[] = {5};
  EXPECT_THROW(fixture.geometry.dc_pushClip(1, counts, {{0, 0}, {1, 1}}), HxError_InvalidIndex);
  // Without a resource dictionary the shading goes to the page tree, which a bare document lacks.
  fixture.document.setRoot(fixture.document.newDictionary(true, "Catalog"));
  const HxGePoint3d vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const HxCmEntityColor colors[3];
  const int faces[] = {3, 0, 1, 2};
  EXPECT_THROW(fixture.geometry.dc_gouraud_polytriangle(vertices, 4, faces, colors), SX_PDF::PdfException);
}

// An arc of a sweep far past a full turn draws the ellipse once; numbers that a PDF cannot
// hold (not finite, or past the largest PDF real) refuse the export instead of writing "nan"
// or a number cut short.
TEST(GeometryFailures, SweepsPastAFullTurnAndNumbersAPdfCannotHold)
{
  // These sweeps are far more than a million turns, in both directions. Following them turn by
  // turn would give an enormous content or hardly end, so the size of the text serves as the
  // check.
  for (const double sweep : {1e7, -1e18, 1e18}) {
    GeometryFixture fixture(false);
    PDFDeviceArc arc;
    arc.center = {50, 50};
    arc.majorRadius = 20, arc.minorRadius = 10, arc.endAngle = sweep;
    fixture.geometry.dc_ellipse(arc);
    EXPECT_LT(fixture.finish().size(), 100000u) << sweep;
  }
  const double unwritable[] = {std::nan(""), HUGE_VAL, 1e40};
  for (const double value : unwritable) {
    GeometryFixture fixture(false);
    // Drawing and finishing stand together in the check, because a number may be refused when it
    // is drawn or only when a held path is written out.
    EXPECT_THROW(
        {
          fixture.polyline({{0, 0}, {value, 1}});
          fixture.finish();
        },
        SX_PDF::PdfException)
        << value;
    if (std::isfinite(value))
      continue; // an angle of 1e40 is an angle: the arc turns once
    GeometryFixture arcs(false);
    PDFDeviceArc arc;
    arc.center = {50, 50};
    arc.majorRadius = 20, arc.minorRadius = 10, arc.endAngle = value;
    EXPECT_THROW(
        {
          arcs.geometry.dc_ellipse(arc);
          arcs.finish();
        },
        SX_PDF::PdfException)
        << value;
  }
}

// A code counts only if it is one of the standard weights: 53 gives 0.53 mm, but 54, although in
// range, gives 0, as do negative codes and those past 211.
TEST(GeometryLineweights, StandardCodesAreHundredthsOfAMillimetre)
{
  const struct
  {
    int code;
    double millimetres;
  } cases[] = {{5, 0.05}, {53, 0.53}, {106, 1.06}, {211, 2.11}, {0, 0.0}, {1, 0.0}, {54, 0.0}, {-1, 0.0}, {300, 0.0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(getLineWeightInMM(c.code), c.millimetres) << c.code;
}
