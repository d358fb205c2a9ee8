#pragma once

#include <map>
#include <memory>
#include <string>

#include "pdfexport/PDFExportParams.h"
#include "export/PdfType3Optimizer.h"
#include "ge/HxGeGpc.h"
#include "gi/HxGiGeometry.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFFontOptimizer.h"
#include "pdftoolkit/PDFTrueTypeFonts.h"

namespace SX_PDF_2D_EXPORT {

// The validated working copy of an export's parameters, shared by the page loop, the
// export device and its geometry, with the document and the page in hand.
class PdfExportParamsHolder
{
public:
  // The holder works on the driver's document and Type 3 optimizer; TrueType text reports
  // its characters to the given font optimizer, or to the holder's own without one.
  PdfExportParamsHolder(SX_PDF::PDFDocument& document, SX_PDF::PDFFontOptimizer* pFontOptimizer,
                        PdfType3Optimizer& type3Optimizer)
      : m_document(document), m_pType3Optimizer(&type3Optimizer), m_pFontOptimizer(pFontOptimizer)
  {}
  // A holder on its own, with optimizers of its own.
  explicit PdfExportParamsHolder(SX_PDF::PDFDocument& document)
      : m_document(document),
        m_pOwnType3Optimizer(std::make_unique<PdfType3Optimizer>(document)),
        m_pType3Optimizer(m_pOwnType3Optimizer.get())
  {}
  virtual ~PdfExportParamsHolder() = default;

  // Copies and validates the caller's record; 0 or the first failing check's code.
  uint32_t init(const PDFExportParams& params);
  // Reads a layout's paper into page (millimetres, rotation applied); 0 or 0x10008.
  static uint32_t getPageParamsFromLayout(const HxRxObject* pLayout, HxGsPageParams& page);
  // Turns on and thaws every layer of every exported database, remembering what changed.
  void showAllLayers();
  void showAllLayers(HxRxObject* pDb);
  // Freezes (true) or thaws (false) the layers showAllLayers thawed.
  void frozenLayers(bool freeze);
  bool isLayerOriginallyVisible(const HxString& layer) const;
  // Whether the layer is one that showAllLayers thawed.
  bool isFrozenLayer(const HxString& layer) const { return m_frozenLayers.count(layer.str()) != 0; }
  bool hasFrozenLayers() const { return !m_frozenLayers.empty(); }

  // Tells the host, once, what the written file shows otherwise than asked.
  void addNote(const HxString& note);

  SX_PDF::PDFDocument& document() { return m_document; }
  const PDFExportParams& params() const { return m_params; }
  PDFExportParams& params() { return m_params; }

  // The font program of a TrueType file, read on first use; null, and a note naming the file
  // and why, when the file cannot be read or is no font.
  std::shared_ptr<SX_PDF::PDFFontProgram> fontProgram(const HxString& fontFile);

  // The stroke font of a file, read on first use; null, and a note naming the file and why,
  // when the file cannot be read or is no such font.
  std::shared_ptr<HxGiShapeFont> shapeFont(const HxString& fontFile);
  PdfType3Optimizer& type3Optimizer() { return *m_pType3Optimizer; }
  // The loaded font of a text style (its stroke font, or its TrueType program); null when
  // the file is neither.
  std::shared_ptr<const HxFont> textFont(const HxGiTextStyle& style);
  // The optimizer the export's TrueType text reports its characters to.
  SX_PDF::PDFFontOptimizer& fontOptimizer() { return m_pFontOptimizer ? *m_pFontOptimizer : m_ownFontOptimizer; }

  // What the clip outlines of all rendered viewports of the export may cost together: twice
  // what one may, so that a sheet of viewports each cut within its own budget is cut within
  // a few of them, and the viewports past it are clipped to their outlines' boxes.
  gpc_budget& viewportClipBudget() { return m_viewportClipBudget; }
  static constexpr gpc_budget kViewportClipBudget = {400'000, 100'000'000};

  SX_PDF::PDFContentStream* m_currentContent = nullptr;
  SX_PDF::PDFObject m_currentPage;

private:
  void addUnusedFontNote(const HxString& fontFile, const std::string& problem);
  uint32_t checkVersionAndPrc();
  uint32_t resolveLayouts();
  uint32_t resolvePageSizes();
  void selectDatabase(unsigned index);
  void applyPdfA1();

  SX_PDF::PDFDocument& m_document;
  std::unique_ptr<PdfType3Optimizer> m_pOwnType3Optimizer;
  PdfType3Optimizer* m_pType3Optimizer;
  PDFExportParams m_params;
  HxArray<HxString> m_shownLayerNames;
  std::map<std::wstring, HxRxObjectPtr> m_frozenLayers;
  std::map<std::wstring, std::shared_ptr<HxGiShapeFont>> m_shapeFonts;
  std::map<std::wstring, std::shared_ptr<SX_PDF::PDFFontProgram>> m_fontPrograms;
  std::map<std::wstring, std::shared_ptr<const HxFont>> m_textFonts;
  SX_PDF::PDFFontOptimizer* m_pFontOptimizer = nullptr;
  SX_PDF::PDFFontOptimizer m_ownFontOptimizer;
  gpc_budget m_viewportClipBudget = kViewportClipBudget;
};

} // namespace SX_PDF_2D_EXPORT
