// Pages of an export run by database file and layout name.
#include "export/DbLayout2Page.h"

#include "db/HxDbBaseHostAppServices.h"
#include "dbroot/HxDbBaseDatabasePE.h"

namespace SX_PDF_2D_EXPORT {

namespace {
HxDbBaseHostAppServices* servicesOf(HxRxObject* pDb)
{
  HxDbBaseDatabasePEPtr pPE = pDb ? HxDbBaseDatabasePEPtr(pDb) : HxDbBaseDatabasePEPtr();
  return pPE ? pPE->appServices(pDb) : nullptr;
}
} // namespace

DbLayout2Page::DbLayout2Page(const PDFExportParams& params)
    : m_params(params), m_pServices(servicesOf(params.m_database))
{
  for (unsigned i = 0; !m_pServices && i < params.m_databases.length(); ++i)
    m_pServices = servicesOf(params.m_databases.at(i).get());
}

HxRxObject* DbLayout2Page::databaseOfPage(unsigned page) const
{
  if (m_params.m_databases.isEmpty())
    return m_params.m_database;
  return page < m_params.m_databases.length() ? m_params.m_databases.at(page).get() : nullptr;
}

void DbLayout2Page::init()
{
  if (m_filled.load())
    return;
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_filled.load())
    return;
  for (unsigned i = 0; i < m_params.m_layouts.length(); ++i) {
    HxRxObject* pDb = databaseOfPage(i);
    if (!pDb)
      continue;
    HxDbBaseDatabasePEPtr pPE(pDb);
    if (!pPE)
      continue;
    const HxString name = pPE->getFilename(pDb);
    if (name.isEmpty())
      continue;
    // A layout met twice keeps its first page.
    m_pages.emplace(std::make_pair(getFullPath(name, pDb).str(), m_params.m_layouts.at(i).str()), int(i));
  }
  m_filled.exchange(1);
}

HxString DbLayout2Page::getFullPath(const HxString& fileName, HxRxObject* pDatabase) const
{
  HxDbBaseDatabasePEPtr pPE = pDatabase ? HxDbBaseDatabasePEPtr(pDatabase) : HxDbBaseDatabasePEPtr();
  HxString name = fileName;
  if (name.isEmpty() && pPE)
    name = pPE->getFilename(pDatabase);
  HxDbBaseHostAppServices* pServices = pPE ? pPE->appServices(pDatabase) : nullptr;
  if (!pServices)
    pServices = m_pServices;
  if (!pServices || name.isEmpty())
    return name;
  const HxString found = pServices->findFile(name, pDatabase);
  return found.isEmpty() ? name : found;
}

int DbLayout2Page::findPage(const HxString& fileName, const HxString& layout, HxRxObject* pDatabase)
{
  init();
  const auto found = m_pages.find({getFullPath(fileName, pDatabase).str(), layout.str()});
  return found == m_pages.end() ? -1 : found->second;
}

} // namespace SX_PDF_2D_EXPORT
