// Lineweights in device units: by a view's lineweight table or scale, and under the
// overrides drawables push.
#include "gs/HxGsBaseVectorizeViewMT.h"

#include "gi/HxGiDrawable.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {
// Notes the width each line is drawn at, under the override in force, and how often the
// traits changed.
class WidthView : public HxGsBaseVectorizeView
{
public:
  void polyline(int count, const HxGePoint3d* points) override
  {
    widths.push_back(lineweightToPixelsOverride(lineWeight(), false));
    HxGsBaseVectorizeView::polyline(count, points);
  }
  void onTraitsModified() override
  {
    HxGsBaseVectorizeView::onTraitsModified();
    ++changes;
  }
  std::vector<double> widths;
  int changes = 0;
};

class Sink : public HxGiGeometrySimplifier
{
public:
  void polylineOut(int, const HxGePoint3d*) override {}
};

class LambdaDrawable : public HxGiDrawable
{
public:
  explicit LambdaDrawable(std::function<void(HxGiWorldDraw&)> draw) : m_draw(std::move(draw)) {}
  void worldDraw(HxGiWorldDraw* pWorldDraw) const override { m_draw(*pWorldDraw); }

private:
  std::function<void(HxGiWorldDraw&)> m_draw;
};

const HxGePoint3d kLine[] = {{0, 0, 0}, {1, 0, 0}};
} // namespace

TEST(HxGsViewImpl, LineweightsTakeTheTableElseTheScale)
{
  std::vector<std::uint8_t> standard;
  for (std::uint8_t i = 0; i < 24; ++i)
    standard.push_back(std::uint8_t(100 + i));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct
  {
    std::vector<std::uint8_t> table;
    double scale;
    double weight;
    double pixels;
  } cases[] = {
      {{}, 0.0, 50.0, 0.0},
      {{}, 0.25, 50.0, 12.5},
      {{}, 0.25, -50.0, 12.5},
      // By the table, whatever the scale: the largest standard weight not above the weight.
      {standard, 0.25, 50.0, 111.0},
      {standard, 0.0, 52.0, 111.0},
      {standard, 0.0, 53.0, 112.0},
      {standard, 0.0, 0.0, 100.0},
      {standard, 0.0, 4.0, 100.0},
      {standard, 0.0, 300.0, 123.0},
      {standard, 0.0, nan, 100.0},
      // A short table gives its last width past its end.
      {{7, 9}, 0.0, 50.0, 9.0},
  };
  auto pView = HxRxObjectImpl<WidthView>::createObject();
  for (const auto& c : cases) {
    pView->setLineweightEnum(c.table);
    pView->setLineweightToDcScale(c.scale);
    EXPECT_DOUBLE_EQ(pView->lineweightToPixels(c.weight), c.pixels)
        << c.weight << " with " << c.table.size() << " widths at " << c.scale;
  }
}

TEST(HxGsBaseVectorizeView, LineweightOverridesScaleTheWidthNestAndEndWithTheirDrawable)
{
  auto pView = HxRxObjectImpl<WidthView>::createObject();
  Sink sink;
  pView->output().setDestGeometry(sink);
  pView->setLineweightToDcScale(0.5);
  const LambdaDrawable pushing([](HxGiWorldDraw& wd) {
    wd.subEntityTraits().setLineWeight(40.0);
    wd.geometry().polyline(2, kLine);
    wd.geometry().pushLineweightOverride(HxGiLineweightOverride{2.0});
    wd.geometry().polyline(2, kLine);
    wd.geometry().pushLineweightOverride(HxGiLineweightOverride{0.25});
    wd.geometry().polyline(2, kLine);
    wd.geometry().popLineweightOverride();
    wd.geometry().polyline(2, kLine);
    // The last override is left pushed.
  });
  const LambdaDrawable after([](HxGiWorldDraw& wd) {
    wd.geometry().polyline(2, kLine);
    // Popping with none pushed changes nothing.
    wd.geometry().popLineweightOverride();
    wd.geometry().polyline(2, kLine);
  });
  pView->add(&pushing);
  pView->add(&after);
  pView->update();
  EXPECT_EQ(pView->widths, (std::vector<double>{20.0, 40.0, 5.0, 40.0, 20.0, 20.0}));
  // Each push and pop, the one at the end of the first drawable too, changes the traits.
  EXPECT_EQ(pView->changes, 4);
  EXPECT_FALSE(pView->hasLineweightOverride());
}

TEST(HxGsBaseVectorizeView, OverriddenWidthsAreNeverNegativeAndRoundHalvesUp)
{
  auto pView = HxRxObjectImpl<WidthView>::createObject();
  pView->setLineweightToDcScale(0.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct
  {
    double scale;
    double weight;
    double pixels;
    long whole;
  } cases[] = {
      {1.0, 41.0, 20.5, 21}, {3.0, 41.0, 61.5, 62}, {0.0, 41.0, 0.0, 0},
      {-2.0, 41.0, 0.0, 0},  {nan, 41.0, 20.5, 21}, {1e300, 41.0, 20.5e300, std::numeric_limits<long>::max()},
  };
  for (const auto& c : cases) {
    pView->pushLineweightOverride(HxGiLineweightOverride{c.scale});
    EXPECT_DOUBLE_EQ(pView->lineweightToPixelsOverride(c.weight, false), c.pixels) << c.scale;
    EXPECT_DOUBLE_EQ(pView->lineweightToPixelsOverride(c.weight, true), std::floor(c.pixels + 0.5)) << c.scale;
    EXPECT_EQ(pView->lineweightToPixelsOverrideInt(c.weight), c.whole) << c.scale;
    pView->popLineweightOverride();
  }
  // Without an override, the view's own width.
  EXPECT_DOUBLE_EQ(pView->lineweightToPixelsOverride(41.0, false), 20.5);
}
