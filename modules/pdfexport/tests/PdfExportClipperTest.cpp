#include "export/PdfExportClipper.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "gi/HxGiInitialize.h"
#include "kit/HxError.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxDynamicLinker.h"

namespace {
using SX_PDF_2D_EXPORT::PdfExportClipper;

class LineRecorder : public HxGiConveyorGeometry
{
public:
  void polylineProc(int n, const HxGePoint3d* pts, const HxGeVector3d*, const HxGeVector3d*, int64_t) override
  {
    lines.emplace_back(pts, pts + n);
  }
  void polygonProc(int, const HxGePoint3d*, const HxGeVector3d*, const HxGeVector3d*) override {}
  void polypointProc(int, const HxGePoint3d*, const HxCmEntityColor*, const HxCmTransparency*, const HxGeVector3d*,
                     const HxGeVector3d*, const int64_t*, int) override
  {}
  std::vector<std::vector<HxGePoint3d>> lines;
};

// The output of an upstream stage: whatever it is linked to receives its geometry.
class Feed : public HxGiConveyorOutput
{
public:
  void setDestGeometry(HxGiConveyorGeometry& destination) override { m_pDestination = &destination; }
  HxGiConveyorGeometry& destGeometry() const override { return *m_pDestination; }

private:
  HxGiConveyorGeometry* m_pDestination = nullptr;
};

class ClipperStage : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hxgiInitialize();
    m_stage = PdfExportClipper::createObject();
    m_stage->output().setDestGeometry(m_sink);
    m_stage->input().addSourceNode(m_feed);
  }
  void TearDown() override
  {
    m_stage = HxSmartPtr<PdfExportClipper>();
    hxgiUninitialize();
  }
  // Sends a horizontal line from x = -100 to 100 at height y through the stage; answers the
  // length that comes out.
  double lengthThrough(double y)
  {
    m_sink.lines.clear();
    const HxGePoint3d line[] = {{-100, y, 0}, {100, y, 0}};
    m_feed.destGeometry().polylineProc(2, line, nullptr, nullptr, -1);
    double length = 0.0;
    for (const auto& part : m_sink.lines)
      length += std::fabs(part.back().x - part.front().x);
    return length;
  }

  LineRecorder m_sink;
  Feed m_feed;
  HxSmartPtr<PdfExportClipper> m_stage;
};

TEST_F(ClipperStage, StartsOffAndEveryPushSwitchesItOn)
{
  EXPECT_EQ(m_stage->numRefs(), 1);
  EXPECT_FALSE(m_stage->clipper().enabled());
  EXPECT_NEAR(lengthThrough(2), 200.0, 1e-9);

  EXPECT_TRUE(m_stage->push(HxGePoint2d(0, 0), HxGePoint2d(10, 5)));
  EXPECT_TRUE(m_stage->clipper().enabled());
  const auto& corners = m_stage->clipper().clipStage(0).loops().at(0);
  const std::vector<HxGePoint2d> expected{{0, 0}, {10, 0}, {10, 5}, {0, 5}};
  EXPECT_EQ(corners, expected);
  EXPECT_EQ(m_stage->clipper().clipStageOptions(0), 0);
  EXPECT_NEAR(lengthThrough(2), 10.0, 1e-9);
  EXPECT_NEAR(lengthThrough(7), 0.0, 1e-9);

  // Popping the only stage leaves the stage on with no boundary: everything passes.
  m_stage->pop();
  EXPECT_TRUE(m_stage->clipper().enabled());
  EXPECT_EQ(m_stage->clipper().numClipStages(), 0);
  EXPECT_NEAR(lengthThrough(7), 200.0, 1e-9);
}

TEST_F(ClipperStage, DevicePointPushesConvertLoopsAndAllowNone)
{
  // Two loops: a 20 x 20 square with a 10 x 10 hole.
  const HxGsDCPoint points[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
  const int sizes[] = {4, 4};
  EXPECT_TRUE(m_stage->push(points, sizes, 2));
  EXPECT_EQ(m_stage->clipper().clipStageOptions(0), 1);
  EXPECT_EQ(m_stage->clipper().clipStage(0).loops().size(), 2u);
  EXPECT_NEAR(lengthThrough(10), 10.0, 1e-9);
  EXPECT_NEAR(lengthThrough(2), 20.0, 1e-9);

  // No loops at all: an empty stage that still switches the clipper on and clips away everything.
  m_stage->pop();
  EXPECT_TRUE(m_stage->push(points, nullptr, 0));
  EXPECT_EQ(m_stage->clipper().numClipStages(), 1);
  EXPECT_TRUE(m_stage->clipper().clipStage(0).isEmpty());
  EXPECT_TRUE(m_stage->clipper().enabled());
  EXPECT_NEAR(lengthThrough(10), 0.0, 1e-9);

  // Sizes that describe no loops of the points are refused, and push no stage.
  const int negative[] = {4, -4};
  const int huge[] = {std::numeric_limits<int>::max(), 4};
  for (const auto& push : std::vector<std::function<void()>>{
           [&] { m_stage->push(points, negative, 2); }, [&] { m_stage->push(points, huge, 2); },
           [&] { m_stage->push(points, nullptr, 1); }, [&] { m_stage->push(nullptr, sizes, 2); }})
    EXPECT_THROW(push(), HxError);
  EXPECT_EQ(m_stage->clipper().numClipStages(), 1);
}

// A host that only loads the module reaches the stage by its class name.
TEST(ClipperStageClass, TheLoadedModuleRegistersItsStageForTheTimeItIsLoaded)
{
  hxgiInitialize();
  ASSERT_EQ(hxrxFindClass(L"PdfExportClipper"), nullptr);
  HxRxModulePtr pModule = hxrxDynamicLinker()->loadModule(L"SX_PdfExport", false);
  ASSERT_FALSE(pModule.isNull());
  HxRxClass* pClass = hxrxFindClass(L"PdfExportClipper");
  ASSERT_NE(pClass, nullptr);
  {
    HxRxObjectPtr pObject = hxrxCreateObject(L"PdfExportClipper");
    ASSERT_FALSE(pObject.isNull());
    EXPECT_EQ(pObject->isA(), pClass);
    EXPECT_TRUE(pObject->isKindOf(pClass));
    EXPECT_EQ(HxRxObjectPtr(pObject->queryX(pClass), kHxRxObjAttach).get(), pObject.get());

    // The stage made by name clips like one made directly.
    auto* pStage = static_cast<PdfExportClipper*>(pObject.get());
    LineRecorder sink;
    Feed feed;
    pStage->output().setDestGeometry(sink);
    pStage->input().addSourceNode(feed);
    EXPECT_TRUE(pStage->push(HxGePoint2d(0, 0), HxGePoint2d(10, 5)));
    const HxGePoint3d line[] = {{-100, 2, 0}, {100, 2, 0}};
    feed.destGeometry().polylineProc(2, line, nullptr, nullptr, -1);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_NEAR(sink.lines[0].front().x, 0.0, 1e-9);
    EXPECT_NEAR(sink.lines[0].back().x, 10.0, 1e-9);
  }
  pModule.release();
  hxrxDynamicLinker()->unloadModule(L"SX_PdfExport");
  EXPECT_EQ(hxrxFindClass(L"PdfExportClipper"), nullptr);
  hxgiUninitialize();
}

TEST(ClipperStageClass, WithoutTheGraphicsClassesCreationFails)
{
  try {
    PdfExportClipper::createObject();
    FAIL() << "created without the clipper class";
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kNotInitializedYet);
  }
}
} // namespace
