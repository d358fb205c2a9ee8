// Fuzz entry over the PDF export of small drawings: the first byte picks the mode every view
// is drawn in (wireframe, hidden line or shaded), the rest is read as a DXF drawing, and what
// it imports is exported as File > Export to PDF exports it: viewport clips, text and paper
// viewports reach the export's clip union, text output and pictures. Whatever the bytes, the
// export gives a file or a message; never a crash, a hang or a runaway of memory.
#include "PdfOption.h"

#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkDwgImportParams.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

// The modules an export loads stay loaded for the whole run: libFuzzer reads the coverage
// counters of every instrumented library it has seen, and would read those of one unloaded
// after an import or an export.
bool keepModulesLoaded()
{
  if (hxSkInitialize() != eHxSkOk)
    return false;
  for (const wchar_t* name : {L"Dwg2Lumiste", L"SX_PdfExport", L"ExLumisteDevice.sxv", L"SrGL2"})
    hxrxDynamicLinker()->loadModule(HxString(name), true);
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool initialized = keepModulesLoaded();
  if (!initialized || size < 1)
    return 0;
  static const char* const kModes[] = {"wireframe", "hidden", "shaded"};
  const FuzzInputFile file(data + 1, size - 1, ".dxf");
  if (!file.isOpen())
    return 0;
  HxSkDwgImportParams params;
  params.setDCRect(HxSkDCRect(0, 640, 480, 0));
  HxSkResult imported = eHxSkImportFailed;
  HxSkDatabaseId db;
  try {
    db = hxSkGetFactory().importFile(HxString(file.path().c_str()), &params, nullptr, &imported);
  } catch (const HxSkError&) {
    // An unreadable drawing is an answer too, and no export.
  }
  if (db.isNull())
    return 0;
  const PdfOption option{"/tmp/pdf-export-fuzz-" + std::to_string(::getpid()) + ".pdf", kModes[data[0] % 3]};
  HxString message;
  exportPdf(db, option, message);
  std::remove(option.path.c_str());
  // The factory keeps every database it made until it is removed.
  hxSkGetFactory().removeDatabase(db);
  return 0;
}
