#pragma once

#include "common/HxSkFilerTimer.h"
#include "app/ThreadTask.h"
#include "lumiste/HxSkFactory.h"

#include <QString>
#include <memory>

class EarlyFileLoad;
class HxSkBaseImportParams;

// Loads one file on the worker thread into a new database: a scene stream through the
// factory's read, anything else through its import.
class FileLoadTaskImpl : public ThreadTask
{
public:
  FileLoadTaskImpl(const HxSkFactoryId& factory, const QString& path, HxSkBaseImportParams* params, bool sceneStream,
                   bool multithreaded, bool partialOpen);
  // Removes a database that nobody took (a cancelled load).
  ~FileLoadTaskImpl() override;

  Kind kind() const override { return Kind::FileLoad; }
  void run() override;

  // Hands over the import of this file that began before the window: the load waits for it
  // to end and takes its outcome when it was made with this load's parameters, or imports
  // anew once it has ended.
  void takeOver(std::unique_ptr<EarlyFileLoad> early);

  const QString& filePath() const { return m_path; }
  bool multithreaded() const { return m_multithreaded; }
  bool partialOpen() const { return m_partialOpen; }
  const HxSkFilerTimer& timer() const { return m_timer; }
  // Tells an importer that asks to stop soon (the task still ends on the worker).
  void cancelImport() { m_timer.cancelImport(); }
  // Hands the loaded database over; the task forgets it.
  HxSkDatabaseId takeDatabase();
  // What the import left out of a file it still loaded (a cut file), or how it read parts
  // of one it read whole; empty when nothing.
  const QString& warnings() const { return m_warnings; }
  // Whether the warnings tell of something left out.
  bool warningsTellOfLoss() const { return m_warningsTellOfLoss; }

  // The text of a failed load: a missing importer gets the system's own sentence,
  // every other result names the file and adds the SDK's text: the error's own description
  // when it has one (what exactly went wrong), else the text of the result.
  static QString failureText(int result, const QString& path, const QString& description = QString());
  // The text of a load that succeeded with warnings: the file, then what was left out; for
  // a file read whole (leftOut false), that it was, then the import's notes.
  static QString warningText(const QString& path, const QString& warnings, bool leftOut = true);

private:
  // Ends the early import; answers whether its outcome is this load's.
  bool finishEarlyLoad();

  HxSkFactoryId m_factory;
  QString m_path;
  HxSkBaseImportParams* m_params;
  bool m_sceneStream;
  bool m_multithreaded;
  bool m_partialOpen;
  HxSkFilerTimer m_timer;
  HxSkDatabaseId m_database;
  QString m_warnings;
  bool m_warningsTellOfLoss = false;
  std::unique_ptr<EarlyFileLoad> m_early;
  bool m_earlyServes = false;
};
