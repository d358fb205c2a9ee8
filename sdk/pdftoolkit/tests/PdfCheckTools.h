#pragma once

#include <array>
#include <string>

namespace PdfTest {

// Output (stdout and stderr) and exit status of a shell command.
struct CommandResult
{
  int status = -1;
  std::string output;
};
CommandResult run(const std::string& command);

// Writes bytes to a fresh file under the test output folder and returns its path.
std::string writeFile(const std::string& name, const std::string& bytes);

// A copy of a TrueType font file whose character maps all name the symbol encoding (3, 0),
// the Macintosh one kept: a symbol font that maps no Unicode characters, its codes those
// the Unicode maps had. The copy's path under the test output folder.
std::string symbolFontCopy(const std::string& fontFile, const std::string& name);

// `qpdf --check` passes on the file.
bool qpdfCheckPasses(const std::string& path, std::string* report = nullptr);
// Every object of the file as text: uncompressed, outside object streams.
std::string objectsText(const std::string& path);
// PDFBox's preflight finds the file a valid PDF/A-1b file; its report otherwise. Needs Java
// and Debian's libpdfbox2-java.
bool pdfA1bValid(const std::string& path, std::string* report = nullptr);
// A value from `pdfinfo` ("Producer", "PDF version", "Page size", ...), trimmed.
std::string pdfinfoField(const std::string& path, const std::string& field);

// The first page rendered by pdftoppm at a resolution: 8-bit RGB rows from the top; no
// pixels when the rendering fails.
struct RenderedPixels
{
  int width = 0, height = 0;
  std::string rgb;
  std::array<int, 3> at(int x, int y) const;
};
RenderedPixels renderFirstPage(const std::string& pdf, int dpi);

} // namespace PdfTest
