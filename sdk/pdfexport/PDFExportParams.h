#pragma once

#include <cstdint>
#include <vector>

#include "gs/HxGsPageParams.h"
#include "kit/HxArray.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

class HxGsBaseVectorizer;

namespace SX_PDF_2D_EXPORT {

// One line of text stamped on every page.
struct Watermark
{
  HxString m_text;
  uint32_t m_color = 0;     // red in the low byte
  uint16_t m_fontSize = 48; // points
  uint16_t m_opacity = 100; // percent; 100 or more is opaque
  int32_t m_font = 0;       // index into the standard fonts (see PdfStandardFonts.h)
  int32_t m_position = 0;   // 0 centre, 1 and 2 diagonals, 3 to 6 corners
  bool m_scaleToPage = false;
};

// Switches of PDFExportParams::m_flags.
enum PDFExportFlags : uint32_t
{
  kFontEmbedding = 0x1,
  kTrueTypeAsGeometry = 0x2,
  kShxAsGeometry = 0x4,
  kSimplifyGeometry = 0x8,
  kLayers = 0x10,
  kOffLayers = 0x20,
  kFontEmbeddingVariant = 0x40,
  kUseHLR = 0x80,
  kDocumentOption1 = 0x100,
  kDocumentOption2 = 0x200,
  kHyperlinks = 0x400,
  kZoomToExtents = 0x800,
  kLinearize = 0x1000,
  kTransparency = 0x2000,
  kMeasuringViewports = 0x4000,
  kDefaultFlags = kTrueTypeAsGeometry | kShxAsGeometry | kDocumentOption1 | kDocumentOption2 | kZoomToExtents,
};

// A host's object told when each view of an export starts and ends its vectorization.
class PdfVectorizationCallback
{
public:
  virtual ~PdfVectorizationCallback() = default;
  virtual void vectorizationStarted(HxGsBaseVectorizer* pVectorizer) = 0;
  virtual void vectorizationEnded(HxGsBaseVectorizer* pVectorizer) = 0;
};

// What a host asks of one export. The copy is shallow where the host owns the object
// (database, palette, callback) and counted or copy-on-write otherwise.
struct PDFExportParams
{
  HxRxObject* m_database = nullptr;
  int32_t m_version = 17;
  HxSmartPtr<HxStreamBuf> m_output;
  HxArray<HxString> m_layouts;
  HxArray<HxGsPageParams> m_pageParams;
  HxArray<HxRxObjectPtr> m_databases;
  uint32_t m_background = 0xFFFFFF;
  const uint32_t* m_palette = nullptr;
  uint16_t m_bitmapDPI = 72;
  uint16_t m_geomDPI = 600;
  uint16_t m_colorImagesDPI = 400;
  uint16_t m_bwImagesDPI = 400;
  int32_t m_solidHatchMode = 0;
  int32_t m_gradientHatchMode = 0;
  int32_t m_hatchMode = 0;
  uint32_t m_flags = kDefaultFlags;
  uint32_t m_searchableText = 0;
  int32_t m_colorPolicy = 0;
  HxString m_title;
  HxString m_author;
  HxString m_subject;
  HxString m_keywords;
  HxString m_creator;
  HxString m_producer;
  HxArray<Watermark> m_watermarks;
  bool m_clipRasterImages = true;
  bool m_documentOption3 = false;
  uint16_t m_imageQuality = 50;
  bool m_upsampleImages = false;
  bool m_layoutSetupOption = false;
  int32_t m_pdfAMode = 0;
  int32_t m_prcMode = 0;
  uint32_t m_prcCompression = 0;
  HxSmartPtr<HxRxObject> m_prcContext;
  bool m_reserved1 = false;
  uint32_t m_reserved2 = 0xFFFFFF;
  int32_t m_prcRenderMode = 0;
  bool m_exportToXObject = false;
  bool m_noShadedViewportImages = false;
  bool m_transformTrueColorImages = false;
  int32_t m_shadedViewportMode = 0;
  PdfVectorizationCallback* m_vectorizationCallback = nullptr;
  bool m_useGsCache = false;
  bool m_deviceCacheOption = false;
  bool m_deviceOption1 = false;
  // Text of rendered viewports stays, invisible, over their pictures for searching.
  bool m_deviceOption2 = false;
  uint16_t m_layoutSetupBits = 0;
  // Where the host gives one, the export adds what the written file shows otherwise than
  // asked, a sentence each, each once.
  std::vector<HxString>* m_notes = nullptr;

  bool hasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
};

// True when the graphics system's cache may serve the export.
bool canUseGsCache(const PDFExportParams& params);

} // namespace SX_PDF_2D_EXPORT
