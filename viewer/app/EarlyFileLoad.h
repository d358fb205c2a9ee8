#pragma once

#include "lumiste/params/HxSkIfcImportParams.h"

#include <QString>
#include <QStringList>
#include <future>
#include <memory>

class FileLoadTaskImpl;

// The import of the first file named on the command line, run on a thread of its own while
// the splash shows, for the main window's open of that file to take over. It imports with
// the parameters the open will most likely use; an open with other parameters imports anew.
// It holds the Lumiste SDK for as long as it lives, so it may start before the program
// initialises the SDK.
class EarlyFileLoad
{
public:
  EarlyFileLoad(const QString& path, const HxSkIfcImportParams& params);
  // Waits for the import to end; a database nobody took is removed.
  ~EarlyFileLoad();
  EarlyFileLoad(const EarlyFileLoad&) = delete;
  EarlyFileLoad& operator=(const EarlyFileLoad&) = delete;

  // The early import for the command line's first file, when it is one that can be imported
  // before the window exists (an IFC file); null otherwise, for a command line that asks for
  // help or the version, or holds an error, and where the system cannot start its thread.
  // arguments: the program name first, without Qt's own options. pxm: the main window will
  // show the source model's tree.
  static std::unique_ptr<EarlyFileLoad> startFor(const QStringList& arguments, bool pxm);

  const QString& filePath() const;
  // Whether an open of the file with these parameters makes the import this one makes.
  bool serves(const HxSkBaseImportParams* params) const;
  // Waits for the import to end; throws what the import threw.
  FileLoadTaskImpl& finish();

private:
  HxSkIfcImportParams m_params;
  std::unique_ptr<FileLoadTaskImpl> m_task;
  std::shared_future<void> m_done;
};
