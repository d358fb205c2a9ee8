/*
 * Imports a DXF file into a scene database. run() reads the whole drawing first, lets the user
 * choose among its layouts, then writes the blocks, one shared model for the model space, and a
 * sheet model for each chosen paper layout. The drawing, the settings, the scene tables and the
 * report are shared by these steps, and the report gathers what was drawn, left out or cut off.
 * Failures leave as HxSkError; losses that still leave something to show stay in the report, which
 * warningsOf turns into text.
 */
#include "document/DxfImporter.h"

#include "document/DxfDocumentReader.h"
#include "io/DxfReadError.h"
#include "scene/DrawingText.h"
#include "scene/EntityWriter.h"
#include "scene/LayoutSheets.h"
#include "scene/SceneTables.h"
#include "scene/SourceTree.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkError.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkModel.h"

#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>

namespace dxfimport {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t msSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Throws in every case, so code after a call can rely on the condition that was checked. The text
// is passed on as UTF-8, whatever the drawing's own encoding.
[[noreturn]] void fail(HxSkResult code, const std::string& text)
{
  throw HxSkError(code, HxString(decodeText("DXF: " + text, true)));
}

bool isModelLayout(const DxfLayout& layout)
{
  return tableKey(layout.blockName) == "*MODEL_SPACE";
}

// The layouts to import: all of them, or those the user chooses when the drawing has more
// than one and the application asks, naming the file it asks about.
std::vector<DxfLayout> chosenLayouts(const DxfDrawing& drawing, const HxSkDwgImportParams& params,
                                     const std::string& path)
{
  // Without a callback, or with fewer than two layouts, there is nothing to ask and all are
  // imported.
  const HxSkFeedbackForChooseCallback ask = params.getFeedbackForChooseCallback();
  if (drawing.layouts.size() < 2 || !ask)
    return drawing.layouts;
  const std::string file = std::filesystem::path(path).filename().string();
  HxSkFilerFeedbackForChooseObject request(HxString(decodeText("Choose the layouts of " + file + " to import", true)));
  HxSkFilerFeedbackItemForChooseArray& items = *request.getFilerFeedbackItemForChooseArrayPtr();
  // One item for each layout, in the same order and chosen beforehand: the answer is matched to
  // the layouts by index alone.
  for (const DxfLayout& layout : drawing.layouts)
    items.push_back(HxSkFilerFeedbackItemForChoose(HxString(decodeText(layout.name, drawing.textsAreUtf8())), true));
  ask(request);
  std::vector<DxfLayout> chosen;
  const HxSkFilerFeedbackItemForChooseArray& answer = request.getFilerFeedbackItemForChooseArray();
  // Bounded by both sizes, since the callback is handed the request and may return a list of
  // another length.
  for (std::size_t i = 0; i < answer.size() && i < drawing.layouts.size(); ++i)
    if (answer[i].m_bChosen)
      chosen.push_back(drawing.layouts[i]);
  if (chosen.empty())
    fail(eHxSkEmptyImport, "no layout was chosen to import");
  return chosen;
}

// The symbol of the drawing's length unit by its $INSUNITS code; empty for a unitless one.
std::string lengthUnitSymbol(int insertionUnits)
{
  // The position in the list is the $INSUNITS code, so the order must not change: 4 gives "mm" and
  // 21 gives "ft (US survey)".
  static const char* const kSymbols[] = {"",
                                         "in",
                                         "ft",
                                         "mi",
                                         "mm",
                                         "cm",
                                         "m",
                                         "km",
                                         "µin",
                                         "mil",
                                         "yd",
                                         "Å",
                                         "nm",
                                         "µm",
                                         "dm",
                                         "dam",
                                         "hm",
                                         "Gm",
                                         "AU",
                                         "ly",
                                         "pc",
                                         "ft (US survey)",
                                         "in (US survey)",
                                         "yd (US survey)",
                                         "mi (US survey)"};
  return insertionUnits >= 0 && insertionUnits < int(std::size(kSymbols)) ? kSymbols[insertionUnits] : "";
}

// What a drawing of nothing else holds that this build does not draw: its ACIS bodies by
// kind; empty when it holds none.
std::string acisBodiesOf(const ImportReport& report)
{
  // Two solids and one body give "2 3DSOLID, 1 BODY"; a kind that was not skipped is not named.
  std::string kinds;
  for (const char* kind : {"3DSOLID", "REGION", "BODY"})
    if (const auto found = report.skipped.find(kind); found != report.skipped.end() && found->second > 0)
      kinds += (kinds.empty() ? "" : ", ") + std::to_string(found->second) + " " + kind;
  return kinds.empty() ? std::string()
                       : ": its ACIS bodies (" + kinds + ") are a closed format this build does not draw";
}

// The pointer leads into the drawing, and is null for a name it has no block for.
const DxfBlock* blockOf(const DxfDrawing& drawing, const std::string& name)
{
  const auto found = drawing.blocks.find(tableKey(name));
  return found == drawing.blocks.end() ? nullptr : &found->second;
}

} // namespace

ImportSettings settingsOf(const HxSkDwgImportParams& params)
{
  ImportSettings settings;
  settings.facetResolution = params.getFacetRes();
  settings.objectNaming = params.getObjectNaming();
  settings.clearEmptyObjects = params.getClearEmptyObjects();
  settings.importFrozenLayers = params.getImportFrozenLayers();
  settings.indexedToRgb = params.getConvertIndexedToRGB();
  settings.background = params.getBackground();
  settings.defaultColor = params.getDefaultColor();
  settings.palette = params.getPalette();
  return settings;
}

// Empty when nothing was lost. One entity skipped with one problem gives "1 entity left out" and
// the problem on the next line.
std::string warningsOf(const ImportReport& report)
{
  std::string text;
  if (!report.cutAt.empty())
    text += "The file is cut short: " + report.cutAt + ". What was read before it is shown (" +
            std::to_string(report.drawnCount()) + " entities); the rest of the drawing is missing.";
  const std::size_t skipped = report.skippedCount();
  if (skipped || !report.problems.empty()) {
    if (!text.empty())
      text += "\n";
    if (skipped)
      text += std::to_string(skipped) + (skipped == 1 ? " entity left out" : " entities left out");
    // The line break is added only where the text does not already end in one, so a cut file with
    // problems but no skipped entities gets no blank line.
    for (const std::string& problem : report.problems)
      text += (text.empty() || text.back() == '\n' ? "" : "\n") + problem;
  }
  return text;
}

ImportReport DxfImporter::run(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing)
{
  auto start = Clock::now();
  // With an error code given, a path that cannot be examined is not an exception but counts as no
  // file. A folder is refused here as well.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    fail(eHxSkCantOpenFile, "the file " + path + " does not exist");
  DxfDrawing drawing;
  try {
    // Throws only when nothing could be kept. A drawing that broke off later comes back with cutAt
    // set and is imported as far as it goes.
    drawing = DxfDocumentReader::readFile(path);
  } catch (const DxfReadError& e) {
    fail(eHxSkDamagedFile, std::string(e.what()));
  }
  const std::int64_t loadingMs = msSince(start);

  ImportReport report;
  report.cutAt = drawing.cutAt;
  database.setLengthUnit(HxString(decodeText(lengthUnitSymbol(drawing.insertionUnits), true)));
  const ImportSettings settings = settingsOf(m_params);
  // Asked before any entity is written, so that choosing no layout fails early.
  const std::vector<DxfLayout> layouts = chosenLayouts(drawing, m_params, path);
  // The time the user takes to choose is no part of the import's.
  start = Clock::now();
  SceneTables tables(database, drawing, settings);
  EntityWriter writer(drawing, settings, tables, report, database.registerApp(kSourceHandleApp),
                      database.registerApp(kAttributeHandlesApp));
  // Blocks of the model and paper spaces are left out here because their entities go into models
  // of their own below.
  for (const auto& entry : drawing.blocks) {
    const DxfBlock& block = entry.second;
    if (isSpaceBlock(block.name))
      continue;
    HxSkSmartPtr<HxSkBlock> open = tables.block(block.name).openObject(HxSk::kForWrite);
    writer.writeAll(block.entities, *open, HxGeVector3d(block.base[0], block.base[1], block.base[2]));
  }
  // The model space is filled once: its layout and every viewport show it.
  const HxSkModelId model = database.createModel(L"Model");
  std::vector<EntityWriter::Written> modelEntities;
  {
    // The braces release the model, open for writing, before the layouts below use it.
    HxSkSmartPtr<HxSkModel> open = model.openObject(HxSk::kForWrite);
    writer.writeAll(drawing.entities, *open, HxGeVector3d(), &modelEntities);
    // Entities can stand in the ENTITIES section and in the space's own block; both go into the
    // same model and list. leaveOutBeyondReach follows both, so that it has all of them before it.
    if (const DxfBlock* space = blockOf(drawing, "*Model_Space"))
      writer.writeAll(space->entities, *open, HxGeVector3d(), &modelEntities);
    writer.leaveOutBeyondReach(*open, modelEntities);
  }
  // In the source tree mode the drawing's own structure is shown beside the scene's.
  std::optional<SourceTree> tree;
  if (m_params.getNeedPXMTree())
    tree.emplace(std::filesystem::path(path).filename().wstring(), m_params.getNeedCollectPropertiesInPXM());

  LayoutSheets sheets(database, settings, m_params.getDCRect(), tables);
  const bool utf8 = drawing.textsAreUtf8();
  HxSkGsDeviceId firstDevice;
  for (const DxfLayout& layout : layouts) {
    const std::wstring name = decodeText(layout.name, utf8);
    HxSkGsDeviceId device;
    if (isModelLayout(layout)) {
      device = sheets.addModelLayout(name, model);
      if (tree)
        tree->addLayout(name, model, device.openObject()->getActiveView(), modelEntities, utf8);
    } else {
      // A layout whose block is missing still gets its sheet, with no entities and no viewports.
      const DxfBlock* block = blockOf(drawing, layout.blockName);
      const HxSkModelId sheet = database.createModel(name);
      std::vector<SheetViewport> viewports;
      std::vector<EntityWriter::Written> sheetEntities;
      if (block) {
        HxSkSmartPtr<HxSkModel> open = sheet.openObject(HxSk::kForWrite);
        writer.writeAll(block->entities, *open, HxGeVector3d(), &sheetEntities);
        writer.leaveOutBeyondReach(*open, sheetEntities);
        viewports = sheetViewports(block->entities, drawing, settings, report);
      }
      // Takes both models: the sheet's own entities and the shared model that the viewports show.
      device = sheets.addPaperLayout(name, sheet, model, viewports);
      if (tree)
        tree->addLayout(name, sheet, device.openObject()->getActiveView(), sheetEntities, utf8);
    }
    // The first layout imported becomes the active one: the model layout if it was chosen, as it
    // leads the list.
    if (firstDevice.isNull())
      firstDevice = device;
    report.layouts.push_back(toUtf8(name));
  }
  if (!firstDevice.isNull())
    database.setActiveGsDevice(firstDevice);
  if (tree)
    tree->store(database);
  const std::int64_t writingMs = msSince(start);
  if (timing) {
    timing->setLoadingTime(loadingMs);
    timing->setTessellationTime(writingMs); // curves cut, fills triangulated, entities made
  }
  // Known only now that everything has been written, so the database is already partly filled when
  // this fails. A cut file with nothing drawn is reported as damaged, a whole one as empty.
  if (report.drawnCount() == 0) {
    if (!report.cutAt.empty())
      fail(eHxSkDamagedFile, report.cutAt + ", before any entity that can be drawn");
    fail(eHxSkEmptyImport, "the drawing holds no entity that can be drawn" + acisBodiesOf(report));
  }
  return report;
}

} // namespace dxfimport
