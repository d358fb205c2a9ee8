// Fuzz entries over the whole import of a STEP or IGES file through Open CASCADE: the bytes
// are imported as a file of the format this binary is built for into a scene database, the
// read, the transfer into shapes, the meshing and the scene's writing, with the import
// cancelled once it has run for a small time budget. What Open CASCADE does with what the
// pre-checks pass is reached so: whatever the bytes, the import gives a database or an
// error, within the budget and a second or two past it; never a crash or a hang.
#include "document/CadImporter.h"
#include "io/CadFile.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkImportProgress.h"
#include "lumiste/HxSkLumiste.h"

#include "FuzzInputFile.h"
#include "NoImportTimings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

#ifndef HFN_FUZZ_CAD_FORMAT
#error "HFN_FUZZ_CAD_FORMAT names the format the bytes are imported as"
#endif

namespace {

// The time an input may take before its import is cancelled.
constexpr std::chrono::milliseconds kBudget(2000);

// Cancels the import once the budget has passed; the import asks it as it goes.
class Budget : public NoImportTimings, public HxSkImportProgress
{
public:
  void setImportProgress(int) override {}
  bool importCancelled() const override { return std::chrono::steady_clock::now() - m_start > kBudget; }

private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool initialized = hxSkInitialize() == eHxSkOk;
  if (!initialized)
    return 0;
  constexpr dtkimport::CadFormat kFormat = dtkimport::CadFormat::HFN_FUZZ_CAD_FORMAT;
  const FuzzInputFile file(data, size, kFormat == dtkimport::CadFormat::Step ? ".step" : ".igs");
  if (!file.isOpen())
    return 0;
  HxSkMCADImportParams params;
  params.setNeedPXMTree(true);
  Budget budget;
  HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  try {
    dtkimport::CadImporter(params).run(file.path(), *db.openObject(HxSk::kForWrite), &budget);
  } catch (const HxSkError&) {
    // A refused, empty or cancelled import is an answer too.
  }
  // The factory keeps every database it made until it is removed.
  hxSkGetFactory().removeDatabase(db);
  return 0;
}
