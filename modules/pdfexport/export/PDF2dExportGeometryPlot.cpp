// Arcs of plotted output, which the page draws as curves at their own width.
#include "export/PDF2dExportGeometry.h"

#include "gi/HxGiContext.h"

#include <cmath>

namespace SX_PDF_2D_EXPORT {

namespace {
// The drawing context's end and join styles as the page's: butt, projecting square, round.
int pdfStyle(int style)
{
  return style == 0 ? 0 : style == 1 ? 2 : 1;
}
} // namespace

bool PDF2dExportGeometry::ellipArcProc(const HxGeEllipArc3d& given, double width)
{
  constexpr double kZero = 1e-10;
  if (std::fabs(given.majorRadius()) <= kZero || std::fabs(given.minorRadius()) <= kZero ||
      given.normal().length() <= kZero)
    return false;
  HxGeEllipArc3d arc = given;
  if (arc.normal().z < 0.0)
    arc.reverseParam();
  const double savedWeight = m_lineWeight;
  setCapJoin(SX_PDF::PDFLineCap(0), SX_PDF::PDFLineJoin(1));
  set_LineWeight(std::fabs(width));
  dc_ellipse(arc);
  const HxGiDefaultContext* pContext = drawContext();
  setCapJoin(SX_PDF::PDFLineCap(pdfStyle(pContext ? pContext->lineEndStyle() : HxGiDefaultContext::kRound)),
             SX_PDF::PDFLineJoin(pdfStyle(pContext ? pContext->lineJoinStyle() : HxGiDefaultContext::kRound)));
  set_LineWeight(savedWeight);
  return true;
}

} // namespace SX_PDF_2D_EXPORT
