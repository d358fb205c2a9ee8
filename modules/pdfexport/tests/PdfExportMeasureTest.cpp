// What an export view measures and depends on: its clip rectangle on the page, its extents, from a pass that writes no
// page content with the block cache or without; the deviation and linetype dependencies a
// drawable's output takes from the view; the framework flags the parameters set; and the
// drawing context's mode while hatches go out as paths.
#include "PdfExportFixtures.h"
#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportView.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"
#include "module/HxPrcContextForPdfExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace SX_PDF_2D_EXPORT;

namespace {

using PdfExportTest::Sketch;

class Context : public HxGiDefaultContext
{
public:
  bool materialTraits(const HxDbStub*, HxGiMaterialTraitsData&) const override { return false; }
  unsigned circleZoomPercent(std::uint64_t) const override { return m_circleZoom; }
  unsigned m_circleZoom = 100;
};

// A device of 4000 x 4000 units, a view of 200 x 200 drawing units about (100, 100), and a
// second view that draws the same drawable.
struct Page
{
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  std::shared_ptr<SX_PDF::PDFContentStream> pContent = document.newContentStream();
  HxSmartPtr<PDF2dExportDevice> pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  PDF2dExportView* pView = nullptr;
  PDF2dExportView* pOther = nullptr;

  Page(bool cache, const HxGiDrawable& drawable)
  {
    holder.m_currentContent = pContent.get();
    holder.m_currentPage = document.newDictionary(true, "/Page");
    holder.m_currentPage.replaceKey("/Resources", document.newDictionary(false));
    holder.m_currentPage.replaceKey("/Contents", QPDFObjectHandle::newArray({pContent->stream()}));
    pDevice->setParams(&holder);
    HxGsDCRect rect;
    rect.m_max = {4000, 4000};
    pDevice->onSize(rect);
    pDevice->enableBlockCachSupport(cache);
    for (PDF2dExportView** ppView : {&pView, &pOther}) {
      HxGsViewImplPtr pGsView = pDevice->createView();
      pGsView->setView({100, 100, 10}, {100, 100, 0}, {0, 1, 0}, 200, 200);
      pGsView->add(&drawable);
      pDevice->addView(pGsView);
      *ppView = static_cast<PDF2dExportView*>(pGsView.get());
    }
  }
  std::string update()
  {
    const size_t before = pContent->text().size();
    pDevice->update();
    return pContent->text().substr(before);
  }
};

void drawing(HxGiWorldDraw* pWd)
{
  const HxGePoint3d line[] = {{10, 20, 0}, {150, 90, 0}};
  pWd->geometry().polyline(2, line);
  pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillAlways);
  const HxGePoint3d square[] = {{40, 5, 1}, {60, 5, 1}, {60, 25, 1}, {40, 25, 1}};
  const int face[] = {4, 0, 1, 2, 3};
  pWd->geometry().shell(4, square, 5, face);
}

// Takes every drawable into embedded 3D content, counting them.
class TakeEverything : public HxPrcContextForPdfExport
{
public:
  bool shouldExportAsPRC(const HxGiDrawable*, const HxGiPathNode*, const HxGsClientViewInfo&,
                         uint32_t& viewportIndex) const override
  {
    ++m_asked;
    viewportIndex = 1;
    return true;
  }
  mutable int m_asked = 0;
};

} // namespace

TEST(ExportViewMeasure, ExtentsAreWhatTheViewDrawsAndMeasuringWritesNothing)
{
  for (const bool cache : {false, true}) {
    SCOPED_TRACE(cache ? "block cache" : "direct");
    Sketch sketch(drawing);
    Page page(cache, sketch);
    HxGeBoundBlock3d box;
    ASSERT_TRUE(page.pView->viewExtents(box));
    HxGePoint3d lo, hi;
    box.getMinMaxPoints(lo, hi);
    EXPECT_DOUBLE_EQ(lo.x, 10.0);
    EXPECT_DOUBLE_EQ(lo.y, 5.0);
    EXPECT_DOUBLE_EQ(hi.x, 150.0);
    EXPECT_DOUBLE_EQ(hi.y, 90.0);
    EXPECT_DOUBLE_EQ(hi.z, 1.0);
    EXPECT_TRUE(page.pContent->text().empty()) << "a measure writes no page content";
    EXPECT_TRUE(page.pOther->isVisible()) << "the other view is shown again";
    EXPECT_FALSE(page.pDevice->isFlagSet(HxGsBaseVectorizeDevice::kFirstFlags, Hx2dExportDevice::kExtentsUpdateFlag));
    // With the cache the measure recorded this view's metafile and only this view's.
    EXPECT_EQ(page.pView->cachedMetafile(&sketch) != nullptr, cache);
    EXPECT_EQ(page.pOther->cachedMetafile(&sketch), nullptr);
    EXPECT_EQ(sketch.m_draws, cache ? 2 : 1);

    // The page is then drawn as ever, the measured view out of its metafile.
    EXPECT_NE(page.update().find("3000 1800 l\n"), std::string::npos);
    EXPECT_EQ(sketch.m_draws, 3);
  }

  // With embedded 3D content a measure still sees the drawable and offers it to no one.
  Sketch sketch(drawing);
  Page page(false, sketch);
  auto pTaker = HxRxObjectImpl<TakeEverything>::createObject();
  page.holder.params().m_prcMode = 2;
  page.holder.params().m_prcContext = pTaker;
  HxGeBoundBlock3d measured;
  EXPECT_TRUE(page.pView->viewExtents(measured));
  EXPECT_EQ(pTaker->m_asked, 0);
  EXPECT_TRUE(page.pDevice->geometry().prcViewports().empty());

  Sketch nothing([](HxGiWorldDraw*) {});
  Page empty(false, nothing);
  HxGeBoundBlock3d box({1, 2, 3}, {4, 5, 6});
  EXPECT_FALSE(empty.pView->viewExtents(box));
  HxGePoint3d lo, hi;
  box.getMinMaxPoints(lo, hi);
  EXPECT_EQ(lo.x, 1.0) << "left as it was";
}

TEST(ExportViewMeasure, ADrawableNotesWhatOfTheViewItsOutputDependsOn)
{
  const struct
  {
    int type;
    uint32_t mark;
  } cases[] = {{0, 64}, {1, 128}, {2, 128}, {3, 1024}, {4, 1024}, {5, 1024}, {-1, 1024}};
  for (const auto& c : cases) {
    double asked = 0.0;
    Sketch sketch([&](HxGiWorldDraw* pWd) {
      asked = pWd->deviation(HxGiDeviationType(c.type), HxGePoint3d::kOrigin);
      drawing(pWd);
    });
    Page page(false, sketch);
    page.update();
    EXPECT_EQ(page.pView->viewDependencyFlags(), c.mark) << c.type;
    // Half a device unit: 200 drawing units over 4000 device units.
    EXPECT_DOUBLE_EQ(asked, 0.025) << c.type;
  }

  Sketch plain(drawing);
  Page page(false, plain);
  page.update();
  EXPECT_EQ(page.pView->viewDependencyFlags(), 0u) << "a drawable asking nothing depends on nothing";
  EXPECT_EQ(page.pView->linetypeGenerationCriteria(),
            HxGsBaseVectorizer::kLinetypeCircles | HxGsBaseVectorizer::kLinetypeComplexCurves)
      << "the export device lays linetypes along circles and complex curves whole";
  EXPECT_EQ(page.pView->viewDependencyFlags(), 0x8000u);

  page.pView->setViewport(0.2, 0.2, 0.2, 0.6);
  EXPECT_EQ(page.pView->deviation(kHxGiMaxDevForCurve, HxGePoint3d::kOrigin), 1e100) << "a viewport without width";
}

TEST(ExportViewMeasure, RecordedCurvesStayCurvesWhenTheVectorizerBreaksCurvesUp)
{
  Sketch sketch([](HxGiWorldDraw* pWd) {
    const std::vector<HxGePoint3d> points = {{20, 20, 0}, {60, 150, 0}, {100, 20, 0}, {140, 150, 0}};
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    pWd->geometry().nurbs(HxGeNurbCurve3d(3, HxGeKnotVector(8, knots), points, std::vector<double>(), false));
  });
  for (const bool cache : {false, true}) {
    Page page(cache, sketch);
    page.pOther->hide();
    page.pView->setDrawContextFlags(HxGsBaseVectorizer::kTessellateCurves, true);
    const std::string content = page.update();
    EXPECT_EQ(content.find(" c\n") != std::string::npos, cache) << (cache ? "recorded" : "direct");
    EXPECT_TRUE(page.pView->drawContextFlags() & HxGsBaseVectorizer::kTessellateCurves) << "set back";
  }
}

TEST(ExportViewMeasure, TheParametersSwitchesAreTheDevicesFrameworkFlags)
{
  Sketch sketch(drawing);
  Page page(false, sketch);
  PDFExportParams& params = page.holder.params();
  params.m_deviceCacheOption = true;
  params.m_deviceOption1 = true;
  page.pDevice->setParams(&page.holder);
  EXPECT_EQ(page.pDevice->flags(HxGsBaseVectorizeDevice::kFirstFlags), 0x100000u);
  EXPECT_EQ(page.pDevice->flags(HxGsBaseVectorizeDevice::kSecondFlags), 0x1u);
  params = PDFExportParams();
  params.m_deviceOption2 = true;
  page.pDevice->setParams(&page.holder);
  page.pDevice->enableBlockCachSupport(true);
  EXPECT_EQ(page.pDevice->flags(HxGsBaseVectorizeDevice::kFirstFlags), 0x80020u);
  EXPECT_EQ(page.pDevice->flags(HxGsBaseVectorizeDevice::kSecondFlags), 0u);
}

TEST(ExportViewMeasure, HatchesAsPathsSetTheContextsModeForThePassOnly)
{
  auto pContext = HxRxObjectImpl<Context>::createObject();
  int seen = -1;
  bool fail = false;
  Sketch sketch([&](HxGiWorldDraw* pWd) {
    seen = pContext->mode();
    drawing(pWd);
    if (fail)
      throw HxError(kNullPtr);
  });
  for (const int hatchMode : {0, 1, 2, 3}) {
    Page page(false, sketch);
    page.pDevice->setUserGiContext(pContext.get());
    page.holder.params().m_solidHatchMode = hatchMode;
    pContext->setMode(7);
    page.update();
    EXPECT_EQ(seen, hatchMode == 3 ? 1 : 7) << hatchMode;
    EXPECT_EQ(pContext->mode(), 7) << hatchMode;
    fail = true;
    EXPECT_THROW(page.update(), HxError);
    EXPECT_EQ(pContext->mode(), 7) << "put back when the pass throws";
    fail = false;
  }
}

TEST(ExportViewMeasure, TheClipRectangleIsTheViewportWithinThePrintableAreaSnappedOutwardToPoints)
{
  struct Case
  {
    const char* name;
    double viewport[4];
    HxGsDCRect area;
    HxGsDCRect expected;
  };
  const auto rect = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    HxGsDCRect r;
    r.m_min = {x0, y0};
    r.m_max = {x1, y1};
    return r;
  };
  // At 600 device units an inch a PDF point is 8 1/3 units: 1001 lies in point 120, whose
  // outward neighbour starts at 991; 3001 rounds to point 360, whose outward neighbour
  // ends at 3008.
  const Case cases[] = {
      {"whole page", {0, 0, 1, 1}, rect(0, 0, 4000, 4000), rect(0, 0, 4000, 4000)},
      {"area within a unit's diagonal", {0, 0, 1, 1}, rect(1, 1, 3999, 3999), rect(0, 0, 4000, 4000)},
      {"smaller area", {0, 0, 1, 1}, rect(1001, 1001, 3001, 3001), rect(991, 991, 3008, 3008)},
      {"viewport off the area", {0, 0, 0.25, 0.25}, rect(2000, 2000, 4000, 4000), rect(0, 0, 0, 8)},
  };
  for (const Case& c : cases) {
    Sketch sketch(drawing);
    Page page(false, sketch);
    page.pOther->hide();
    page.pView->setViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
    const HxGsDCRect& a = c.area;
    page.pDevice->setClipOutline(
        {{a.m_min.x, a.m_max.y}, {a.m_min.x, a.m_min.y}, {a.m_max.x, a.m_min.y}, {a.m_max.x, a.m_max.y}});
    const std::string content = page.update();
    const HxGsDCRect& r = page.pView->clipRect();
    EXPECT_EQ(r.m_min.x, c.expected.m_min.x) << c.name;
    EXPECT_EQ(r.m_min.y, c.expected.m_min.y) << c.name;
    EXPECT_EQ(r.m_max.x, c.expected.m_max.x) << c.name;
    EXPECT_EQ(r.m_max.y, c.expected.m_max.y) << c.name;
    // The view's line lies inside every rectangle but the degenerate one.
    const bool drawn = content.find(" l\nS\n") != std::string::npos;
    EXPECT_EQ(drawn, r.m_max.x > 0) << c.name;
  }
}

TEST(ExportViewMeasure, AViewportOutlineClipsTheLineWorkInsideItsRectangle)
{
  Sketch sketch(drawing);
  Page page(false, sketch);
  page.pOther->hide();
  page.pView->setViewportClipRegion({3}, {{0, 0}, {4000, 0}, {0, 4000}});
  const std::string content = page.update();
  const size_t outline = content.find("4000 0 l\n0 4000 l\n");
  ASSERT_NE(outline, std::string::npos) << content;
  const size_t rectangle = content.find("4000 4000 l\n", outline);
  ASSERT_NE(rectangle, std::string::npos) << "the rectangle follows the outline";
  EXPECT_LT(rectangle, content.find("3000 1800 l\n")) << "both before the drawing";
}

TEST(ExportViewMeasure, CirclesAreTessellatedAsFinelyAsTheCircleZoomAsksWithinItsRange)
{
  auto pContext = HxRxObjectImpl<Context>::createObject();
  Sketch sketch(drawing);
  Page page(false, sketch);
  page.pDevice->setUserGiContext(pContext.get());
  page.update();
  const auto deviation = [&](unsigned zoom, HxGiDeviationType type) {
    static_cast<Context*>(pContext.get())->m_circleZoom = zoom;
    return page.pView->calcScaledDeviation(type, HxGePoint3d::kOrigin);
  };
  const double plain = deviation(100, kHxGiMaxDevForCircle);
  // 20 device units per drawing unit: 0.5 / 20^(1/64); four times the zoom, 0.5 / 80^(1/64).
  EXPECT_NEAR(plain, 0.5 / std::pow(20.0, 0.015625), 1e-12);
  EXPECT_NEAR(deviation(400, kHxGiMaxDevForCircle), 0.5 / std::pow(80.0, 0.015625), 1e-12);
  EXPECT_DOUBLE_EQ(deviation(0, kHxGiMaxDevForCircle), plain) << "no zoom counts as 100 %";
  EXPECT_DOUBLE_EQ(deviation(20001, kHxGiMaxDevForCircle), plain) << "beyond the range counts as 100 %";
  EXPECT_DOUBLE_EQ(deviation(400, kHxGiMaxDevForCurve), plain) << "only circles zoom";
  // A field of 20000 units on 4000 device units: a fifth of a device unit per drawing unit,
  // which coarsens the deviation past half a unit (the depth axis takes no part in it).
  page.pView->setView({100, 100, 10}, {100, 100, 0}, {0, 1, 0}, 20000, 20000);
  EXPECT_NEAR(deviation(100, kHxGiMaxDevForCurve), 0.5 / std::pow(0.2, 0.015625), 1e-12);
  EXPECT_NEAR(deviation(200, kHxGiMaxDevForCircle), 0.5 / std::pow(0.4, 0.015625), 1e-12);
}

TEST(ExportViewMeasure, MultithreadedVectorizationSharesTheDrawablesSoEachIsDrawnOnce)
{
  // Seven drawables, each a line at its own height; the device's count of vectorizers.
  const struct
  {
    bool multithreaded;
    int maxRegenThreads; // 0: the device has no such property
    int vectorizers;
  } cases[] = {{false, 3, 1}, {true, 3, 3}, {true, 0, 1}, {true, 9, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.multithreaded) + " " + std::to_string(c.maxRegenThreads));
    std::vector<std::unique_ptr<Sketch>> sketches;
    for (int i = 0; i < 7; ++i)
      sketches.push_back(std::make_unique<Sketch>([i](HxGiWorldDraw* pWd) {
        const HxGePoint3d line[] = {{10, 10.0 + 20 * i, 0}, {190, 10.0 + 20 * i, 0}};
        pWd->geometry().polyline(2, line);
      }));
    Page page(false, *sketches[0]);
    page.pOther->hide();
    for (size_t i = 1; i < sketches.size(); ++i)
      page.pView->add(sketches[i].get());
    page.holder.params().m_deviceCacheOption = c.multithreaded;
    page.pDevice->setParams(&page.holder);
    if (c.maxRegenThreads)
      page.pDevice->properties().putAt(L"MaxRegenThreads", HxRxVariantValue(int32_t(c.maxRegenThreads)).get());
    EXPECT_EQ(page.pView->numVectorizers(), c.vectorizers);
    const std::string content = page.update();
    for (size_t i = 0; i < sketches.size(); ++i) {
      EXPECT_EQ(sketches[i]->m_draws, 1) << "drawable " << i;
      // Device y of the line: 20 device units per drawing unit.
      const std::string y = " " + std::to_string(200 + 400 * int(i)) + " l\n";
      EXPECT_NE(content.find(y), std::string::npos) << "drawable " << i << ":\n" << content;
    }
    EXPECT_EQ(page.pView->numVectorizersInUse(), 0);
    EXPECT_EQ(page.pView->numVectorizerClones(), c.vectorizers - 1);
  }
}

TEST(ExportViewMeasure, ThePagesCurvesFollowTheViewportsDeviationsItsCirclesTheCircleZoom)
{
  auto pContext = HxRxObjectImpl<Context>::createObject();
  // A circle of 50 drawing units, 1000 device units, in a view whose hidden lines the
  // device removes: it reaches the page broken down into segments.
  Sketch circle([](HxGiWorldDraw* pWd) {
    pWd->geometry().ellipArc({100, 100, 0}, {50, 0, 0}, {0, 50, 0}, 0, 2 * M_PI);
  });
  const auto segments = [&](unsigned zoom) {
    Page page(false, circle);
    page.pOther->hide();
    page.pDevice->setUserGiContext(pContext.get());
    page.holder.params().m_flags |= kUseHLR;
    page.pDevice->setParams(&page.holder);
    page.pView->setMode(2);
    static_cast<Context*>(pContext.get())->m_circleZoom = zoom;
    const std::string content = page.update();
    // The page geometry breaks curves down as the view's deviations of each kind ask.
    for (int type = 0; type < kHxGiDeviationTypeCount; ++type)
      EXPECT_DOUBLE_EQ(page.pDevice->geometry().deviation(HxGiDeviationType(type), HxGePoint3d::kOrigin),
                       page.pView->calcScaledDeviation(HxGiDeviationType(type), HxGePoint3d::kOrigin))
          << type;
    size_t count = 0;
    for (size_t at = content.find(" l\n"); at != std::string::npos; at = content.find(" l\n", at + 1))
      ++count;
    return count;
  };
  // Chords of at most the deviation off the circle: of 0.5 / 0.2^(1/64) device units at 1 %,
  // of 0.5 / 4000^(1/64) at 20000 % (density 20 device units a drawing unit, times the zoom).
  const auto chords = [](double density) {
    const double deviation = 0.5 / std::pow(density, 0.015625);
    return size_t(std::ceil(2 * M_PI / (2 * std::acos(1 - deviation / 1000))));
  };
  const size_t coarse = segments(1), fine = segments(20000);
  EXPECT_EQ(chords(0.2), 99u);
  EXPECT_EQ(chords(4000), 106u);
  EXPECT_EQ(fine - coarse, chords(4000) - chords(0.2)) << coarse << " and " << fine;
}

TEST(ExportViewMeasure, RationalCurvesAreTessellatedByTheViewsDeviation)
{
  // A quarter circle as a rational quadratic about the field's centre.
  const auto pieces = [](double radius) {
    Sketch sketch([radius](HxGiWorldDraw* pWd) {
      const std::vector<HxGePoint3d> points = {
          {100 + radius, 100, 0}, {100 + radius, 100 + radius, 0}, {100, 100 + radius, 0}};
      const double knots[] = {0, 0, 0, 1, 1, 1};
      const std::vector<double> weights = {1.0, std::sqrt(0.5), 1.0};
      pWd->geometry().nurbs(HxGeNurbCurve3d(2, HxGeKnotVector(6, knots), points, weights, false));
    });
    Page page(false, sketch);
    page.pOther->hide();
    const std::string content = page.update();
    EXPECT_EQ(content.find(" c\n"), std::string::npos) << "no Bézier form for a rational curve";
    size_t lines = 0;
    for (size_t at = content.find(" l\n"); at != std::string::npos; at = content.find(" l\n", at + 1))
      ++lines;
    return lines;
  };
  // At 20 device units per unit and half a unit of deviation: a radius of 90 needs about 33
  // pieces, one of 9 about 11, where a fixed count per span would give both the same.
  const size_t large = pieces(90.0), small = pieces(9.0);
  EXPECT_GT(large, 20u);
  EXPECT_LT(small, large / 2);
  EXPECT_GT(small, 4u);
}
