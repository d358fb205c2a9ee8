#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace SX_PDF {

class PDFContentStream;
class PDFFontBase;
class PDFOCManager;

using PDFObject = QPDFObjectHandle;

struct PDFVersion
{
  enum Versions
  {
    kUnknown = 0,
    v10 = 10,
    v11 = 11,
    v12 = 12,
    v13 = 13,
    v14 = 14,
    v15 = 15,
    v16 = 16,
    v17 = 17,
  };
};

// One PDF file being built: its objects live in a qpdf object table; the catalog and the
// information dictionary are installed by the caller, and write() serialises what the
// catalog reaches.
class PDFDocument
{
public:
  PDFDocument();
  ~PDFDocument();
  PDFDocument(const PDFDocument&) = delete;
  PDFDocument& operator=(const PDFDocument&) = delete;

  QPDF& qpdf() { return *m_qpdf; }

  // The catalog, or a null object before setRoot.
  PDFObject Root() const;
  void setRoot(const PDFObject& catalog);
  PDFObject documentInformation() const;
  void setDocumentInformation(const PDFObject& info);

  void setPdfA(bool pdfA) { m_pdfA = pdfA; }
  bool isPdfA() const { return m_pdfA; }
  void setLinearized(bool linearized) { m_linearized = linearized; }
  bool isLinearized() const { return m_linearized; }
  // The three output switches: Flate-compress stream data, pack objects into object
  // streams (PDF 1.5 and later), and a file identifier computed from the content
  // instead of the clock.
  void setStreamOptions(bool compress, bool objectStreams, bool deterministicId);
  bool compressesStreams() const { return m_compress; }
  bool usesObjectStreams() const { return m_objectStreams; }

  // Object factories; indirect objects become numbered objects of the file.
  PDFObject newDictionary(bool indirect, const char* type = nullptr);
  PDFObject newArray(bool indirect = false);
  // A stream always is indirect.
  PDFObject newStream(const std::string& data = std::string());
  PDFObject makeIndirect(const PDFObject& object);
  // A content stream whose operators are collected in memory and stored at write time.
  std::shared_ptr<PDFContentStream> newContentStream();
  // The content builder of a stream made by newContentStream, or null.
  std::shared_ptr<PDFContentStream> contentOf(const PDFObject& stream) const;
  // Fonts that complete their dictionaries just before the file is written.
  void registerFont(const std::shared_ptr<PDFFontBase>& font);
  const std::vector<std::shared_ptr<PDFFontBase>>& fonts() const { return m_fonts; }
  // The font registered under a key by the helpers that make fonts for what they are asked
  // (a style, its n-th font), found again without going through every font; null for none.
  void setFontKey(const std::string& key, const std::shared_ptr<PDFFontBase>& font) { m_fontsByKey[key] = font; }
  std::shared_ptr<PDFFontBase> fontWithKey(const std::string& key) const
  {
    const auto found = m_fontsByKey.find(key);
    return found == m_fontsByKey.end() ? nullptr : found->second;
  }

  PDFOCManager& ocManager() { return *m_ocManager; }

  // Serialises the document as PDF of the given version (kUnknown keeps qpdf's choice);
  // throws PdfException kUnknown when qpdf fails or the catalog is missing.
  std::string write(PDFVersion::Versions version);
  // Where writeToTmpStream puts the file: a sink taking all its bytes, false when it
  // cannot. The sink keeps what it needs of the stream alive while it is set.
  using TmpStream = std::function<bool(const std::string& bytes)>;
  void setTmpStream(TmpStream stream) { m_tmpStream = std::move(stream); }
  // write() into the temporary stream; false without one, for no bytes, or when the stream
  // does not take them all.
  bool writeToTmpStream(PDFVersion::Versions version);
  // Drops every object so reference cycles between dictionaries end with the document.
  void clearDictionaries();

private:
  void flushPendingContent();

  std::unique_ptr<QPDF> m_qpdf;
  std::vector<std::shared_ptr<PDFContentStream>> m_contents;
  std::vector<std::shared_ptr<PDFFontBase>> m_fonts;
  std::map<std::string, std::shared_ptr<PDFFontBase>> m_fontsByKey;
  std::unique_ptr<PDFOCManager> m_ocManager;
  TmpStream m_tmpStream;
  bool m_pdfA = false;
  bool m_linearized = false;
  bool m_compress = true;
  bool m_objectStreams = false;
  bool m_deterministicId = false;
};

// Small constructors of direct objects.
namespace PDFObjects {
PDFObject name(const std::string& name);
PDFObject real(double value);
PDFObject integer(long long value);
// [llx lly urx ury] from whole numbers.
PDFObject rectangle(int llx, int lly, int urx, int ury);
PDFObject rectangle(double llx, double lly, double urx, double ury);
// A text string: PDFDocEncoding when the text fits, else UTF-16BE with a byte order mark.
PDFObject textString(const std::wstring& text);
// A text string from UTF-8: as it stands when it is ASCII, else UTF-16BE with a byte order
// mark, which every viewer's panels read.
PDFObject utf16TextString(const std::string& utf8);
PDFObject byteString(const std::string& bytes);
// "D:YYYYMMDDHHmmSSZ" of a moment in universal time.
PDFObject date(std::time_t moment);
std::string dateText(std::time_t moment);
// The get-or-create accessors: a sub-dictionary (or array) stored under key.
PDFObject subDictionary(PDFObject owner, const std::string& key);
PDFObject subArray(PDFObject owner, const std::string& key);
// The data of a stream as it is held (as written to it, before any filter); empty for
// anything but a stream.
std::string streamData(const PDFObject& stream);
// A fresh resource name "<prefix><n>" not yet used in resources[category].
std::string addResource(PDFObject resources, const std::string& category, const std::string& prefix,
                        const PDFObject& object);
} // namespace PDFObjects

} // namespace SX_PDF
