#include "export/PdfExportClipper.h"

#include <vector>

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT
{

namespace
{
constexpr int kDevicePointStage = 1;
constexpr int kRectangleStage = 0;
} // namespace

HxSmartPtr<PdfExportClipper> PdfExportClipper::createObject()
{
  return HxRxObjectImpl<PdfExportClipper, PdfExportClipper>::createObject();
}

HxRxClass* PdfExportClipper::isA() const { return HxRxObject::desc(); }

HxRxObject* PdfExportClipper::queryX(const HxRxClass* pClass) const { return HxRxObject::queryX(pClass); }

PdfExportClipper::PdfExportClipper()
{
  HxRxClass* pClass = HxGiOrthoClipperEx::desc();
  if (!pClass)
    throw HxError(kNotInitializedYet);
  m_pClipper = HxGiOrthoClipperEx::cast(pClass->create().get());
  if (m_pClipper.isNull())
    throw HxError(kNotInitializedYet);
  m_pClipper->disable();
}

bool PdfExportClipper::push(const HxGsDCPoint* points, const int* loopSizes, int numLoops)
{
  int total = 0;
  for (int i = 0; i < numLoops; ++i)
    total += loopSizes[i];
  std::vector<HxGePoint2d> converted(size_t(total > 0 ? total : 0));
  for (size_t i = 0; i < converted.size(); ++i)
    converted[i] = HxGePoint2d(double(points[i].x), double(points[i].y));
  m_pClipper->pushClipStage(numLoops < 1 ? 0 : numLoops, loopSizes, total, converted.data(), nullptr,
                            kDevicePointStage);
  m_pClipper->enable();
  return true;
}

bool PdfExportClipper::push(const HxGePoint2d& min, const HxGePoint2d& max)
{
  const HxGePoint2d corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const int loopSize = 4;
  m_pClipper->pushClipStage(1, &loopSize, 4, corners, nullptr, kRectangleStage);
  m_pClipper->enable();
  return true;
}

void PdfExportClipper::pop() { m_pClipper->popClipStage(); }

} // namespace SX_PDF_2D_EXPORT
