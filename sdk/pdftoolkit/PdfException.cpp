// The texts of the toolkit's exception codes.
#include "pdftoolkit/PdfException.h"

namespace SX_PDF {

// Maps the stored code to a string literal, so what() allocates nothing and its pointer outlives
// the exception; the constructor takes any number, and kUnknown and values outside the enum share
// the default text.
const char* PdfException::what() const noexcept
{
  switch (m_code) {
  case kArrayIsEmpty: return "Array is empty.";
  case kArrayMustBeSorted: return "Array must be sorted.";
  case kElementDuplicated: return "Element is duplicated.";
  case kOcgDocumentIsNull: return "Document of OCG is null.";
  case kKeyNotFound: return "There is no requested key in the dictionary.";
  case kUniqueBaseNameUndefined: return "Base name for the unique property is not defined.";
  case kNotImplemented: return "This way is not implemented yet.";
  case kNumberOutOfRange: return "A number to be written is not finite or is beyond the range of PDF numbers.";
  default: return "Unknown exception in pdf export.";
  }
}

} // namespace SX_PDF
