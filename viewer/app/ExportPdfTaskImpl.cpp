#include "app/ExportPdfTaskImpl.h"

#include "app/ViewerError.h"
#include "lumiste/HxSkDatabase.h"
#include "lumistepdf/HxSkPdfExport.h"

#include <QElapsedTimer>

void ExportPdfTaskImpl::run()
{
  if (m_database.isNull() || !m_database.openObject())
    throw HxSkViewerError(eHxSkNullObjectPtr, QStringLiteral("HxSkDatabase is NULL"));
  QElapsedTimer timer;
  timer.start();
  const HxSkResult result = hxSkExportToPdf(m_database, m_params);
  m_milliseconds = int(timer.elapsed());
  if (result != eHxSkOk)
    throw HxSkViewerError(result, QStringLiteral("export to pdf error"));
}
