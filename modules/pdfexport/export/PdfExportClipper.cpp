/*
 * Wraps an inner clipper as a conveyor node and keeps its boundaries as a stack. Each push adds a
 * stage and enables the clipper, and pop takes one stage off without disabling it. Registration is
 * separate: rxInit and rxUninit must alternate, and either one called twice in a row throws.
 */
#include "export/PdfExportClipper.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

namespace SX_PDF_2D_EXPORT {

namespace {
constexpr int kDevicePointStage = 1;
constexpr int kRectangleStage = 0;
} // namespace

HX_DEFINE_RTTI_MEMBERS(PdfExportClipper, HxRxObject)

HxSmartPtr<PdfExportClipper> PdfExportClipper::createObject()
{
  return HxRxObjectImpl<PdfExportClipper, PdfExportClipper>::createObject();
}

HxRxObjectPtr PdfExportClipper::pseudoConstructor()
{
  return createObject();
}

void PdfExportClipper::rxInit()
{
  rxInit(nullptr);
}

void PdfExportClipper::rxInit(HxRxAppNameChangeFuncPtr pAppNameChangeFunc)
{
  if (g_pDesc)
    throw HxError(HxString(L"Class PdfExportClipper is already registered"));
  g_pDesc = newHxRxClass(L"PdfExportClipper", HxRxObject::desc(), pseudoConstructor, 0, 0, 0, HxString::kEmpty,
                         HxString::kEmpty, pAppNameChangeFunc, 0, nullptr, nullptr);
}

void PdfExportClipper::rxUninit()
{
  if (!g_pDesc)
    throw HxError(kNotInitializedYet);
  deleteHxRxClass(g_pDesc);
  g_pDesc = nullptr;
}

PdfExportClipper::PdfExportClipper()
{
  // The inner clipper's class must be registered before a stage is made, even one made through
  // createObject.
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
  // Sizes that cannot describe loops of the points given would read past them.
  if (numLoops > 0 && !loopSizes)
    throw HxError(kInvalidInput);
  // Summed in 64 bits, so a total beyond an int is caught before it is narrowed. All checks come
  // before the push, so bad sizes leave the existing stages as they were.
  int64_t total = 0;
  for (int i = 0; i < numLoops; ++i) {
    if (loopSizes[i] < 0 || total + loopSizes[i] > std::numeric_limits<int>::max())
      throw HxError(kInvalidInput);
    total += loopSizes[i];
  }
  if (total > 0 && !points)
    throw HxError(kInvalidInput);
  std::vector<HxGePoint2d> converted(size_t(total > 0 ? total : 0));
  for (size_t i = 0; i < converted.size(); ++i)
    converted[i] = HxGePoint2d(double(points[i].x), double(points[i].y));
  // A loop count below one still pushes a stage, with no loops and no points, so it needs its own
  // pop too.
  m_pClipper->pushClipStage(numLoops < 1 ? 0 : numLoops, loopSizes, int(total), converted.data(), nullptr,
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

void PdfExportClipper::pop()
{
  m_pClipper->popClipStage();
}

} // namespace SX_PDF_2D_EXPORT
