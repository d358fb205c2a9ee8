#pragma once

#include "document/DxfDrawing.h"
#include "scene/ImportSettings.h"
#include "scene/SceneTables.h"

#include "lumiste/HxSkDCRect.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "lumiste/HxSkDatabase.h"

#include <string>
#include <vector>

namespace dxfimport {

// A viewport of a paper layout: where it sits on the sheet and what part of the model it
// shows: seen from the direction onto the target, turned by the twist, the field of the view
// height about the view centre (given in the view's own plane, about the target).
struct SheetViewport
{
  int id = 2;
  double center[2] = {0.0, 0.0};
  double width = 0.0;
  double height = 0.0;
  double viewCenter[2] = {0.0, 0.0};
  double viewHeight = 1.0;
  HxGeVector3d direction{0.0, 0.0, 1.0};
  HxGePoint3d target{0.0, 0.0, 0.0};
  double twist = 0.0; // radians
  // The names of the layers frozen in this viewport alone.
  std::vector<std::string> frozenLayers;
  // The outline on the sheet it clips the model to where it names a boundary of its own
  // (flag 0x10000 of its group 90, the boundary's handle in 340); empty for its rectangle.
  std::vector<HxGePoint2d> clip;
};

// The viewports among a layout's entities that show the model: switched on, of a size,
// and not the layout's own sheet viewport (id 1). One whose place, size or view reaches too
// far for a view to frame is left out and told in the report.
std::vector<SheetViewport> sheetViewports(const std::vector<DxfRecord>& entities, const DxfDrawing& drawing,
                                          const ImportSettings& settings, ImportReport& report);

// Makes one GS device per layout, named after it, as a drawing's layouts open as sheets: the
// model layout's one view of the model, or a paper layout's sheet view made active with a
// view of the model per viewport registered in it, each named after the layout.
class LayoutSheets
{
public:
  // The layers a viewport freezes are the tables' own.
  LayoutSheets(HxSkDatabase& database, const ImportSettings& settings, const HxSkDCRect& deviceRect,
               SceneTables& tables);

  HxSkGsDeviceId addModelLayout(const std::wstring& name, const HxSkModelId& model);
  HxSkGsDeviceId addPaperLayout(const std::wstring& name, const HxSkModelId& sheet, const HxSkModelId& model,
                                const std::vector<SheetViewport>& viewports);

private:
  HxSkGsDeviceId newDevice(const std::wstring& name);

  HxSkDatabase& m_database;
  const ImportSettings& m_settings;
  HxSkDCRect m_rect;
  SceneTables& m_tables;
};

} // namespace dxfimport
