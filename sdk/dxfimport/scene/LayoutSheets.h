#pragma once

#include "document/DxfRecord.h"
#include "scene/ImportSettings.h"

#include "lumiste/HxSkDCRect.h"
#include "lumiste/HxSkDatabase.h"

#include <string>
#include <vector>

namespace dxfimport {

// A viewport of a paper layout: where it sits on the sheet and what part of the model it
// shows (a centre and a height seen through it).
struct SheetViewport
{
  int id = 2;
  double center[2] = {0.0, 0.0};
  double width = 0.0;
  double height = 0.0;
  double viewCenter[2] = {0.0, 0.0};
  double viewHeight = 1.0;
};

// The viewports among a layout's entities that show the model: switched on, of a size,
// and not the layout's own sheet viewport (id 1).
std::vector<SheetViewport> sheetViewports(const std::vector<DxfRecord>& entities);

// Makes one GS device per layout, named after it, as a drawing's layouts open as sheets: the
// model layout's one view of the model, or a paper layout's sheet view made active with a
// view of the model per viewport registered in it, each named after the layout.
class LayoutSheets
{
public:
  LayoutSheets(HxSkDatabase& database, const ImportSettings& settings, const HxSkDCRect& deviceRect);

  HxSkGsDeviceId addModelLayout(const std::wstring& name, const HxSkModelId& model);
  HxSkGsDeviceId addPaperLayout(const std::wstring& name, const HxSkModelId& sheet, const HxSkModelId& model,
                                const std::vector<SheetViewport>& viewports);

private:
  HxSkGsDeviceId newDevice(const std::wstring& name);

  HxSkDatabase& m_database;
  const ImportSettings& m_settings;
  HxSkDCRect m_rect;
};

} // namespace dxfimport
