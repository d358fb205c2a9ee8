#pragma once

#include "app/HxSkFilerTimer.h"
#include "app/ThreadTask.h"
#include "lumiste/HxSkFactory.h"

#include <QString>

class HxSkBaseImportParams;

// Loads one file on the worker thread into a new database: a scene stream through the
// factory's read, anything else through its import.
class FileLoadTaskImpl : public ThreadTask
{
public:
  FileLoadTaskImpl(const HxSkFactoryId& factory, const QString& path, HxSkBaseImportParams* params,
                   bool sceneStream, bool multithreaded, bool partialOpen);
  // Removes a database that nobody took (a cancelled load).
  ~FileLoadTaskImpl() override;

  Kind kind() const override { return Kind::FileLoad; }
  void run() override;

  const QString& filePath() const { return m_path; }
  bool multithreaded() const { return m_multithreaded; }
  bool partialOpen() const { return m_partialOpen; }
  const HxSkFilerTimer& timer() const { return m_timer; }
  // Hands the loaded database over; the task forgets it.
  HxSkDatabaseId takeDatabase();

  // The text of a failed load: a missing importer gets the system's own sentence,
  // every other result names the file and adds the SDK's text: the error's own description
  // when it has one (what exactly went wrong), else the text of the result.
  static QString failureText(int result, const QString& path, const QString& description = QString());

private:
  HxSkFactoryId m_factory;
  QString m_path;
  HxSkBaseImportParams* m_params;
  bool m_sceneStream;
  bool m_multithreaded;
  bool m_partialOpen;
  HxSkFilerTimer m_timer;
  HxSkDatabaseId m_database;
};
