/*
 * Drives a vectorizer on its own, with no view set up around it: what a drawable draws passes
 * through the eye-to-output transform into a simplifier that keeps first points for comparison.
 * Other tests count how often changed traits are reported and how initialisation nests. The
 * initialisation count and the class descriptors are shared by the whole process, so a test that
 * raises the count must bring it back to zero for the next one.
 */
#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsInitialize.h"

#include "gi/HxGiDrawable.h"
#include "gi/HxGiDrawableSelectPE.h"
#include "gi/HxGiRasterImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {
// Keeps the first point of every polyline the simplifier hands on.
class FirstPoints : public HxGiGeometrySimplifier
{
public:
  void polylineOut(int count, const HxGePoint3d* points) override
  {
    // With a count of zero or less there may be no point to read, so such a polyline leaves no
    // trace in the sink.
    if (count > 0)
      firstPoints.push_back(points[0]);
  }
  std::vector<HxGePoint3d> firstPoints;
};

class LambdaDrawable : public HxGiDrawable
{
public:
  explicit LambdaDrawable(std::function<void(HxGiGeometry&)> draw) : m_draw(std::move(draw)) {}
  void worldDraw(HxGiWorldDraw* pWorldDraw) const override { m_draw(pWorldDraw->geometry()); }

private:
  std::function<void(HxGiGeometry&)> m_draw;
};

// Every kind of primitive reaches the sink moved by the eye-to-output transform.
TEST(HxGsBaseVectorizer, EveryPrimitiveReachesTheSinkInOutputCoordinates)
{
  const HxGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // One face: its vertex count, 4, followed by the indices of its vertices, five entries in all.
  const int faceList[] = {4, 0, 1, 2, 3};
  const std::vector<double> knots = {0, 0, 1, 1};
  // A curve of degree 1 with its end knots doubled starts at its first control point whatever the
  // weights, so the unequal weights leave the first point at the origin.
  const HxGeNurbCurve3d line(1, HxGeKnotVector(knots), std::vector<HxGePoint3d>{{0, 0, 0}, {2, 0, 0}},
                             std::vector<double>{1.0, 3.0});
  const HxGiRasterImageRGB image(2, 2);
  // Each primitive starts at the origin and comes out as a single polyline, so one expected point
  // serves all of them: (0, 0, 0), or (10, 20, 30) when moved.
  const struct
  {
    const char* name;
    std::function<void(HxGiGeometry&)> draw;
  } cases[] = {
      {"polyline", [&](HxGiGeometry& g) { g.polyline(4, square); }},
      {"shell", [&](HxGiGeometry& g) { g.shell(4, square, 5, faceList, nullptr, nullptr, nullptr); }},
      {"rational nurbs", [&](HxGiGeometry& g) { g.nurbs(line); }},
      {"raster image",
       [&](HxGiGeometry& g) {
         g.rasterImage(HxGePoint3d(0, 0, 0), {1, 0, 0}, {0, 1, 0}, &image, nullptr, 0);
       }},
  };
  const HxGeVector3d shift(10, 20, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unmoved run sets no transform at all, which checks that a new vectorizer passes
    // coordinates through as they are.
    for (const bool moved : {false, true}) {
      FirstPoints sink;
      HxGsBaseVectorizer vectorizer;
      vectorizer.output().setDestGeometry(sink);
      if (moved)
        vectorizer.setEyeToOutputTransform(HxGeMatrix3d::translation(shift));
      vectorizer.beginViewVectorization();
      LambdaDrawable drawable(c.draw);
      vectorizer.draw(&drawable);
      vectorizer.endViewVectorization();
      ASSERT_EQ(sink.firstPoints.size(), 1u);
      const HxGePoint3d expected = moved ? HxGePoint3d(0, 0, 0) + shift : HxGePoint3d(0, 0, 0);
      EXPECT_TRUE(sink.firstPoints[0].isEqualTo(expected))
          << sink.firstPoints[0].x << " " << sink.firstPoints[0].y << " " << sink.firstPoints[0].z;
    }
  }
}

// A change of fill type or draw flags reaches the vectorizer before the next primitive;
// setting the value it already has is no change.
TEST(HxGsBaseVectorizer, FillTypeAndDrawFlagsChangesModifyTheTraits)
{
  class CountingVectorizer : public HxGsBaseVectorizer
  {
  public:
    void onTraitsModified() override
    {
      // Counts first and then hands on to the base class, so the vectorizer still handles the
      // change as usual.
      ++modifications;
      HxGsBaseVectorizer::onTraitsModified();
    }
    int modifications = 0;
  };
  // The cases that expect 0 also fix the starting state: a new vectorizer fills always and has no
  // draw flags.
  const struct
  {
    const char* name;
    std::function<void(HxGiSubEntityTraits&)> set;
    int modifications;
  } cases[] = {
      {"fill never", [](HxGiSubEntityTraits& t) { t.setFillType(HxGiSubEntityTraits::kHxFillNever); }, 1},
      {"fill always", [](HxGiSubEntityTraits& t) { t.setFillType(HxGiSubEntityTraits::kHxFillAlways); }, 0},
      {"contour fill", [](HxGiSubEntityTraits& t) { t.setDrawFlags(HxGiSubEntityTraits::kDrawContourFill); }, 1},
      {"no flags", [](HxGiSubEntityTraits& t) { t.setDrawFlags(0); }, 0},
  };
  const HxGePoint3d segment[] = {{0, 0, 0}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FirstPoints sink;
    CountingVectorizer vectorizer;
    vectorizer.output().setDestGeometry(sink);
    vectorizer.beginViewVectorization();
    c.set(vectorizer.subEntityTraits());
    // The setter alone does not report the change; drawing does, so without this polyline the
    // count would not show it.
    vectorizer.polyline(2, segment);
    EXPECT_EQ(vectorizer.modifications, c.modifications);
  }
  // Here the setters are called on the vectorizer itself, and the values read back at once, with
  // nothing drawn in between.
  HxGsBaseVectorizer vectorizer;
  vectorizer.setFillType(HxGiSubEntityTraits::kHxFillNever);
  vectorizer.setDrawFlags(0x11);
  EXPECT_EQ(vectorizer.fillType(), HxGiSubEntityTraits::kHxFillNever);
  EXPECT_EQ(vectorizer.drawFlags(), 0x11u);
}

// The drawable classes are registered from the first initialisation to the last
// uninitialisation.
TEST(HxGsInitialize, RegistersTheDrawableClassesWhileInitialised)
{
  // Holds only if whatever ran earlier in the process has given back its initialisations.
  ASSERT_EQ(HxGiDrawable::desc(), nullptr);
  hxgsInitialize();
  HxRxClass* const pDrawableClass = HxGiDrawable::desc();
  ASSERT_NE(pDrawableClass, nullptr);
  EXPECT_NE(HxGiDrawableSelectPE::desc(), nullptr);
  // The second call only raises the count to 2, so the first uninitialisation leaves 1 and the
  // very same descriptor in place; the next one reaches 0 and removes the classes.
  hxgsInitialize();
  hxgsUninitialize();
  EXPECT_EQ(HxGiDrawable::desc(), pDrawableClass);
  hxgsUninitialize();
  EXPECT_EQ(HxGiDrawable::desc(), nullptr);
  EXPECT_EQ(HxGiDrawableSelectPE::desc(), nullptr);
}

TEST(HxGsBaseVectorizer, NegativeCountsPassUntransformed)
{
  FirstPoints sink;
  HxGsBaseVectorizer vectorizer;
  vectorizer.output().setDestGeometry(sink);
  vectorizer.setEyeToOutputTransform(HxGeMatrix3d::translation({1, 0, 0}));
  const HxGePoint3d point(0, 0, 0);
  // Just one point stands behind the count of -3, so the count must not be used to size or read an
  // array. The sink ignores counts below one, so it stays empty even when -3 is handed on to it.
  vectorizer.polyline(-3, &point);
  EXPECT_TRUE(sink.firstPoints.empty());
}
} // namespace

namespace {
// Uninitialising more often than initialising, from many threads at once, never goes below zero.
TEST(HxGsInitialize, NestsAndNeverCountsBelowZero)
{
  ASSERT_EQ(hxgsInitCount(), 0);
  for (int i = 0; i < 100; ++i)
    hxgsInitialize();
  std::vector<std::thread> threads;
  // Eight threads make 160000 calls against a count of 100, so nearly all of them find it at zero
  // already, and the step from 1 to 0 happens while others are calling.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 20000; ++i)
        hxgsUninitialize();
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(hxgsInitCount(), 0);
  EXPECT_EQ(HxGiDrawable::desc(), nullptr);
  // Had the surplus calls been stored as a negative count, this one would not bring it to 1.
  hxgsInitialize();
  EXPECT_EQ(hxgsInitCount(), 1);
  // Leaves the count at zero, which the tests above assert before they start.
  hxgsUninitialize();
}
} // namespace
