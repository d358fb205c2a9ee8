#include "io/CadFile.h"

#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unordered_map>

namespace dtkimport {
namespace {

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

// The lines of the file's end: the last non-blank line and its number.
struct LastLine
{
  std::size_t number = 0;
  std::string text;
};

LastLine lastLine(std::ifstream& in)
{
  LastLine last;
  std::string line;
  for (std::size_t n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos)
      last = {n, line};
  }
  return last;
}

std::string shortened(std::string text)
{
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown)
    text = text.substr(0, kShown) + "...";
  return "\"" + text + "\"";
}

// The first line that holds anything, past a byte-order mark.
std::string firstLine(std::ifstream& in)
{
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
      line.erase(0, 3);
    if (line.find_first_not_of(" \t\r") != std::string::npos)
      return line;
  }
  return std::string();
}

// Open CASCADE can loop without end over a data section that names one instance twice, so
// a file that does is refused, naming both lines. Instance names are the "#n =" that stand
// outside strings and comments.
void checkInstanceNames(std::ifstream& in)
{
  std::unordered_map<unsigned long long, std::size_t> lineOf;
  std::size_t line = 1;
  bool inString = false;
  char prev = '\0';
  for (int c = in.get(); c != EOF; prev = char(c), c = in.get()) {
    if (c == '\n')
      ++line;
    if (inString) {
      inString = c != '\'';
      continue;
    }
    if (c == '\'') {
      inString = true;
    } else if (c == '*' && prev == '/') {
      for (char last = '\0'; (c = in.get()) != EOF && !(last == '*' && c == '/'); last = char(c))
        line += c == '\n';
    } else if (c == '#' && std::isdigit(in.peek())) {
      unsigned long long number = 0;
      while (std::isdigit(in.peek()) && number < (1ULL << 60))
        number = number * 10 + unsigned(in.get() - '0');
      while (in.peek() == ' ' || in.peek() == '\t' || in.peek() == '\r' || in.peek() == '\n')
        line += in.get() == '\n';
      if (in.peek() != '=')
        continue;
      const auto [at, added] = lineOf.emplace(number, line);
      if (!added)
        fail(eHxSkDamagedFile, CadFormat::Step,
             "the instance #" + std::to_string(number) + " is given twice, at lines " + std::to_string(at->second) +
                 " and " + std::to_string(line));
    }
  }
}

void checkStep(std::ifstream& in)
{
  if (firstLine(in).find("ISO-10303-21;") == std::string::npos)
    fail(eHxSkBadFileFormat, CadFormat::Step, "the file does not begin with ISO-10303-21;, it is no STEP file");
  in.seekg(0);
  const LastLine last = lastLine(in);
  if (last.text.find("END-ISO-10303-21;") == std::string::npos)
    fail(eHxSkDamagedFile, CadFormat::Step,
         "the file is cut short: it ends at line " + std::to_string(last.number) + " (" + shortened(last.text) +
             ") without END-ISO-10303-21;");
  in.clear();
  in.seekg(0);
  checkInstanceNames(in);
}

// The section letter of a fixed-form IGES line, in column 73.
char igesSection(const std::string& line)
{
  return line.size() >= 73 ? line[72] : '\0';
}

void checkIges(std::ifstream& in)
{
  std::string first;
  std::getline(in, first);
  if (!first.empty() && first.back() == '\r')
    first.pop_back();
  const char section = igesSection(first);
  if (section != 'S' && section != 'F' && section != 'B')
    fail(eHxSkBadFileFormat, CadFormat::Iges, "the first line is no start section line, it is no IGES file");
  in.seekg(0);
  const LastLine last = lastLine(in);
  if (igesSection(last.text) != 'T')
    fail(eHxSkDamagedFile, CadFormat::Iges,
         "the file is cut short: it ends at line " + std::to_string(last.number) + " (" + shortened(last.text) +
             ") without its terminate section");
}

} // namespace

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

void checkComplete(const std::string& path, CadFormat format)
{
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    fail(eHxSkCantOpenFile, format, "the file " + path + " does not exist");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    fail(eHxSkCantOpenFile, format, "the file " + path + " cannot be opened");
  if (format == CadFormat::Step)
    checkStep(in);
  else
    checkIges(in);
}

} // namespace dtkimport
