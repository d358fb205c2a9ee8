/*
 * Runs one PDF export as a single blocking call that ends either with its time and notes stored or
 * with an exception.
 */
#include "app/ExportPdfTaskImpl.h"

#include "common/StringConversion.h"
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
  HxString message;
  const HxSkResult result = hxSkExportToPdf(m_database, m_params, &message);
  // Stored before the result is checked, so a failed export keeps its time too.
  m_milliseconds = int(timer.elapsed());
  if (result != eHxSkOk) {
    // The export module's own words say what went wrong.
    QString text = QStringLiteral("export to pdf error");
    if (!message.isEmpty())
      text += QStringLiteral(": ") + toQString(message);
    throw HxSkViewerError(result, text);
  }
  // The same message carries the error detail on failure and the notes on success.
  m_notes = toQString(message);
}
