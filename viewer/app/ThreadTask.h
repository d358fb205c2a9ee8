#pragma once

// One unit of background work run by the worker thread. A task throws to fail; the
// worker turns what it throws into its error signals.
class ThreadTask
{
public:
  enum class Kind { FileLoad, RevisionImport, ExportPdf };

  virtual ~ThreadTask() = default;
  virtual Kind kind() const = 0;
  virtual void run() = 0;
};
