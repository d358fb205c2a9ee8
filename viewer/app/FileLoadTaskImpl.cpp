#include "app/FileLoadTaskImpl.h"

#include "app/EarlyFileLoad.h"
#include "common/ErrorText.h"
#include "common/StringConversion.h"
#include "app/ViewerError.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkError.h"

FileLoadTaskImpl::FileLoadTaskImpl(const HxSkFactoryId& factory, const QString& path, HxSkBaseImportParams* params,
                                   bool sceneStream, bool multithreaded, bool partialOpen)
    : m_factory(factory),
      m_path(path),
      m_params(params),
      m_sceneStream(sceneStream),
      m_multithreaded(multithreaded),
      m_partialOpen(partialOpen)
{}

FileLoadTaskImpl::~FileLoadTaskImpl()
{
  // A destructor may not throw; a database the SDK already dropped needs no removal.
  ErrorText::runCatching([this] {
    if (!m_database.isNull() && !m_factory.isNull())
      m_factory.removeDatabase(m_database);
  });
}

QString FileLoadTaskImpl::failureText(int result, const QString& path, const QString& description)
{
  const QString sdkText = description.isEmpty() ? QString::fromUtf8(hxSkResultText(result)) : description;
  // A missing importer's text already says what went wrong; it only needs the file.
  if (result == eHxSkImportModuleMissed)
    return QStringLiteral("Can't import the file \"%1\". %2").arg(path, sdkText);
  return QStringLiteral("Can't load the file \"%1\": %2").arg(path, sdkText);
}

QString FileLoadTaskImpl::warningText(const QString& path, const QString& warnings, bool leftOut)
{
  if (!leftOut)
    return QStringLiteral("The file \"%1\" was read whole. The import notes how it read parts of it:\n%2")
        .arg(path, warnings);
  return QStringLiteral("The file \"%1\" was opened with what could be read. %2:\n%3")
      .arg(path, QString::fromUtf8(hxSkResultText(eHxSkImportedWithWarnings)), warnings);
}

void FileLoadTaskImpl::takeOver(std::unique_ptr<EarlyFileLoad> early)
{
  m_earlyServes = early && early->filePath() == m_path && early->serves(m_params);
  m_early = std::move(early);
}

bool FileLoadTaskImpl::finishEarlyLoad()
{
  const std::unique_ptr<EarlyFileLoad> early = std::move(m_early);
  // Another import of the file may not run beside it: an unwanted one is waited for.
  if (!m_earlyServes)
    return false;
  // Its failure is this load's, with the same text.
  FileLoadTaskImpl& done = early->finish();
  m_database = done.takeDatabase();
  m_warnings = done.warnings();
  m_warningsTellOfLoss = done.warningsTellOfLoss();
  m_timer = done.timer();
  return true;
}

namespace {
// The loading row until an importer reports it.
constexpr std::int64_t kLoadingUnreported = -1;
} // namespace

void FileLoadTaskImpl::run()
{
  if (m_early && finishEarlyLoad())
    return;
  m_timer.start();
  m_timer.setLoadingTime(kLoadingUnreported);
  HxSkResult result = eHxSkOk;
  QString description;
  const HxString path = toHxString(m_path);
  // Without a result pointer the SDK raises its error with what exactly went wrong.
  try {
    m_database = m_sceneStream ? m_factory.readFile(path, &m_timer, nullptr, m_multithreaded, m_partialOpen)
                               : m_factory.importFile(path, m_params, &m_timer, nullptr);
  } catch (const HxSkError& e) {
    result = e.code();
    description = toQString(e.description());
  }
  // Imports that finish with warnings still give a usable database.
  if (!hxSkSucceeded(result) || m_database.isNull())
    throw HxSkViewerError(result == eHxSkOk ? eHxSkEmptyImport : result, failureText(result, m_path, description));
  // The SDK raises only failures; what an import left out stays with its database.
  m_warnings = toQString(m_database.openObject()->getImportWarnings());
  m_warningsTellOfLoss = m_database.openObject()->getImportLeftOut();
  // An importer that read the file in a stage of its own reported that stage as loading, a
  // stage of 0 ms too: the whole wait, which may hold the user's time answering the import,
  // stands in only for an importer that reports no loading.
  if (m_sceneStream || m_timer.getLoadingTime() < 0)
    m_timer.setLoadingTime(m_timer.elapsed());
}

HxSkDatabaseId FileLoadTaskImpl::takeDatabase()
{
  HxSkDatabaseId database = m_database;
  m_database = HxSkDatabaseId();
  return database;
}
