/*
 * Turns the bytes of a text file into a point cloud, line by line. Both readers share the same
 * path: a line is dropped as a comment, or split into fields, parsed as numbers and appended as a
 * point. Lines that fail are counted rather than ending the import, and only a result without
 * points throws. Colours, when present, run parallel to the points, so each branch that adds a
 * point must keep the two lists in step.
 */
#include "lumiste/import/PointCloudText.h"

#include "lumiste/import/TextScanner.h"
#include "lumiste/store/Failure.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lumiste {
namespace {

using Fields = std::vector<std::string>;

// Lines are split at '\n' and lose one trailing '\r'. A last line without a line end is still
// passed on, while a line end at the very end adds no empty line.
void forEachLine(const std::vector<std::uint8_t>& bytes, const std::function<void(std::string&)>& fn)
{
  std::size_t start = 0;
  while (start < bytes.size())
  {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n')
      ++end;
    std::string line(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes.begin() + static_cast<std::ptrdiff_t>(end));
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    fn(line);
    start = end + 1;
  }
}

bool isBlank(const std::string& s)
{
  return s.find_first_not_of(" \t") == std::string::npos;
}

// Blank lines count as comments, so callers get at least one field from splitting the rest by
// blanks. The npos test must come first, as the other two use i as a position.
bool isComment(const std::string& line)
{
  const std::size_t i = line.find_first_not_of(" \t");
  return i == std::string::npos || line[i] == '#' || line.compare(i, 2, "//") == 0;
}

Fields splitFields(const std::string& line, const std::string& separator)
{
  Fields fields;
  // A separator made only of blanks, a single tab included, splits at runs of blanks, so empty
  // columns between tabs collapse.
  if (isBlank(separator))
  {
    std::size_t i = 0;
    while ((i = line.find_first_not_of(" \t", i)) != std::string::npos)
    {
      const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
      fields.push_back(line.substr(i, end - i));
      i = end;
    }
    return fields;
  }
  // Here empty fields are kept so that later columns don't shift: "1; ;3" split at ";" gives "1",
  // "" and "3".
  std::size_t start = 0;
  for (;;)
  {
    const std::size_t at = line.find(separator, start);
    std::string field = line.substr(start, at == std::string::npos ? std::string::npos : at - start);
    const std::size_t b = field.find_first_not_of(" \t");
    const std::size_t e = field.find_last_not_of(" \t");
    fields.push_back(b == std::string::npos ? std::string() : field.substr(b, e - b + 1));
    if (at == std::string::npos)
      return fields;
    start = at + separator.size();
  }
}

// A field as a number. Where the separator is not a comma, a decimal comma is read as a
// decimal point, as files written with such a locale have it.
bool fieldNumber(const Fields& fields, int column, double& value, bool commaDecimals)
{
  if (column < 0 || static_cast<std::size_t>(column) >= fields.size())
    return false;
  const std::string& field = fields[column];
  if (parseNumber(field, value))
    return true;
  // Just one comma is accepted as a decimal comma: "1,5" is tried as 1.5, while "1,234,567" is
  // refused.
  if (!commaDecimals || std::count(field.begin(), field.end(), ',') != 1)
    return false;
  std::string pointed = field;
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  return parseNumber(pointed, value);
}

// The first component goes into the lowest byte and the top byte stays 0: (255, 128, 0) packs to
// 0x000080FF. Values are rounded and limited first, so 300 becomes 255 and can't spill into the
// next component.
std::uint32_t packColor(const double rgb[3])
{
  std::uint32_t packed = 0;
  for (int k = 0; k < 3; ++k)
  {
    const double c = std::clamp(std::round(rgb[k]), 0.0, 255.0);
    packed |= static_cast<std::uint32_t>(c) << (8 * k);
  }
  return packed;
}

void checkColumns(const XyzOptions& o)
{
  // A negative column means unset. Because a partial colour choice is refused here, readXyz can
  // look at rgb[0] alone to know whether colours are wanted.
  const bool anyRgb = o.rgb[0] >= 0 || o.rgb[1] >= 0 || o.rgb[2] >= 0;
  const bool allRgb = o.rgb[0] >= 0 && o.rgb[1] >= 0 && o.rgb[2] >= 0;
  const bool xyzSet = o.xyz[0] >= 0 && o.xyz[1] >= 0 && o.xyz[2] >= 0;
  if (!xyzSet || anyRgb != allRgb)
    throw Failure(eHxSkInvalidInput, "XYZ: every coordinate and either all or none of the colours need a column");
}

PointCloudText finish(PointCloudText result, const char* format)
{
  if (result.cloud.points.empty())
    throw Failure(eHxSkEmptyImport, std::string(format) + ": the file holds no points");
  return result;
}

std::string blockNote(std::uint64_t expected, std::uint64_t held)
{
  const std::string counts = "a header gives " + counted(expected, "point") + ", its block holds " +
                             std::to_string(held);
  // The comparison also guards the unsigned subtraction, which would wrap for a block holding more
  // than its header gives.
  if (held < expected)
    return counts + ": " + counted(held, "point") + " read, " + std::to_string(expected - held) + " missing";
  return counts + ": all read";
}

PointCloudText newCloud()
{
  PointCloudText result;
  result.cloud.type = GeometryType::PointCloud;
  return result;
}

} // namespace

std::string PointCloudText::warnings(const char* format) const
{
  std::string text;
  // The line break goes in front of a sentence only when text is already there, so the result
  // neither starts nor ends with one.
  auto add = [&](const std::string& sentence) {
    text += (text.empty() ? std::string() : std::string("\n")) + format + ": " + sentence;
  };
  for (const std::string& note : notes)
    add(note);
  if (skippedLines)
    add(counted(skippedLines, "line") + " without a point skipped");
  return text;
}

PointCloudText readXyz(const std::vector<std::uint8_t>& bytes, const XyzOptions& options)
{
  checkColumns(options);
  const bool colored = options.rgb[0] >= 0;
  // With a comma in the separator, a comma inside a field can't be told from a column break, so
  // decimal commas are off.
  const bool commaDecimals = options.separator.find(',') == std::string::npos;
  PointCloudText result = newCloud();
  std::uint32_t lineNumber = 0;
  forEachLine(bytes, [&](std::string& line) {
    // The counter moves for each line, comments and blank ones included, so skipLines = 2 passes
    // over the first two lines of the file as they stand.
    if (lineNumber++ < options.skipLines || isComment(line))
      return;
    const Fields fields = splitFields(line, options.separator);
    double p[3], c[3];
    bool ok = true;
    // After the first failure the remaining values stay unset, so p and c may be used only when ok
    // holds. A bad colour rejects the line even if its coordinates are good.
    for (int k = 0; k < 3; ++k)
      ok = ok && fieldNumber(fields, options.xyz[k], p[k], commaDecimals)
           && (!colored || fieldNumber(fields, options.rgb[k], c[k], commaDecimals));
    if (!ok)
    {
      ++result.skippedLines;
      return;
    }
    result.cloud.points.push_back(Vec3{p[0], p[1], p[2]});
    if (colored)
      result.cloud.colors.push_back(packColor(c));
  });
  return finish(std::move(result), "XYZ");
}

PointCloudText readPts(const std::vector<std::uint8_t>& bytes)
{
  PointCloudText result = newCloud();
  std::vector<std::uint32_t>& colors = result.cloud.colors;
  bool anyColor = false;
  std::uint64_t expected = 0, inBlock = 0;
  bool inCountedBlock = false;
  // Points before the first header belong to no counted block and raise no note.
  auto closeBlock = [&] {
    if (inCountedBlock && inBlock != expected)
      result.notes.push_back(blockNote(expected, inBlock));
  };
  forEachLine(bytes, [&](std::string& line) {
    if (isComment(line))
      return;
    const Fields f = splitFields(line, "");
    double v[7];
    const std::size_t n = f.size();
    // The limit of 7 protects v, which has room for no more; longer lines are skipped.
    bool numeric = n <= 7;
    for (std::size_t k = 0; numeric && k < n; ++k)
      numeric = parseNumber(f[k], v[k]);
    // A lone whole number of 0 or more is a header. The previous block is closed before its
    // counters are overwritten; a lone -1 or 2.5 falls through and is skipped.
    if (numeric && n == 1 && v[0] >= 0 && v[0] == std::floor(v[0]))
    {
      closeBlock();
      expected = static_cast<std::uint64_t>(v[0]);
      inBlock = 0;
      inCountedBlock = true;
      return;
    }
    // Three values are a position, four add an intensity, six add a colour and seven add both.
    // Five fit none of these.
    if (!numeric || n < 3 || n == 5)
    {
      ++result.skippedLines;
      return;
    }
    result.cloud.points.push_back(Vec3{v[0], v[1], v[2]});
    ++inBlock;
    // The intensity is parsed but not stored; in a line of seven it only moves the colour to v +
    // 4.
    const double* rgb = n == 7 ? v + 4 : (n == 6 ? v + 3 : nullptr);
    anyColor = anyColor || rgb;
    // Points without a colour get white to keep the colours parallel to the points; if no line had
    // a colour, the list is emptied at the end.
    colors.push_back(rgb ? packColor(rgb) : 0x00FFFFFF);
  });
  // The last block has no header after it to close it.
  closeBlock();
  if (!anyColor)
    colors.clear();
  return finish(std::move(result), "PTS");
}

} // namespace lumiste
