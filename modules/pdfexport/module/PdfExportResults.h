#pragma once

#include <cstdint>

namespace SX_PDF_2D_EXPORT {

// Result codes of an export. 1 to 8 are the toolkit's own exception codes; 0x20000 + n
// carries a kit error n.
enum PdfExportResult : uint32_t
{
  kPdfOk = 0,
  kInternalError = 0x10000,
  kShxFontConversion = 0x10001,
  kInvalidPaper = 0x10002,
  kOutputStreamUninit = 0x10003,
  kLayoutNameMissing = 0x10004,
  kDatabaseNull = 0x10005,
  kVersionUnsupported = 0x10006,
  kLayoutPageCountMismatch = 0x10007,
  kPageParamsFromLayout = 0x10008,
  kFontDescriptorRestore = 0x10009,
  kLayoutViewportInvalid = 0x1000A,
  kViewExtents = 0x1000B,
  kLayersNeedV15 = 0x1000C,
  kInvalidResolution = 0x1000D,
  kServiceMissing = 0x1000E,
  kPrcWithHlr = 0x1000F,
  k3dNeedsV16 = 0x10010,
  kPrcServiceMissed = 0x10011,
  kKitErrorBase = 0x20000,
};

// The message of a result code; "Undefined error." for a code without one.
const char* pdfExportMessage(uint32_t code);

// The export's own failure (one of the codes above), thrown where a result cannot be
// returned; the exporter answers its code unchanged.
class PdfExceptionEx
{
public:
  explicit PdfExceptionEx(uint32_t code) : m_code(code) {}
  uint32_t code() const { return m_code; }

private:
  uint32_t m_code;
};

} // namespace SX_PDF_2D_EXPORT
