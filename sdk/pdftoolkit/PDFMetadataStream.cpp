// The XMP packet of a document.
#include "pdftoolkit/PDFMetadataStream.h"

#include <cstdio>

namespace SX_PDF
{
namespace
{
// Builds the XMP packet as text and stores it in a PDF stream. The packet method gathers one RDF
// element per filled field into a body, then puts the fixed packet header, namespace declarations
// and trailer around it. Values pass through the escaping helper before they enter the XML, and
// makeStream labels the finished text as XML metadata.
std::string escaped(const std::string& text)
{
  std::string out;
  for (char ch : text)
  {
    // One pass over the input keeps the ampersands it writes from being escaped again: a<b becomes
    // a&lt;b.
    switch (ch)
    {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += ch;
    }
  }
  return out;
}

// Formats in UTC, which the closing Z states; a moment of 0 gives 1970-01-01T00:00:00Z.
std::string isoDate(std::time_t moment)
{
  std::tm utc{};
  gmtime_r(&moment, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// Wraps the value as a language alternative with a single default entry. The element name goes in
// unescaped, so it must be a valid tag.
std::string alternative(const char* element, const std::string& value)
{
  return std::string("<") + element + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escaped(value) +
         "</rdf:li></rdf:Alt></" + element + ">\n";
}
} // namespace

std::string PDFMetadataStream::packet() const
{
  std::string body;
  if (!title.empty())
    body += alternative("dc:title", title);
  if (!author.empty())
    body += "<dc:creator><rdf:Seq><rdf:li>" + escaped(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
  if (!subject.empty())
    body += alternative("dc:description", subject);
  if (!keywords.empty())
    body += "<pdf:Keywords>" + escaped(keywords) + "</pdf:Keywords>\n";
  if (!creator.empty())
    body += "<xmp:CreatorTool>" + escaped(creator) + "</xmp:CreatorTool>\n";
  if (!producer.empty())
    body += "<pdf:Producer>" + escaped(producer) + "</pdf:Producer>\n";
  // Unlike the text fields the date has no empty state, so an unset one is written as the 1970
  // epoch.
  body += "<xmp:CreateDate>" + isoDate(creationDate) + "</xmp:CreateDate>\n";
  if (pdfAPart > 0)
  {
    static const char* const kConformance[] = {"A", "B", "U"};
    // A level outside 1 to 3 falls back to 2, which keeps the index in range: 3 picks entry 2,
    // "U", and 7 gives "B".
    const int level = pdfAConformance >= 1 && pdfAConformance <= 3 ? pdfAConformance : 2;
    body += "<pdfaid:part>" + std::to_string(pdfAPart) + "</pdfaid:part>\n<pdfaid:conformance>" +
            kConformance[level - 1] + "</pdfaid:conformance>\n";
  }
  // A prefix used in the body must be declared here, or the packet is not well-formed for a
  // namespace-aware XML parser.
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
         "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n" +
         body + "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

PDFObject PDFMetadataStream::makeStream(PDFDocument& document) const
{
  PDFObject stream = document.newStream(packet());
  stream.getDict().replaceKey("/Type", PDFObjects::name("Metadata"));
  stream.getDict().replaceKey("/Subtype", PDFObjects::name("XML"));
  return stream;
}

} // namespace SX_PDF
