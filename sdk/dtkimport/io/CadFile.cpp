/*
 * Picks the exchange format from a path's extension, then loads the whole file into memory and
 * passes its text to that format's checker, with failures found here thrown as HxSkError.
 */
#include "io/CadFile.h"

#include "io/OcctText.h"

#include "lumiste/HxSkError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dtkimport {
namespace {

[[noreturn]] void fail(HxSkResult code, CadFormat format, const std::string& text)
{
  throw HxSkError(code, toHxString(std::string(formatName(format)) + ": " + text));
}

std::string lowerExtension(const std::string& path)
{
  // Only the last suffix counts: "a.igs.STP" gives ".stp", and a name without a dot gives an empty
  // string, which formatOf rejects.
  std::string ext = std::filesystem::path(path).extension().string();
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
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

FileRepair checkComplete(const std::string& path, CadFormat format)
{
  std::error_code error;
  // With the error code passed, a failed lookup returns false instead of throwing
  // filesystem_error; a directory ends here too.
  if (!std::filesystem::is_regular_file(path, error))
    fail(eHxSkCantOpenFile, format, "the file " + path + " does not exist");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    fail(eHxSkCantOpenFile, format, "the file " + path + " cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The other format's member stays default-constructed.
  FileRepair repair;
  if (format == CadFormat::Iges)
    repair.iges = checkIgesText(text);
  else
    repair.step = checkStepText(text);
  return repair;
}

} // namespace dtkimport
