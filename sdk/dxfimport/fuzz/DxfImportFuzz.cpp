// Fuzz entry over the DXF import: the bytes are read as a drawing, ASCII or binary, and
// imported into a scene with every layout. Whatever the bytes, the import gives a database or
// an error; never a crash, a hang or a runaway of memory.
#include "document/DxfImporter.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkLumiste.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool initialized = hxSkInitialize() == eHxSkOk;
  if (!initialized)
    return 0;
  const FuzzInputFile file(data, size);
  if (!file.isOpen())
    return 0;
  HxSkDwgImportParams params;
  HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  try {
    dxfimport::DxfImporter(params).run(file.path(), *db.openObject(HxSk::kForWrite), nullptr);
  } catch (const HxSkError&) {
    // An unreadable or empty drawing is an answer too.
  }
  // The factory keeps every database it made until it is removed.
  hxSkGetFactory().removeDatabase(db);
  return 0;
}
