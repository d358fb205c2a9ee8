// Multiline texts set in columns, one MTEXT per column before AutoCAD 2018.
#include "scene/EntityWriter.h"

#include "scene/FlowColumns.h"

namespace dxfimport {

bool EntityWriter::textInColumns(const DxfRecord& r, HxSkEntity& e)
{
  const double columnWidth = staticColumnWidthOf(r);
  bool drawn = multilineText(r, e, columnWidth);
  for (const DxfRecord& column : r.children)
    if (column.type == "MTEXT")
      drawn = multilineText(column, e, columnWidth) || drawn;
  return drawn;
}

} // namespace dxfimport
