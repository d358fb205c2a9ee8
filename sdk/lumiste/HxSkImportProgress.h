#pragma once

// Through this interface an import says how far it has come. The receiver is the timing
// object handed to the import; an importer that finds it there (by dynamic_cast) reports
// percentages as it goes, from any thread, and the caller shows them.
class HxSkImportProgress
{
public:
  virtual ~HxSkImportProgress();

  // 0 to 100; reports never go back.
  virtual void setImportProgress(int percent) = 0;
  // True once the caller has cancelled the import, from any thread. An importer that asks
  // ends soon after with an error, which the caller drops.
  virtual bool importCancelled() const { return false; }
};
