// The messages of the export's result codes.
#include "module/PdfExportResults.h"

#include <iterator>

namespace SX_PDF_2D_EXPORT
{
namespace
{
// Indexed by the code itself, 0 to 8, so the order is fixed and an entry put in the middle would
// shift the messages after it.
const char* const kToolkitMessages[] = {
    "No error.",
    "Unknown exception in pdf export.",
    "Array is empty.",
    "Array must be sorted.",
    "Element is duplicated.",
    "Document of OCG is null.",
    "There is no requested key in the dictionary.",
    "Base name for the unique property is not defined.",
    "This way is not implemented yet.",
};

// Indexed by the code minus kInternalError, in the order of PdfExportResult: kInvalidResolution,
// 0x1000D, is entry 13, the DPI message.
const char* const kExportMessages[] = {
    "Internal error.",
    "Cannot convert SHX font to PDF font format.",
    "Paper size or margins are invalid.",
    "Output stream is uninit.",
    "Database hasn't specified layout name.",
    "Input parameter database is null.",
    "Pdf version for output file is unsupported.",
    "Number of Layouts are not equal to number of pages.",
    "Cannot restore page parameters from layout.",
    "Cannot restore font descriptor from font.",
    "Layout overall viewport is invalid.",
    "Cannot calculate view extents.",
    "Layer support required v1.5.",
    "Invalid resolution value (DPI).",
    "Missing PdfExportService service.",
    "EnablePRC cannot be used with UseHLR flag.",
    "Version 1.6 or higher required for 3d entities processing.",
    "PdfExportService missed.",
};
} // namespace

const char* pdfExportMessage(uint32_t code)
{
  if (code < std::size(kToolkitMessages))
    return kToolkitMessages[code];
  // The lower bound is tested before subtracting because the difference is unsigned: code 9 would
  // wrap round to a huge number. Code 0x10012 gives 18, one past the last entry, and falls through
  // to the undefined text.
  if (code >= kInternalError && code - kInternalError < std::size(kExportMessages))
    return kExportMessages[code - kInternalError];
  return "Undefined error.";
}

} // namespace SX_PDF_2D_EXPORT
