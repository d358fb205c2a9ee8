#pragma once

#include <string>

#include <qpdf/InputSource.hh>
#include <qpdf/Pipeline.hh>

#include "kit/HxSmartPtr.h"
#include "kit/HxStreamBuf.h"

namespace SX_PDF_2D_EXPORT
{

// qpdf's input source over a kit stream.
class PdfInputSource : public InputSource
{
public:
  explicit PdfInputSource(const HxSmartPtr<HxStreamBuf>& stream) : m_stream(stream) {}

  qpdf_offset_t findAndSkipNextEOL() override;
  std::string const& getName() const override { return m_name; }
  qpdf_offset_t tell() override;
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override;
  size_t read(char* buffer, size_t length) override;
  void unreadCh(char ch) override;

private:
  HxSmartPtr<HxStreamBuf> m_stream;
  std::string m_name;
};

// qpdf's output pipeline into a kit stream.
class PdfPipeline : public Pipeline
{
public:
  explicit PdfPipeline(const HxSmartPtr<HxStreamBuf>& stream) : Pipeline("1", nullptr), m_stream(stream) {}

  void write(unsigned char const* data, size_t length) override;
  void finish() override {}
  uint64_t bytesWritten() const { return m_written; }

private:
  HxSmartPtr<HxStreamBuf> m_stream;
  uint64_t m_written = 0;
};

class PDFLinearizer
{
public:
  // Rewrites the complete PDF of source, linearized, into destination. False when qpdf
  // could not read the source or the file did not reach the destination whole; the
  // destination is untouched when the source could not be read.
  static bool linearize(const HxSmartPtr<HxStreamBuf>& source, const HxSmartPtr<HxStreamBuf>& destination);
};

} // namespace SX_PDF_2D_EXPORT
