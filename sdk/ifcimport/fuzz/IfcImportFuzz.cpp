// Fuzz entry over the IFC import with geometry: the bytes are read as a STEP file and imported
// with the mesh kernel, building the source-model tree too, and, where this build has it, the
// solid kernel. Whatever the bytes, the import gives a database or an error; never a crash, a
// hang or a runaway of memory.
#include "document/IfcImporter.h"
#include "geometry/KernelChoice.h"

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
  for (const std::uint8_t modeler : {std::uint8_t(0), std::uint8_t(2)}) {
    if (!ifcimport::isModelerAvailable(modeler))
      continue;
    HxSkIfcImportParams params;
    params.setModelerType(modeler);
    params.setEnableMultithreading(false);
    // One pass builds the source-model tree as well, over the file's relations.
    params.setNeedPXMTree(modeler == 0);
    HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    try {
      ifcimport::IfcImporter(params).run(file.path(), *db.openObject(HxSk::kForWrite), nullptr);
    } catch (const HxSkError&) {
      // An unreadable or empty file is an answer too.
    }
    // The factory keeps every database it made until it is removed.
    hxSkGetFactory().removeDatabase(db);
  }
  return 0;
}
