// Runs qpdf and poppler's tools on written files.
#include "PdfCheckTools.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace PdfTest {

// Runs command-line PDF tools for the tests and prepares their input files. run is the base: it
// collects a command's output and exit status, and the checkers, text readers and renderer
// interpret what it returns. writeFile puts fixtures in the test output folder, and symbolFontCopy
// patches a font in memory before storing it that way.
CommandResult run(const std::string& command)
{
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit code and gets -1, the same status as a pipe that could
  // not be opened.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

namespace {
// Reads up to size bytes, high byte first: 01 02 gives 258. Bytes past the end are left out, so a
// short read yields a smaller number instead of an error.
unsigned bigEndian(const std::string& bytes, size_t at, int size)
{
  unsigned value = 0;
  for (int i = 0; i < size && at + size_t(i) < bytes.size(); ++i)
    value = value << 8 | uint8_t(bytes[at + size_t(i)]);
  return value;
}
} // namespace

std::string symbolFontCopy(const std::string& fontFile, const std::string& name)
{
  std::ifstream in(fontFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The table directory: the number of tables at 4, then records of tag, checksum, offset
  // and length from 12.
  const unsigned tables = bigEndian(bytes, 4, 2);
  // An unreadable file gives no bytes and so no tables, and the copy is empty. A directory cut
  // short makes compare throw once a record starts beyond the end.
  for (unsigned t = 0; t < tables; ++t) {
    const size_t record = 12 + 16 * size_t(t);
    if (bytes.compare(record, 4, "cmap") != 0)
      continue;
    // The offset follows the four-byte tag and the four-byte checksum.
    const size_t cmap = bigEndian(bytes, record + 8, 4);
    const unsigned maps = bigEndian(bytes, cmap + 2, 2);
    for (unsigned m = 0; m < maps; ++m) {
      // Each eight-byte record holds platform, encoding and subtable offset, after a four-byte
      // header.
      const size_t entry = cmap + 4 + 8 * size_t(m);
      if (bigEndian(bytes, entry, 2) == 1)
        continue;
      // Platform 3, encoding 0, high byte first. The offset stays, so the codes still lead to the
      // same glyphs.
      bytes[entry] = 0, bytes[entry + 1] = 3, bytes[entry + 2] = 0, bytes[entry + 3] = 0;
    }
  }
  return writeFile(name, bytes);
}

std::string writeFile(const std::string& name, const std::string& bytes)
{
  const std::filesystem::path folder = std::filesystem::path(HFN_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / name).string();
  // Test processes run side by side and some write the same fixture: each writes its own
  // copy and renames it into place, so no reader ever sees a file half written.
  const std::string aside = path + "." + std::to_string(getpid());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the rename.
  std::ofstream(aside, std::ios::binary | std::ios::trunc) << bytes;
  std::filesystem::rename(aside, path);
  return path;
}

bool qpdfCheckPasses(const std::string& path, std::string* report)
{
  const CommandResult result = run("qpdf --check '" + path + "'");
  if (report)
    *report = result.output;
  return result.status == 0 && result.output.find("No syntax or stream encoding errors") != std::string::npos;
}

bool pdfA1bValid(const std::string& path, std::string* report)
{
  // Built on the first call and kept for the process, the jar paths joined by colons.
  static const std::string classPath = [] {
    std::string jars;
    for (const char* jar :
         {"preflight", "pdfbox2", "fontbox2", "xmpbox", "javax.activation", "jaxb-api", "commons-logging"})
      jars += (jars.empty() ? "/usr/share/java/" : ":/usr/share/java/") + std::string(jar) + ".jar";
    return jars;
  }();
  const CommandResult result =
      run("java -cp '" + classPath + "' org.apache.pdfbox.preflight.Validator_A1b '" + path + "'");
  if (report)
    *report = result.output;
  return result.status == 0 && result.output.find("is a valid PDF/A-1b file") != std::string::npos;
}

std::string objectsText(const std::string& path)
{
  // The lone dash sends the rewritten file to stdout. The status is dropped, so after a failure
  // the result holds the tool's messages.
  return run("qpdf --qdf --object-streams=disable '" + path + "' -").output;
}

std::string pdfinfoField(const std::string& path, const std::string& field)
{
  std::istringstream lines(run("pdfinfo '" + path + "'").output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(field + ":", 0) == 0) {
      // Skips the colon and the padding. A field with no value gives an empty string, just like a
      // missing field.
      const size_t start = line.find_first_not_of(' ', field.size() + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    }
  return std::string();
}

RenderedPixels renderFirstPage(const std::string& pdf, int dpi)
{
  RenderedPixels page;
  const std::string ppm = pdf + ".ppm";
  if (run("pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' > '" + ppm + "'").status != 0)
    return page;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.width >> page.height >> maxValue;
  // Drops the single whitespace after the header; otherwise every colour byte would be shifted by
  // one.
  in.get();
  page.rgb.assign(std::istreambuf_iterator<char>(in), {});
  return page;
}

std::array<int, 3> RenderedPixels::at(int x, int y) const
{
  // Rows follow each other, three bytes per pixel: at width 200, pixel (5, 2) starts at 3 * (400 +
  // 5) = 1215. An index past the data throws, but an x beyond the width reads from a following
  // row.
  const std::size_t i = 3 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
  return {std::uint8_t(rgb.at(i)), std::uint8_t(rgb.at(i + 1)), std::uint8_t(rgb.at(i + 2))};
}

} // namespace PdfTest
