#include "app/EarlyFileLoad.h"

#include "app/SourceFileCheck.h"
#include "app/CommandLine.h"
#include "app/FileLoadTaskImpl.h"
#include "params/import/IfcImportDefaults.h"
#include "params/import/ImportFormat.h"

#include "lumiste/HxSkFactory.h"

#include <new>
#include <system_error>

EarlyFileLoad::EarlyFileLoad(const QString& path, const HxSkIfcImportParams& params) : m_params(params)
{
  hxSkInitialize();
  // The IFC importer asks nothing while it runs, so an import without a window to ask
  // through makes the database the window's import would make.
  m_params.setFeedbackForChooseCallback(nullptr);
  try {
    m_task = std::make_unique<FileLoadTaskImpl>(hxSkGetFactory(), path, &m_params, false, false, false);
    m_done = std::async(std::launch::async, [task = m_task.get()] { task->run(); }).share();
  } catch (...) {
    m_task.reset();
    hxSkUninitialize();
    throw;
  }
}

EarlyFileLoad::~EarlyFileLoad()
{
  if (m_done.valid())
    m_done.wait();
  m_task.reset();
  hxSkUninitialize();
}

std::unique_ptr<EarlyFileLoad> EarlyFileLoad::startFor(const QStringList& arguments, bool pxm)
{
  // Before the program's application object the parser has no help text to give.
  if (CommandLine::asksForText(arguments))
    return nullptr;
  CommandLine commandLine;
  commandLine.parse(arguments);
  if (commandLine.action() != CommandLine::Action::Run || commandLine.files().isEmpty())
    return nullptr;
  const QString& path = commandLine.files().first();
  const ImportFormat format = ImportFormat::forFile(path);
  // A file the window refuses before its dialog is not imported ahead of it either.
  if (format.family != ImportFormat::Family::Ifc || !SourceFileCheck::problemWith(path, format).isEmpty())
    return nullptr;
  try {
    return std::make_unique<EarlyFileLoad>(path, storedIfcImportParams(pxm));
  } catch (const std::system_error&) {
    // No thread to spare (or no memory for one): the window's open imports the file itself.
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const QString& EarlyFileLoad::filePath() const
{
  return m_task->filePath();
}

bool EarlyFileLoad::serves(const HxSkBaseImportParams* params) const
{
  const auto* ifc = dynamic_cast<const HxSkIfcImportParams*>(params);
  return ifc && sameIfcImport(*ifc, m_params);
}

FileLoadTaskImpl& EarlyFileLoad::finish()
{
  m_done.get();
  return *m_task;
}
