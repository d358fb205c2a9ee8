#pragma once

#include <cstdint>
#include <utility>

#include "pdfexport/PDFExportParams.h"
#include "ge/HxGeMatrix2d.h"
#include "gs/HxGsDCRect.h"
#include "pdftoolkit/PDFDocument.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"

namespace SX_PDF_2D_EXPORT {
namespace PDFAUX {

// The catalog, the page tree and one empty page per entry (sizes in points).
void createBasePDF4DWG(SX_PDF::PDFDocument& document, const HxArray<HxGsPageParams>& pages,
                       const PDFExportParams& params);
// The information dictionary, and the XMP metadata of a PDF/A document.
void createDocumentInformation(SX_PDF::PDFDocument& document, const PDFExportParams& params);
// The PDF/A output intent, unless the catalog has one.
void CreateOutputIntent(SX_PDF::PDFDocument& document);
// A new, empty, indirect resource dictionary.
SX_PDF::PDFSmartPtr<SX_PDF::PDFResourceDictionary> createResDictionary4DWG(SX_PDF::PDFDocument& document);
// An indexed colour space over DeviceRGB of packed colours (red in the low byte).
SX_PDF::PDFSmartPtr<SX_PDF::PDFIndexedRGBColorSpace> CreateIndexedRGBColorSpace(const uint32_t* colors, uint32_t count,
                                                                                SX_PDF::PDFDocument& document);
// The same of RGB bytes, three to a colour.
SX_PDF::PDFSmartPtr<SX_PDF::PDFIndexedRGBColorSpace> CreateIndexedRGBColorSpace(const uint8_t* bytes, uint32_t length,
                                                                                SX_PDF::PDFDocument& document);
// The palette as colour space "DWGPalette" of the resources.
void createIndexedDWGPalette(SX_PDF::PDFResourceDictionary& resources, const uint32_t* colors, uint32_t count,
                             SX_PDF::PDFDocument& document);
// Puts a stream scaling device units to points in front of the page's only content stream.
void updateContentStreamWithCM(SX_PDF::PDFDocument& document,
                               const SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary>& page,
                               const PDFExportParams& params);
// The page's measuring viewport over rect (points) with the given conversion factor.
void createMeasuringViewPort(const HxGsDCRect& rect, SX_PDF::PDFDocument& document,
                             const SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary>& page, double factor);
// Watermark index of the parameters as an annotation of the page (none for a null page).
void CreateWatermark(int index, const HxGsDCRect& pageRect, SX_PDF::PDFDocument& document,
                     const SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary>& page, const PDFExportParams& params);

// The producer text written when the caller gives none.
const char* builtInProducer();

} // namespace PDFAUX

// The origin of a watermark's text; matrix becomes its rotation (identity when the text is
// not turned) and fontSize the size to draw with.
std::pair<int64_t, int64_t> getOffsetAndRotation(const Watermark& watermark, const HxGsDCRect& rect,
                                                 HxGeMatrix2d& matrix, uint16_t& fontSize);

} // namespace SX_PDF_2D_EXPORT
