// A page's update written directly against one played from the metafiles a cache pass kept.
#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportView.h"
#include "kit/HxRxObjectImpl.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace SX_PDF_2D_EXPORT;

namespace
{
// A grid of small plans: a frame, a filled square and an arc in each cell.
class Grid : public HxGiDrawable
{
public:
  explicit Grid(int cells) : m_cells(cells) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiSubEntityTraits& traits = pWd->subEntityTraits();
    for (int i = 0; i < m_cells; ++i)
    {
      const double x = (i % 100) * 2.0, y = (i / 100) * 2.0;
      traits.setTrueColor(HxCmEntityColor(uint8_t(i * 7), 0, 0));
      traits.setFillType(HxGiSubEntityTraits::kHxFillNever);
      const HxGePoint3d frame[] = {{x, y, 0}, {x + 1.5, y, 0}, {x + 1.5, y + 1.5, 0}, {x, y + 1.5, 0}, {x, y, 0}};
      pWd->geometry().polyline(5, frame);
      pWd->geometry().ellipArc({x + 0.75, y + 0.75, 0}, {0.5, 0, 0}, {0, 0.5, 0}, 0.0, M_PI);
      traits.setFillType(HxGiSubEntityTraits::kHxFillAlways);
      const HxGePoint3d square[] = {{x + 0.2, y + 0.2, 0}, {x + 0.6, y + 0.2, 0}, {x + 0.6, y + 0.6, 0},
                                    {x + 0.2, y + 0.6, 0}};
      const int faces[] = {4, 0, 1, 2, 3};
      pWd->geometry().shell(4, square, 5, faces);
    }
  }

private:
  int m_cells;
};

void updatePage(benchmark::State& state, bool cache)
{
  Grid grid(int(state.range(0)));
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  auto pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  pDevice->setParams(&holder);
  HxGsDCRect rect;
  rect.m_max = {20000, 20000};
  pDevice->onSize(rect);
  pDevice->enableBlockCachSupport(cache);
  HxGsViewImplPtr pView = pDevice->createView();
  pView->setView({100, 100, 10}, {100, 100, 0}, {0, 1, 0}, 200, 200);
  pView->add(&grid);
  pDevice->addView(pView);
  for (auto _ : state)
  {
    // A fresh content each time, so that every update writes the whole page.
    std::shared_ptr<SX_PDF::PDFContentStream> pContent = document.newContentStream();
    holder.m_currentContent = pContent.get();
    pDevice->update();
    benchmark::DoNotOptimize(pContent->text().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DirectUpdate(benchmark::State& state)
{
  updatePage(state, false);
}

// The first update records; every later one plays the kept metafiles.
void BM_CachedUpdate(benchmark::State& state)
{
  updatePage(state, true);
}
} // namespace

BENCHMARK(BM_DirectUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
