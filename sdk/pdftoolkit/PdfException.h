#pragma once

#include <cstdint>
#include <exception>

namespace SX_PDF {

// The toolkit's one exception: a small code the exporter reports as its own result.
class PdfException : public std::exception
{
public:
  enum Code : uint32_t
  {
    kUnknown = 1,
    kArrayIsEmpty = 2,
    kArrayMustBeSorted = 3,
    kElementDuplicated = 4,
    kOcgDocumentIsNull = 5,
    kKeyNotFound = 6,
    kUniqueBaseNameUndefined = 7,
    kNotImplemented = 8,
    kNumberOutOfRange = 9,
  };

  explicit PdfException(uint32_t code) : m_code(code) {}
  uint32_t code() const noexcept { return m_code; }
  const char* what() const noexcept override;

private:
  uint32_t m_code;
};

} // namespace SX_PDF
