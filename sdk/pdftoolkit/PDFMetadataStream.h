#pragma once

#include <ctime>
#include <string>

#include "pdftoolkit/PDFDocument.h"

namespace SX_PDF
{

// The fields of a document's XMP packet, UTF-8; empty fields are left out.
struct PDFMetadataStream
{
  std::string title, author, subject, keywords, creator, producer;
  std::time_t creationDate = 0;
  int pdfAPart = 0;        // 1 or 2; 0 writes no PDF/A identification
  int pdfAConformance = 2; // 1 "A", 2 "B", 3 "U"

  std::string packet() const;
  // A /Type /Metadata /Subtype /XML stream holding the packet.
  PDFObject makeStream(PDFDocument& document) const;
};

} // namespace SX_PDF
