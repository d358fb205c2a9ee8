/*
 * Links conveyor stages by hand, sends primitives in at one end and compares what comes out at the
 * other. A recording geometry stands as the last destination and keeps copies in the order of
 * arrival, so tests can check order, points and markers together. The recording only grows unless
 * a test clears it, which is why the expected counts rise from step to step. The fixture
 * initialises the graphics classes before a test and uninitialises them after it.
 */
#include "gi/HxGiConveyorConnector.h"
#include "gi/HxGiGeometryMetafile.h"
#include "gi/HxGiHLRemover.h"
#include "gi/HxGiInitialize.h"
#include "gi/HxGiMetafiler.h"
#include "gi/HxGiOrthoClipperEx.h"
#include "gi/HxGiPerspectivePreprocessor.h"
#include "gi/HxGiPlotGenerator.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiXYProjector.h"
#include "gi/HxGiXform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What reaches the end of a conveyor, in order: the kind, the points and the marker.
class RecordingGeometry : public HxGiConveyorGeometry
{
public:
  struct Primitive
  {
    // 'l' polyline, 'g' polygon, 'p' polypoint.
    char kind;
    // Copied out of the call, because a stage such as HxGiXform reuses its point buffer for the
    // next primitive.
    std::vector<HxGePoint3d> points;
    // Only polylines bring one marker for the whole primitive; the other two kinds store -1.
    int64_t marker;
  };
  void polylineProc(int n, const HxGePoint3d* pts, const HxGeVector3d*, const HxGeVector3d*, int64_t marker) override
  {
    got.push_back({'l', {pts, pts + n}, marker});
  }
  void polygonProc(int n, const HxGePoint3d* pts, const HxGeVector3d*, const HxGeVector3d*) override
  {
    got.push_back({'g', {pts, pts + n}, -1});
  }
  void polypointProc(int n, const HxGePoint3d* pts, const HxCmEntityColor*, const HxCmTransparency*,
                     const HxGeVector3d*, const HxGeVector3d*, const int64_t*, int) override
  {
    got.push_back({'p', {pts, pts + n}, -1});
  }
  std::vector<Primitive> got;
};

void expectPoints(const std::vector<HxGePoint3d>& actual, const std::vector<HxGePoint3d>& expected, double tol = 1e-9)
{
  // A fatal failure leaves this helper alone, not the calling test, but it keeps the loop from
  // indexing past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, tol) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, tol) << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, tol) << i;
  }
}

class ConveyorStages : public ::testing::Test
{
protected:
  void SetUp() override { hxgiInitialize(); }
  // Each test must undo the initialisation: a second hxgiInitialize while the classes are
  // registered fails. Stages held by a test body's local pointers are released before this runs.
  void TearDown() override { hxgiUninitialize(); }
  RecordingGeometry sink;
};

TEST_F(ConveyorStages, ATransformThenTheProjectorLayWhatPassesFlatOnThePage)
{
  HxGiXformPtr xform = HxGiXform::createObject();
  HxGiXYProjectorPtr projector = HxGiXYProjector::createObject();
  projector->input().addSourceNode(xform->output());
  projector->output().setDestGeometry(sink);
  // The right-hand factor acts first: (1, 2, 3) is scaled to (2, 4, 6), moved to (12, 4, 11), then
  // flattened to (12, 4, 0). Moving first would give x = 22.
  xform->setTransform(HxGeMatrix3d::translation({10.0, 0.0, 5.0}) * HxGeMatrix3d::scaling(2.0));

  const HxGePoint3d line[] = {{1, 2, 3}, {4, 5, 6}};
  xform->polylineProc(2, line, nullptr, nullptr, 7);
  xform->polygonProc(2, line, nullptr, nullptr);
  xform->polypointProc(1, line, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(sink.got.size(), 3u);
  // The polypoint carries one point, so only the first of each primitive is compared here.
  for (const auto& primitive : sink.got)
    expectPoints({primitive.points.begin(), primitive.points.begin() + 1}, {{12, 4, 0}});
  expectPoints(sink.got[0].points, {{12, 4, 0}, {18, 10, 0}});
  EXPECT_EQ(sink.got[0].marker, 7) << "markers pass through";

  // Unlinked, the transform's output goes nowhere.
  projector->input().removeSourceNode(xform->output());
  xform->polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_EQ(sink.got.size(), 3u);

  // A connector passes on as it comes, to whichever stage its output is linked to now.
  HxGiConveyorConnectorPtr connector = HxGiConveyorConnector::createObject();
  // The chain is now connector, xform, projector, sink.
  xform->input().addSourceNode(connector->output());
  projector->input().addSourceNode(xform->output());
  connector->polylineProc(2, line, nullptr, nullptr, 5);
  ASSERT_EQ(sink.got.size(), 4u);
  expectPoints(sink.got[3].points, {{12, 4, 0}, {18, 10, 0}});
  // Linking the connector's output to the projector takes it away from the transform: one
  // primitive arrives, not two, with its x and y unscaled.
  projector->input().addSourceNode(connector->output());
  connector->polylineProc(2, line, nullptr, nullptr, 5);
  ASSERT_EQ(sink.got.size(), 5u);
  expectPoints(sink.got[4].points, {{1, 2, 0}, {4, 5, 0}});
}

TEST_F(ConveyorStages, TheHiddenLineRemoverHandsOnOnlyWhatNoFaceInFrontCovers)
{
  HxGiHLRemoverPtr hlr = HxGiHLRemover::createObject();
  hlr->output().setDestGeometry(sink);
  // The viewer looks down the z axis from above, so the face at z = 1 covers y = 5 between x = 0
  // and 10 for the line at z = 0 but not for the one at z = 2.
  const HxGePoint3d front[] = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}};
  const HxGePoint3d behind[] = {{-5, 5, 0}, {15, 5, 0}};
  const HxGePoint3d before[] = {{-5, 5, 2}, {15, 5, 2}};

  // Switched off it passes everything on as it comes.
  hlr->polygonProc(4, front, nullptr, nullptr);
  hlr->polylineProc(2, behind, nullptr, nullptr, 3);
  ASSERT_EQ(sink.got.size(), 2u);
  EXPECT_EQ(sink.got[0].kind, 'g');
  sink.got.clear();

  hlr->enable(true);
  hlr->polygonProc(4, front, nullptr, nullptr);
  hlr->polylineProc(2, behind, nullptr, nullptr, 3);
  hlr->polylineProc(2, before, nullptr, nullptr, 4);
  EXPECT_TRUE(sink.got.empty()) << "nothing before the flush";
  hlr->flush();
  // The line behind keeps its two ends outside the face (the face's outline hides a hair
  // beyond it); the one in front stays whole.
  ASSERT_EQ(sink.got.size(), 3u);
  // Two pieces and one whole line make up the three records: the face hides but is not itself
  // handed on.
  expectPoints(sink.got[0].points, {{-5, 5, 0}, {0, 5, 0}}, 1e-5);
  expectPoints(sink.got[1].points, {{10, 5, 0}, {15, 5, 0}}, 1e-5);
  // Both pieces of the cut line keep its marker.
  EXPECT_EQ(sink.got[0].marker, 3);
  EXPECT_EQ(sink.got[1].marker, 3);
  expectPoints(sink.got[2].points, {{-5, 5, 2}, {15, 5, 2}});
  EXPECT_EQ(sink.got[2].marker, 4);
  hlr->flush();
  EXPECT_EQ(sink.got.size(), 3u) << "a flush empties the stage";
}

TEST_F(ConveyorStages, PerspectiveDrawsFarPointsTowardsTheCentre)
{
  HxGiPerspectivePreprocessorPtr stage = HxGiPerspectivePreprocessor::createObject();
  stage->output().setDestGeometry(sink);
  const HxGePoint3d points[] = {{10, 0, 0}, {10, 0, -10}, {10, 0, 5}};
  stage->polylineProc(3, points, nullptr, nullptr, -1);
  // Before setPerspective the stage changes nothing.
  expectPoints(sink.got.back().points, {points, points + 3});

  // With d = 10 the point at z = -10 gets 10 / 20 = 1/2 and the one at z = 5 gets 10 / 5 = 2; z is
  // scaled as well, to -5 and 10.
  stage->setPerspective(10.0, {0.0, 0.0});
  stage->polylineProc(3, points, nullptr, nullptr, -1);
  // d / (d - z): 1 on the target plane, 1/2 at twice the distance, 2 half way to the eye.
  expectPoints(sink.got.back().points, {{10, 0, 0}, {5, 0, -5}, {20, 0, 10}});
  // 10 / (10 + 30).
  EXPECT_DOUBLE_EQ(stage->scaleAt({0, 0, -30}), 0.25);
}

TEST_F(ConveyorStages, AMetafilerRecordsWhatReachesItAndTheMetafilePlaysItBackInOrder)
{
  HxGiMetafilerPtr metafiler = HxGiMetafiler::createObject();
  metafiler->output().setDestGeometry(sink);
  HxGiGeometryMetafilePtr metafile = HxGiGeometryMetafile::createObject();
  const HxGePoint3d line[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const HxCmEntityColor colours[] = {HxCmEntityColor(255, 0, 0)};

  metafiler->setMetafile(metafile.get());
  metafiler->polylineProc(3, line, nullptr, nullptr, 9);
  metafiler->polygonProc(3, line, nullptr, nullptr);
  // Starts at the second vertex, so the recorded point is (1, 1, 0), which the playback through
  // the transform turns into (1, 1, 1).
  metafiler->polypointProc(1, line + 1, colours, nullptr, nullptr, nullptr, nullptr, 3);
  EXPECT_TRUE(sink.got.empty()) << "recorded, not passed on";
  EXPECT_EQ(metafile->numRecords(), 3);
  EXPECT_GT(metafile->size(), 0u);

  metafiler->setMetafile(nullptr);
  metafiler->polylineProc(2, line, nullptr, nullptr, -1);
  ASSERT_EQ(sink.got.size(), 1u) << "without a metafile it passes on";
  sink.got.clear();

  // Played twice through a transform: the same primitives each time.
  HxGiXformPtr xform = HxGiXform::createObject();
  xform->output().setDestGeometry(sink);
  xform->setTransform(HxGeMatrix3d::translation({0, 0, 1}));
  // A stage can itself be the playback target: its primitive calls forward to its own output.
  metafile->play(*xform);
  metafile->play(*xform);
  // Three records in each of two playbacks; index 5 is the polypoint of the second.
  ASSERT_EQ(sink.got.size(), 6u);
  EXPECT_EQ(std::string({sink.got[0].kind, sink.got[1].kind, sink.got[2].kind}), "lgp");
  expectPoints(sink.got[0].points, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}});
  EXPECT_EQ(sink.got[0].marker, 9);
  expectPoints(sink.got[5].points, {{1, 1, 1}});
  metafile->clear();
  EXPECT_TRUE(metafile->isEmpty());
}

TEST_F(ConveyorStages, TheClipperPassesWhatLiesInsideUntouchedAndCutsTheRest)
{
  HxGiOrthoClipperExPtr clipper = HxGiOrthoClipperEx::createObject();
  clipper->output().setDestGeometry(sink);
  const HxGePoint2d box[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const int four = 4;
  clipper->pushClipStage(1, &four, 4, box, nullptr, 0);
  // 0.1 + 0.2 is not exactly 0.3 in binary, so a value recomputed inside the clipper could differ
  // in its last bits.
  const HxGePoint3d dot[] = {{0.1 + 0.2, 5, 0}};
  // Leaves the box on its last segment, which is cut at x = 0; the other two vertices lie inside.
  const HxGePoint3d across[] = {{5, 5, 0}, {0.1 + 0.2, 5, 0}, {-5, 5, 0}};
  clipper->polylineProc(1, dot, nullptr, nullptr, -1);
  clipper->polylineProc(3, across, nullptr, nullptr, -1);
  ASSERT_EQ(sink.got.size(), 2u);
  EXPECT_EQ(sink.got[0].points.size(), 1u) << "a single point inside stays";
  EXPECT_EQ(sink.got[0].points[0].x, 0.1 + 0.2) << "bit for bit";
  ASSERT_EQ(sink.got[1].points.size(), 3u);
  EXPECT_EQ(sink.got[1].points[1].x, 0.1 + 0.2) << "an uncut vertex keeps its value";
  EXPECT_DOUBLE_EQ(sink.got[1].points[2].x, 0.0);
}

namespace {
class ArcCatcher : public HxGiPlotGenerator::EllipseOut
{
public:
  void plotGeneratorEllipseOut(const HxGeEllipArc3d& arc, double width) override
  {
    radii.push_back(arc.majorRadius());
    widths.push_back(width);
  }
  std::vector<double> radii, widths;
};

// The base recorder keeps no text, so this adds its own list; texts do not count in got.
class TextCatcher : public RecordingGeometry
{
public:
  void textProc(const HxGePoint3d&, const HxGeVector3d&, const HxGeVector3d&, const HxString& text,
                const HxGiTextStyle&) override
  {
    texts.push_back(text);
  }
  std::vector<HxString> texts;
};
} // namespace

TEST_F(ConveyorStages, ThePlotGeneratorPassesWhatComesAndHandsArcsToItsEllipseOutput)
{
  HxGiPlotGeneratorPtr generator = HxGiPlotGenerator::createObject();
  HxGiConveyorConnectorPtr source = HxGiConveyorConnector::createObject();
  // Hides the fixture's sink, which gets nothing in this test.
  TextCatcher sink;
  generator->input().addSourceNode(source->output());
  generator->output().setDestGeometry(sink);
  const HxGePoint3d line[] = {{0, 0, 0}, {4, 0, 0}};
  source->polylineProc(2, line, nullptr, nullptr, 7);
  source->textProc(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), HxString(L"A1"), HxGiTextStyle());
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0].marker, 7);
  ASSERT_EQ(sink.texts.size(), 1u);
  EXPECT_EQ(sink.texts[0], HxString(L"A1"));

  // Without an ellipse output a half circle of radius 10 becomes chords within the curve
  // deviation: every chord's middle lies no further inside than that.
  const HxGeEllipArc3d half({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0, 10.0, 0.0, M_PI);
  // The 0.1 is the curve deviation checked below; the other entries are larger.
  generator->setDeviation({0.5, 0.1, 0.5, 0.5, 0.5});
  generator->ellipArcProc(half, 2.0);
  ASSERT_EQ(sink.got.size(), 2u);
  const std::vector<HxGePoint3d>& chords = sink.got[1].points;
  ASSERT_GT(chords.size(), 3u);
  for (size_t i = 0; i + 1 < chords.size(); ++i) {
    // A chord over angle a has its middle 10 cos(a/2) from the centre, so 0.1 allows an a of about
    // 0.283 and the half circle needs at least 12 chords.
    const HxGePoint3d middle((chords[i].x + chords[i + 1].x) / 2, (chords[i].y + chords[i + 1].y) / 2, 0);
    EXPECT_LE(10.0 - middle.distanceTo(HxGePoint3d()), 0.1 + 1e-9);
  }
  EXPECT_NEAR(chords.back().x, -10.0, 1e-9);

  ArcCatcher arcs;
  generator->setEllipseOut(&arcs);
  generator->ellipArcProc(half, 2.0);
  EXPECT_EQ(sink.got.size(), 2u) << "the arc goes whole to the ellipse output";
  ASSERT_EQ(arcs.widths.size(), 1u);
  // Width and radius are compared exactly: both must arrive unaltered.
  EXPECT_EQ(arcs.widths[0], 2.0);
  EXPECT_EQ(arcs.radii[0], 10.0);
}
} // namespace
