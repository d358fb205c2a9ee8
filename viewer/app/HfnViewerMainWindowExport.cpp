// HfnViewerMainWindow: exporting the current view's database to PDF.
#include "app/HfnViewerMainWindow.h"

#include "app/ExportPdfTaskImpl.h"
#include "app/StringConversion.h"
#include "app/ViewerError.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "tools/HxSkUIExportStatisticDialog.h"
#include "tools/HxSkUIPdfExportParameters.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QTabWidget>

// The export draws through the GS device driver, which the views use on this thread and which
// is not guarded for a second one: it runs here, under the wait cursor, not on the worker.
void HfnViewerMainWindow::exportToPdf()
{
  HxSkUIBaseView* view = currentView();
  if (!view)
    return;
  HxSkPdfExportParams params;
  if (m_fileTabs && m_fileTabs->count() > 0)
    params.setFilePath(toHxString(m_fileTabs->tabText(m_fileTabs->currentIndex())));
  HxSkUIPdfExportParameters dialog(view->databaseId(), &params, this);
  if (!dialog.isReady())
  {
    reportError(tr("Error: ") + tr("HxSkDatabase is NULL"));
    return;
  }
  if (dialog.exec() != QDialog::Accepted)
    return;

  ExportPdfTaskImpl task(view->databaseId(), params);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try
  {
    task.run();
  }
  catch (const HxSkViewerError& error)
  {
    QApplication::restoreOverrideCursor();
    reportError(tr("Error: ") + error.text());
    return;
  }
  catch (...)
  {
    QApplication::restoreOverrideCursor();
    reportError(tr("Unexpected error"));
    return;
  }
  QApplication::restoreOverrideCursor();
  view->update();
  HxSkUIExportStatisticDialog(task.params().getFilePath(), task.milliseconds(), this).exec();
}
