#include "app/FileLoadTaskImpl.h"

#include "app/ErrorText.h"
#include "app/StringConversion.h"
#include "app/ViewerError.h"
#include "lumiste/HxSkDatabase.h"

FileLoadTaskImpl::FileLoadTaskImpl(const HxSkFactoryId& factory, const QString& path,
                                   HxSkBaseImportParams* params, bool sceneStream,
                                   bool multithreaded, bool partialOpen)
  : m_factory(factory),
    m_path(path),
    m_params(params),
    m_sceneStream(sceneStream),
    m_multithreaded(multithreaded),
    m_partialOpen(partialOpen)
{
}

FileLoadTaskImpl::~FileLoadTaskImpl()
{
  // A destructor may not throw; a database the SDK already dropped needs no removal.
  ErrorText::runCatching([this] {
    if (!m_database.isNull() && !m_factory.isNull())
      m_factory.removeDatabase(m_database);
  });
}

QString FileLoadTaskImpl::failureText(int result, const QString& path)
{
  const QString sdkText = QString::fromUtf8(hxSkResultText(result));
  // A missing importer's text already says what went wrong; it only needs the file.
  if (result == eHxSkImportModuleMissed)
    return QStringLiteral("Can't import the file \"%1\". %2").arg(path, sdkText);
  return QStringLiteral("Can't load the file \"%1\": %2").arg(path, sdkText);
}

QString FileLoadTaskImpl::warningText(const QString& path, const QString& warnings)
{
  return QStringLiteral("The file \"%1\" was opened with what could be read. %2:\n%3")
    .arg(path, QString::fromUtf8(hxSkResultText(eHxSkImportedWithWarnings)), warnings);
}

void FileLoadTaskImpl::run()
{
  m_timer.start();
  HxSkResult result = eHxSkOk;
  const HxString path = toHxString(m_path);
  m_database = m_sceneStream ? m_factory.readFile(path, &m_timer, &result, m_multithreaded, m_partialOpen)
                             : m_factory.importFile(path, m_params, &m_timer, &result);
  // Imports that finish with warnings still give a usable database.
  if (!hxSkSucceeded(result) || m_database.isNull())
    throw HxSkViewerError(result == eHxSkOk ? eHxSkEmptyImport : result,
                          failureText(result, m_path));
  if (result == eHxSkImportedWithWarnings)
    m_warnings = toQString(m_database.openObject()->getImportWarnings());
  m_timer.setLoadingTime(m_timer.elapsed());
}

HxSkDatabaseId FileLoadTaskImpl::takeDatabase()
{
  HxSkDatabaseId database = m_database;
  m_database = HxSkDatabaseId();
  return database;
}
