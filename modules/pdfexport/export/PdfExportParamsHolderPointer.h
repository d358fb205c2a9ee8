#pragma once

namespace SX_PDF_2D_EXPORT {

class PdfExportParamsHolder;

// How the export device and its geometry hold the parameters holder: without owning it,
// and refusing (HxError kNullPtr) to reach through when there is none.
class PdfExportParamsHolderPointer
{
public:
  PdfExportParamsHolderPointer(PdfExportParamsHolder* pHolder = nullptr) : m_pHolder(pHolder) {}

  PdfExportParamsHolder* get() const { return m_pHolder; }
  PdfExportParamsHolder& operator*() const;
  PdfExportParamsHolder* operator->() const { return &**this; }
  explicit operator bool() const { return m_pHolder != nullptr; }

private:
  PdfExportParamsHolder* m_pHolder;
};

} // namespace SX_PDF_2D_EXPORT
