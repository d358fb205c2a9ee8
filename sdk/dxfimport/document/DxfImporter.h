#pragma once

#include "scene/ImportSettings.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/params/HxSkDwgImportParams.h"

#include <string>

namespace dxfimport {

// The DXF import: reads the drawing, asks which layouts to import when it has several,
// and fills the database with the drawing's tables, blocks and entities and a GS device
// per layout.
class DxfImporter
{
public:
  explicit DxfImporter(const HxSkDwgImportParams& params) : m_params(params) {}

  // Throws HxSkError when nothing can be imported: a file that cannot be opened or read
  // (eHxSkCantOpenFile, eHxSkDamagedFile), no layout chosen or nothing to draw
  // (eHxSkEmptyImport). A file cut short keeps what was read; the report tells where.
  ImportReport run(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing);

private:
  const HxSkDwgImportParams& m_params;
};

// The settings of the drawing import parameters that act on a DXF file.
ImportSettings settingsOf(const HxSkDwgImportParams& params);

// The user's summary of what a cut or partly read file left out; empty when nothing was.
std::string warningsOf(const ImportReport& report);

} // namespace dxfimport
