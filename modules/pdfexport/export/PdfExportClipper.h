#pragma once

#include "gi/HxGiOrthoClipperEx.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

namespace SX_PDF_2D_EXPORT {

// A clip stage for callers that build their own conveyor: it clips what passes through
// it against polygonal or rectangular boundaries pushed onto it. It starts switched off
// and passes everything until the first push; every push switches it on. Visible outside
// the module file; the module registers its class, so a caller may also create it by name.
class __attribute__((visibility("default"))) PdfExportClipper : public HxGiConveyorNode
{
  // createObject makes a stage directly, registered or not.
  HX_DECLARE_MEMBERS(PdfExportClipper);

public:
  HxGiConveyorInput& input() override { return m_pClipper->input(); }
  HxGiConveyorOutput& output() override { return m_pClipper->output(); }

  void setDrawContext(HxGiConveyorContext* pContext) { m_pClipper->setDrawContext(pContext); }
  void setDeviation(const HxArray<double>& deviations) { m_pClipper->setDeviation(deviations); }
  void setDeviation(const HxGiDeviation* pDeviation) { m_pClipper->setDeviation(pDeviation); }

  // A boundary of `numLoops` loops of device points; `loopSizes` gives each loop's count
  // and the points follow loop after loop. Sizes that describe no loops of the points (a
  // negative size, a total beyond an int, no sizes or no points) raise HxError 5.
  bool push(const HxGsDCPoint* points, const int* loopSizes, int numLoops);
  // A rectangular boundary, counter-clockwise from its minimum corner.
  bool push(const HxGePoint2d& min, const HxGePoint2d& max);
  // Drops the last boundary; the stage stays switched on.
  void pop();

  // The inner clipper, for inspection.
  const HxGiOrthoClipperEx& clipper() const { return *m_pClipper; }

protected:
  PdfExportClipper();

private:
  HxGiOrthoClipperExPtr m_pClipper;
};

} // namespace SX_PDF_2D_EXPORT
