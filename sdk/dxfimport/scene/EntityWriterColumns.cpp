// Multiline texts set in columns, one MTEXT per column before AutoCAD 2018.
#include "scene/EntityWriter.h"

namespace dxfimport {

bool EntityWriter::textInColumns(const DxfRecord& r, HxSkEntity& e)
{
  bool drawn = multilineText(r, e);
  for (const DxfRecord& column : r.children)
    if (column.type == "MTEXT")
      drawn = multilineText(column, e) || drawn;
  return drawn;
}

} // namespace dxfimport
