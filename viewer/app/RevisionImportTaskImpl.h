#pragma once

#include "app/ThreadTask.h"

#include <QString>

class Viewer;

// Shows the checked-out revision on the worker thread: the first time it converts the
// revision into a new database, after a revision switch it refreshes that database. A
// conversion that fails raises the worker's error with the reason.
class RevisionImportTaskImpl : public ThreadTask
{
public:
  explicit RevisionImportTaskImpl(Viewer* viewer) : m_viewer(viewer) {}

  Kind kind() const override { return Kind::RevisionImport; }
  void run() override;

  // The text of a failed conversion, by its result code.
  static QString failureText(unsigned result);

private:
  Viewer* m_viewer;
};
