// The document: object table, write-out through qpdf's writer.
#include "pdftoolkit/PDFDocument.h"

#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFFontBase.h"
#include "pdftoolkit/PDFOCManager.h"
#include "pdftoolkit/PdfException.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFWriter.hh>

namespace SX_PDF {

// Builds one PDF file in memory around a qpdf object table. The factories add objects to that
// table, and the caller links them to the catalog it passes to setRoot, which has to happen before
// write. Content streams and fonts are kept in lists as well, because their text, widths and maps
// are stored only when write calls flushPendingContent, just before QPDFWriter turns the table
// into bytes. clearDictionaries swaps in a new empty table, after which a catalog must be
// installed again.
PDFDocument::PDFDocument() : m_qpdf(std::make_unique<QPDF>()), m_ocManager(std::make_unique<PDFOCManager>(*this))
{
  m_qpdf->emptyPDF();
  // The empty file's own catalog is not ours: the caller installs one with setRoot.
  m_qpdf->getTrailer().removeKey("/Root");
}

PDFDocument::~PDFDocument() = default;

PDFObject PDFDocument::Root() const
{
  return m_qpdf->getTrailer().getKey("/Root");
}

void PDFDocument::setRoot(const PDFObject& catalog)
{
  m_qpdf->getTrailer().replaceKey("/Root", catalog);
}

PDFObject PDFDocument::documentInformation() const
{
  return m_qpdf->getTrailer().getKey("/Info");
}

void PDFDocument::setDocumentInformation(const PDFObject& info)
{
  m_qpdf->getTrailer().replaceKey("/Info", info);
}

void PDFDocument::setStreamOptions(bool compress, bool objectStreams, bool deterministicId)
{
  m_compress = compress;
  m_objectStreams = objectStreams;
  m_deterministicId = deterministicId;
}

PDFObject PDFDocument::newDictionary(bool indirect, const char* type)
{
  PDFObject dict = QPDFObjectHandle::newDictionary();
  if (type)
    dict.replaceKey("/Type", PDFObjects::name(type));
  return indirect ? m_qpdf->makeIndirectObject(dict) : dict;
}

PDFObject PDFDocument::newArray(bool indirect)
{
  PDFObject array = QPDFObjectHandle::newArray();
  return indirect ? m_qpdf->makeIndirectObject(array) : array;
}

PDFObject PDFDocument::newStream(const std::string& data)
{
  return QPDFObjectHandle::newStream(m_qpdf.get(), data);
}

// An object that already has a number is returned as it is; numbering it again would put a second
// object in the file.
PDFObject PDFDocument::makeIndirect(const PDFObject& object)
{
  return object.isIndirect() ? object : m_qpdf->makeIndirectObject(object);
}

std::shared_ptr<PDFContentStream> PDFDocument::newContentStream()
{
  auto content = std::make_shared<PDFContentStream>(newStream());
  m_contents.push_back(content);
  return content;
}

// Compares object and generation numbers, not handles, so another handle to the same stream finds
// its builder too. The search is linear over the content streams made so far.
std::shared_ptr<PDFContentStream> PDFDocument::contentOf(const PDFObject& stream) const
{
  for (const auto& content : m_contents)
    if (content->stream().getObjGen() == stream.getObjGen())
      return content;
  return nullptr;
}

void PDFDocument::registerFont(const std::shared_ptr<PDFFontBase>& font)
{
  m_fonts.push_back(font);
}

// Has to finish before QPDFWriter starts, since completing a font can still change the objects to
// be written. Until it runs, a stream from newContentStream holds no operators. A font's
// complete() must not register further fonts, because the list is being walked while it runs.
void PDFDocument::flushPendingContent()
{
  for (const auto& content : m_contents)
    content->flush();
  for (const auto& font : m_fonts)
    font->complete(*this);
}

// A missing catalog raises kKeyNotFound before anything is flushed. Exceptions thrown while
// flushing pass through unchanged; those raised after that, while qpdf writes, become kUnknown and
// lose their message.
std::string PDFDocument::write(PDFVersion::Versions version)
{
  if (!Root().isDictionary())
    throw PdfException(PdfException::kKeyNotFound);
  flushPendingContent();
  try {
    QPDFWriter writer(*m_qpdf);
    Pl_Buffer buffer("pdf document");
    writer.setOutputPipeline(&buffer);
    const qpdf_stream_data_e streamData = m_compress ? qpdf_s_compress : qpdf_s_uncompress;
    writer.setStreamDataMode(streamData);
    // Object streams need 1.5; an older file keeps every object at the top level.
    const bool packed = m_objectStreams && (version == PDFVersion::kUnknown || version >= PDFVersion::v15);
    const qpdf_object_stream_e objectStreams = packed ? qpdf_o_generate : qpdf_o_disable;
    writer.setObjectStreamMode(objectStreams);
    if (m_deterministicId)
      writer.setDeterministicID(true);
    // PDF/A wants an end of line before every endstream.
    if (m_pdfA)
      writer.setNewlineBeforeEndstream(true);
    // The enum holds the version times ten, so v17 gives 17 / 10 = 1 and 17 % 10 = 7, which makes
    // "1.7".
    if (version != PDFVersion::kUnknown)
      writer.forcePDFVersion(std::to_string(version / 10) + "." + std::to_string(version % 10));
    writer.write();
    // getBuffer hands ownership to the caller and works only once the pipeline is finished, so it
    // follows writer.write(). The string is built with an explicit length because PDF data may
    // contain zero bytes.
    std::unique_ptr<Buffer> bytes(buffer.getBuffer());
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
  } catch (const std::exception&) {
    throw PdfException(PdfException::kUnknown);
  }
}

bool PDFDocument::writeToTmpStream(PDFVersion::Versions version)
{
  // Tested first, so without a sink nothing is flushed or serialised.
  if (!m_tmpStream)
    return false;
  const std::string bytes = write(version);
  return !bytes.empty() && m_tmpStream(bytes);
}

// Objects that refer to each other, such as a page and its parent node, would keep one another
// alive; destroying the old QPDF breaks those links. Handles kept from before must not be used in
// the new table.
void PDFDocument::clearDictionaries()
{
  m_tmpStream = nullptr;
  m_contents.clear();
  m_fonts.clear();
  m_ocManager = std::make_unique<PDFOCManager>(*this);
  m_qpdf = std::make_unique<QPDF>();
  m_qpdf->emptyPDF();
  m_qpdf->getTrailer().removeKey("/Root");
}

} // namespace SX_PDF
