#include "io/CadFile.h"

#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace dtkimport {
namespace {

constexpr const char* kColourKeyword = "COLOUR_RGB";

[[noreturn]] void fail(HxSkResult code, CadFormat format, const std::string& text)
{
  throw HxSkError(code, toHxString(std::string(formatName(format)) + ": " + text));
}

std::string lowerExtension(const std::string& path)
{
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

std::string shortened(std::string_view text)
{
  constexpr std::size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown)
    shown += "...";
  return "\"" + shown + "\"";
}

std::string_view withoutLineEnd(std::string_view line)
{
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// The first line that holds anything, past a byte-order mark.
std::string_view firstLine(std::string_view text)
{
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text.remove_prefix(3);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = withoutLineEnd(text.substr(at, end - at));
    if (line.find_first_not_of(" \t") != std::string_view::npos)
      return line;
    at = end + 1;
  }
  return std::string_view();
}

// The last line that holds anything, and its number.
std::pair<std::size_t, std::string_view> lastLine(std::string_view text)
{
  std::pair<std::size_t, std::string_view> last{0, std::string_view()};
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = withoutLineEnd(text.substr(at, end - at));
    ++number;
    if (line.find_first_not_of(" \t") != std::string_view::npos)
      last = {number, line};
    at = end + 1;
  }
  return last;
}

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

// The numbers of a COLOUR_RGB record whose keyword starts at the offset: its name, then red,
// green and blue; false when the record does not read so.
bool colourOf(std::string_view text, std::size_t at, double rgb[3])
{
  std::size_t i = at + std::strlen(kColourKeyword);
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  if (i >= text.size() || text[i] != '(')
    return false;
  ++i;
  if (i < text.size() && text[i] == '\'') {
    // The name, where a doubled quote stands for one.
    for (++i; i < text.size(); ++i) {
      if (text[i] != '\'')
        continue;
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        ++i;
        continue;
      }
      break;
    }
    ++i;
  } else {
    while (i < text.size() && text[i] != ',')
      ++i;
  }
  for (int c = 0; c < 3; ++c) {
    while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i]))))
      ++i;
    // A record cut short after its name, or inside its numbers, reads as no colour.
    if (i >= text.size())
      return false;
    const std::size_t end = std::min(text.find_first_of(",)", i), text.size());
    const std::string number(text.substr(i, end - i));
    char* stop = nullptr;
    rgb[c] = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str())
      return false;
    i = end;
  }
  return true;
}

// Open CASCADE can loop without end over a data section that names one instance twice, so
// a file that does is refused, naming both lines. Instance names are the "#n =" that stand
// outside strings and comments. Colours below zero, which Open CASCADE refuses the whole
// file for, are noted to be dropped.
void checkInstanceNames(std::string_view text, StepRepair& repair)
{
  std::unordered_map<unsigned long long, std::size_t> lineOf;
  std::size_t line = 1;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '\'') {
      for (++i; i < size && text[i] != '\''; ++i)
        line += text[i] == '\n';
    } else if (c == '/' && i + 1 < size && text[i + 1] == '*') {
      for (i += 2; i + 1 < size && !(text[i] == '*' && text[i + 1] == '/'); ++i)
        line += text[i] == '\n';
      ++i;
    } else if (c == '#' && i + 1 < size && isDigit(text[i + 1])) {
      unsigned long long number = 0;
      for (++i; i < size && isDigit(text[i]); ++i)
        if (number < (1ULL << 60))
          number = number * 10 + unsigned(text[i] - '0');
      const std::size_t at = line;
      for (; i < size && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'); ++i)
        line += text[i] == '\n';
      if (i >= size || text[i] != '=') {
        --i; // the character after the name is read again
        continue;
      }
      const auto [found, added] = lineOf.emplace(number, at);
      if (!added)
        fail(eHxSkDamagedFile, CadFormat::Step,
             "the instance #" + std::to_string(number) + " is given twice, at lines " + std::to_string(found->second) +
                 " and " + std::to_string(at));
      std::size_t keyword = i + 1;
      while (keyword < size && std::isspace(static_cast<unsigned char>(text[keyword])))
        ++keyword;
      double rgb[3];
      if (text.compare(keyword, std::strlen(kColourKeyword), kColourKeyword) == 0 && colourOf(text, keyword, rgb) &&
          (rgb[0] < 0.0 || rgb[1] < 0.0 || rgb[2] < 0.0)) {
        repair.droppedColours.push_back(keyword);
        char values[96];
        std::snprintf(values, sizeof values, "%g, %g, %g", rgb[0], rgb[1], rgb[2]);
        repair.warnings.push_back("STEP: the colour #" + std::to_string(number) + " at line " + std::to_string(at) +
                                  " (" + values + ") is out of range; it is dropped");
      }
    }
  }
}

} // namespace

StepRepair checkStepText(std::string_view text)
{
  if (firstLine(text).find("ISO-10303-21;") == std::string_view::npos)
    fail(eHxSkBadFileFormat, CadFormat::Step, "the file does not begin with ISO-10303-21;, it is no STEP file");
  const auto [number, last] = lastLine(text);
  if (last.find("END-ISO-10303-21;") == std::string_view::npos)
    fail(eHxSkDamagedFile, CadFormat::Step,
         "the file is cut short: it ends at line " + std::to_string(number) + " (" + shortened(last) +
             ") without END-ISO-10303-21;");
  StepRepair repair;
  checkInstanceNames(text, repair);
  return repair;
}

std::string withoutColours(std::string_view text, const StepRepair& repair)
{
  // A keyword of the same length that names no colour Open CASCADE reads: the styles that
  // use it are left without colour.
  std::string out(text);
  for (const std::size_t at : repair.droppedColours)
    out.replace(at, std::strlen(kColourKeyword), "COLOUR    ");
  return out;
}

const char* formatName(CadFormat format)
{
  return format == CadFormat::Step ? "STEP" : "IGES";
}

CadFormat formatOf(const std::string& path)
{
  const std::string ext = lowerExtension(path);
  if (ext == ".step" || ext == ".stp")
    return CadFormat::Step;
  if (ext == ".iges" || ext == ".igs")
    return CadFormat::Iges;
  throw HxSkError(eHxSkBadFileFormat, toHxString("Dtk2Lumiste reads STEP and IGES files, not " + path));
}

FileRepair checkComplete(const std::string& path, CadFormat format)
{
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    fail(eHxSkCantOpenFile, format, "the file " + path + " does not exist");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    fail(eHxSkCantOpenFile, format, "the file " + path + " cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FileRepair repair;
  if (format == CadFormat::Iges)
    repair.iges = checkIgesText(text);
  else
    repair.step = checkStepText(text);
  return repair;
}

} // namespace dtkimport
