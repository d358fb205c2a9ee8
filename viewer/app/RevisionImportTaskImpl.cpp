/*
 * Chooses between converting the checked-out revision and refreshing its existing scene database,
 * and turns a failed conversion into an exception whose text fits the result code.
 */
#include "app/RevisionImportTaskImpl.h"

#include "app/Viewer.h"
#include "app/ViewerError.h"

QString RevisionImportTaskImpl::failureText(unsigned result)
{
  switch (result) {
  case Viewer::kImportNoDatabase:
  case Viewer::kImportDatabaseGone:
    return QStringLiteral("Can't show the revision: no revision is checked out.");
  case Viewer::kImportNoDeviceModule:
    return QStringLiteral("Can't show the revision: the module ExLumisteDevice.sxv is not loaded.");
  default:
    return QStringLiteral("Can't show the revision: its drawing could not be converted.");
  }
}

void RevisionImportTaskImpl::run()
{
  // A scene database already found for the drawing database means that it was converted before, so
  // an update is enough.
  if (!m_viewer->findSkDatabase(m_viewer->database().get()).isNull()) {
    m_viewer->updateCurrentRevision();
    return;
  }
  // Every result but success is a failure the user has to see, not a silent empty view.
  const unsigned result = m_viewer->importCurrentRevision();
  // The two results for a lacking database share one error code; the others raise
  // eHxSkImportFailed.
  if (result != Viewer::kImportOk)
    throw HxSkViewerError(result == Viewer::kImportNoDatabase || result == Viewer::kImportDatabaseGone
                            ? eHxSkNullObjectPtr
                            : eHxSkImportFailed,
                          failureText(result));
}
