#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "pdfexport/PDFExportParams.h"

class HxDbBaseHostAppServices;

namespace SX_PDF_2D_EXPORT {

// The pages of one export run by (full path of the database file, layout name), for links
// from one exported layout to another. Filled on the first lookup, then only read.
class DbLayout2Page
{
public:
  // The host services of the parameters' database, else of the first of their databases
  // that has some, serve databases that give none of their own.
  explicit DbLayout2Page(const PDFExportParams& params);

  // The page of a layout of a file (empty: the database's own file), or -1.
  int findPage(const HxString& fileName, const HxString& layout, HxRxObject* pDatabase);
  // The file name as the database's services (or the run's) find it; the name itself
  // without them.
  HxString getFullPath(const HxString& fileName, HxRxObject* pDatabase) const;

private:
  void init();
  HxRxObject* databaseOfPage(unsigned page) const;

  const PDFExportParams& m_params;
  HxDbBaseHostAppServices* m_pServices = nullptr;
  std::map<std::pair<std::wstring, std::wstring>, int> m_pages;
  std::recursive_mutex m_lock;
  std::atomic<int> m_filled{0};
};

} // namespace SX_PDF_2D_EXPORT
