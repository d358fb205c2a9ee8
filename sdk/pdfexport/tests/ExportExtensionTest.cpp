// The exporter extension's default operations.
#include "pdfexport/HxPdfExport.h"

#include "gs/HxGsBaseVectorizeDevice.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

namespace {
// Overrides the two vectorizer operations with empty answers, which is enough to create a view;
// the test only looks at its drawable list.
class PlainView : public HxGsViewImpl
{
public:
  int numVectorizers() const override { return 0; }
  HxGsBaseVectorizer* getVectorizer(int) override { return nullptr; }
};

// Only the defaults: the host's own operations are never called here.
class DefaultHost : public HxPdfExportPE
{
public:
  HxSmartPtr<HxGiDefaultContext> createGiContext(HxRxObject*) override { return nullptr; }
  void collectLayoutDrawables(HxGsBaseVectorizeDevice*, HxArray<const HxGiDrawable*>&) override {}
  void layoutHelperReady(HxGsBaseVectorizeDevice*) override {}
  void applyPageSetup(uint32_t) override {}
};

// Draws nothing, because the test tells marks apart by address alone.
class Mark : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw*) const override {}
};
} // namespace

TEST(HxPdfExportPE, AddDrawablesFillsEveryViewButThoseWhoseDrawablesAreLocked)
{
  auto pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  HxGsViewImplPtr views[3];
  // Three views cover the cases: one with its flags as created, one locked, and one with a
  // different bit set.
  for (HxGsViewImplPtr& pView : views) {
    pView = HxRxObjectImpl<PlainView>::createObject();
    pDevice->addView(pView);
  }
  views[1]->setStateFlags(HxGsViewImpl::kDrawablesLocked);
  views[2]->setStateFlags(0x1); // another bit does not lock
  Mark first, second;
  HxArray<const HxGiDrawable*> drawables;
  drawables.append(&first);
  drawables.append(&second);
  auto pHost = HxRxObjectImpl<DefaultHost, HxPdfExportPE>::createObject();
  pHost->addDrawables(drawables, pDevice.get(), nullptr);
  // Comparing whole vectors checks order and count as well as content, so a drawable added twice
  // or out of turn would fail too. The locked view must stay empty rather than receive part of the
  // list.
  const std::vector<const HxGiDrawable*> both{&first, &second};
  EXPECT_EQ(views[0]->drawables(), both);
  EXPECT_TRUE(views[1]->drawables().empty());
  EXPECT_EQ(views[2]->drawables(), both);
}
