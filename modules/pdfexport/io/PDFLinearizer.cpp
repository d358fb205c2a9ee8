// Linearization through qpdf, reading and writing kit streams.
#include "io/PDFLinearizer.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace SX_PDF_2D_EXPORT
{

qpdf_offset_t PdfInputSource::tell()
{
  return static_cast<qpdf_offset_t>(m_stream->tell());
}

void PdfInputSource::seek(qpdf_offset_t offset, int whence)
{
  // The cast passes the number of whence straight through, so HxSeekType must number its origins
  // as SEEK_SET, SEEK_CUR and SEEK_END do.
  m_stream->seek(offset, static_cast<HxSeekType>(whence));
}

void PdfInputSource::rewind()
{
  m_stream->rewind();
}

size_t PdfInputSource::read(char* buffer, size_t length)
{
  const uint64_t position = m_stream->tell();
  // qpdf takes last_offset as the place where the latest read began, so it is set before the
  // stream moves, even for a read that returns nothing.
  last_offset = static_cast<qpdf_offset_t>(position);
  const uint64_t available = m_stream->length() - position;
  // The request is cut to what is left in the stream; at the end this gives 0, which
  // findAndSkipNextEOL relies on to stop.
  const auto n = static_cast<uint32_t>(std::min<uint64_t>(available, length));
  if (n)
    m_stream->getBytes(buffer, n);
  return n;
}

void PdfInputSource::unreadCh(char)
{
  // The byte is still in the stream, so stepping back is enough and the character itself is not
  // needed.
  m_stream->seek(-1, HxDb::kSeekFromCurrent);
}

// Returns the offset of the first end-of-line character and leaves the stream after the whole run
// of them. From the start of "ab\r\n\ncd" it returns 2 and leaves the position at 5.
qpdf_offset_t PdfInputSource::findAndSkipNextEOL()
{
  std::vector<char> block(10240);
  for (;;)
  {
    const uint64_t start = m_stream->tell();
    const size_t n = read(block.data(), block.size());
    if (n == 0)
      return tell();
    const char* cr = static_cast<const char*>(std::memchr(block.data(), '\r', n));
    const char* lf = static_cast<const char*>(std::memchr(block.data(), '\n', n));
    const char* eol = cr && lf ? std::min(cr, lf) : (cr ? cr : lf);
    // The read has left the stream at the end of this block, so the next pass goes on from there.
    if (!eol)
      continue;
    const uint64_t at = start + static_cast<uint64_t>(eol - block.data());
    // The block read went past the line end, so the stream is set back to just after it.
    m_stream->seek(static_cast<int64_t>(at + 1), HxDb::kSeekFromStart);
    char ch = 0;
    while (read(&ch, 1) == 1)
      if (ch != '\r' && ch != '\n')
      {
        unreadCh(ch);
        break;
      }
    return static_cast<qpdf_offset_t>(at);
  }
}

void PdfPipeline::write(unsigned char const* data, size_t length)
{
  const uint64_t before = m_stream->tell();
  m_stream->putBytes(data, static_cast<uint32_t>(length));
  // A stream that takes fewer bytes (a full disk) must not leave a partial file unnoticed.
  if (m_stream->tell() - before != length)
    throw std::runtime_error("the output stream did not take every byte");
  m_written += length;
}

bool PDFLinearizer::linearize(const HxSmartPtr<HxStreamBuf>& source, const HxSmartPtr<HxStreamBuf>& destination)
{
  QPDF pdf;
  try
  {
    source->rewind();
    pdf.processInputSource(std::make_shared<PdfInputSource>(source));
  }
  catch (const std::exception&)
  {
    return false;
  }
  try
  {
    // The writer holds only a pointer to the pipeline, so the pipeline is declared first and
    // outlives it.
    PdfPipeline pipeline(destination);
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&pipeline);
    writer.setLinearization(true);
    // Object streams and stream data stay as the writer of the input left them.
    const qpdf_object_stream_e objectStreams = qpdf_o_preserve;
    const qpdf_stream_data_e streamData = qpdf_s_preserve;
    writer.setObjectStreamMode(objectStreams);
    writer.setStreamDataMode(streamData);
    writer.write();
    // qpdf can repair a damaged input and merely warn. Such a result counts as failure too,
    // although the destination has been written by then.
    return pipeline.bytesWritten() > 0 && !pdf.anyWarnings();
  }
  catch (const std::exception&)
  {
    return false;
  }
}

} // namespace SX_PDF_2D_EXPORT
