#pragma once

#include <cstdint>

#include "export/Hx2dExportDevice.h"
#include "kit/HxRxObject.h"

namespace SX_PDF_2D_EXPORT
{

// While it lives, the host's page setup of one page is applied to the database inside a
// transaction of its own; the end of the scope rolls it back.
class PagesetupToLayout
{
public:
  PagesetupToLayout(HxRxObject* pDb, uint32_t page);
  ~PagesetupToLayout();
  PagesetupToLayout(const PagesetupToLayout&) = delete;
  PagesetupToLayout& operator=(const PagesetupToLayout&) = delete;

  // Keeps the graphics-model state of the database's drawables for the end of the scope.
  void saveGsModel() { m_savedModel.save(nullptr); }

private:
  HxRxObject* m_pDb = nullptr;
  SavedGsModelData m_savedModel;
};

} // namespace SX_PDF_2D_EXPORT
